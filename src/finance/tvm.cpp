// Time value of money: direct formulas for PV, PMT and FV, and the decimal
// digit-by-digit searches for n and i, ordinary and leasing.
#include "finance/tvm.h"
#include "core/runtime_errors.h"

#include <cmath>

namespace nubo {

namespace {


constexpr double kPeriodsLimit = 100000;
constexpr double kRateLimit = 1000000;
// A rate of exactly 0 would divide by zero in the annuity factor.
constexpr double kZeroRateStandIn = 1e-10;

int sgn(double x) { return (x > 0) - (x < 0); }

// Arithmetic with the failures the calculator reports as run-time errors:
// the first failure is kept and later operations are not trusted.
class Arith {
public:
    int fault = 0;

    double pow(double base, double exponent) {
        if (base == 0 && exponent < 0) return fail(runtime::divisionByZero);
        if (base < 0 && exponent != std::trunc(exponent)) return fail(runtime::invalidCall);
        return check(std::pow(base, exponent));
    }
    double div(double x, double y) {
        if (y == 0) return fail(runtime::divisionByZero);
        return check(x / y);
    }
    double check(double x) {
        if (std::isnan(x)) return fail(runtime::invalidCall);
        if (std::isinf(x)) return fail(runtime::overflow);
        return x;
    }

private:
    double fail(int code) {
        if (fault == 0) fault = code;
        return 0;
    }
};

TvmOutcome runtimeFailure(int code) {
    TvmOutcome out;
    out.runtimeError = code;
    return out;
}

TvmOutcome refused(int code) {
    TvmOutcome out;
    out.errorCode = code;
    return out;
}

TvmOutcome result(const Arith& ar, double x) {
    if (ar.fault) return runtimeFailure(ar.fault);
    TvmOutcome out;
    out.value = x;
    out.shown = x;
    return out;
}

// One step up, trimmed to k decimals: floor(10^k·(x+step) + 0.5·10^-k) / 10^k.
double stepUp(double x, double step, int k) {
    const double p = std::pow(10.0, k);
    return std::floor(p * (x + step) + 0.5 * std::pow(10.0, -k)) / p;
}

// (1 + a·A)·PMT·(1 - w)/a, with w the discount factor of the payments.
double annuity(Arith& ar, double a, int advance, double pmt, double w) {
    const double head = ar.check(ar.check((1 + a * advance) * pmt) * (1 - w));
    return ar.div(head, a);
}

// PV = -[(1 + a·A)·PMT·(1 - v^-N)/a + FV·v^-N] / v^f, N truncated toward zero.
double presentValueFormula(Arith& ar, double n, double i, double pmt, double fv, int advance) {
    const double a = i / 100, v = 1 + a;
    const double whole = std::trunc(n), f = n - whole;
    const double vN = ar.pow(v, -whole);
    const double sum = ar.check(annuity(ar, a, advance, pmt, vN) + ar.check(fv * vN));
    return -ar.div(sum, ar.pow(v, f));
}

// The residual of the period search, n a continuous exponent; k = 0 gives
// the ordinary equation without an odd period:
// FV·v^-n + PV + k·PMT + (1 + a·A)·PMT·(1 - v^-(n-k))/a.
double periodsResidual(Arith& ar, const TvmRegisters& r, int k, double n) {
    const double a = r.i / 100, v = 1 + a;
    const double fvTerm = ar.check(r.FV * ar.pow(v, -n));
    const double pay = annuity(ar, a, r.advance, r.PMT, ar.pow(v, -(n - k)));
    return ar.check(ar.check(fvTerm + r.PV + k * r.PMT) + pay);
}

// The residual of the rate search at `rate` per cent.
double rateResidual(Arith& ar, const TvmRegisters& r, double rate) {
    // Below -100 % the powers of v are undefined; at -100 % v^-N divides by zero.
    if (rate <= -100) {
        ar.fault = runtime::divisionByZero;
        return 0;
    }
    const double a = rate == 0 ? kZeroRateStandIn : rate / 100, v = 1 + a;
    if (r.leasing) {
        const int k = r.advanceCount;
        const double fvTerm = ar.check(r.FV * ar.pow(v, -r.n));
        const double pay = annuity(ar, a, r.advance, r.PMT, ar.pow(v, -(r.n - k)));
        return ar.check(ar.check(fvTerm + r.PV + k * r.PMT) + pay);
    }
    // The odd first period f compounds PV before the N whole periods.
    const double whole = std::floor(r.n), f = r.n - whole;
    const double vN = ar.pow(v, -whole);
    const double fvTerm = ar.check(r.FV * vN);
    const double pvTerm = ar.check(r.PV * ar.pow(v, f));
    return ar.check(ar.check(fvTerm + pvTerm) + annuity(ar, a, r.advance, r.PMT, vN));
}

// A step below the resolution of a double (many decimals on a large value)
// leaves the value, and so the residual, unchanged: the search would repeat
// itself until the evaluation cap, so it ends now with the same error.
TvmOutcome& stalled(TvmOutcome& out, int code, double x) {
    out.errorCode = code;
    out.lastTried = x;
    return out;
}

// Counts evaluations and stops the search on a failure or at the cap.
template <typename Residual>
class SearchProbe {
public:
    SearchProbe(Residual residual, TvmOutcome& out, int capError)
        : residual_(residual), out_(out), capError_(capError) {}

    // False when the search must end; out_ then holds the error and x.
    bool evaluate(double x, double& r) {
        if (out_.evaluations >= kTvmMaxEvaluations) {
            out_.errorCode = capError_;
            out_.lastTried = x;
            return false;
        }
        ++out_.evaluations;
        Arith ar;
        r = residual_(ar, x);
        if (ar.fault) {
            out_.runtimeError = ar.fault;
            out_.lastTried = x;
            return false;
        }
        return true;
    }

private:
    Residual residual_;
    TvmOutcome& out_;
    int capError_;
};

}  // namespace

int checkPresentValue(const TvmRegisters& r) {
    if (r.n == 0 || r.i == 0 || (r.FV == 0 && r.PMT == 0)) return 6;
    return 0;
}

int checkPayment(const TvmRegisters& r) {
    // The old payment takes part in the sign test although it is the unknown.
    if (!r.leasing && sgn(r.FV) == sgn(r.PV) && sgn(r.FV) == sgn(r.PMT)) return 7;
    if (r.n == 0 || r.i == 0 || (r.FV == 0 && r.PV == 0)) return 6;
    return 0;
}

int checkFutureValue(const TvmRegisters& r) {
    if (r.n == 0 || (r.PV == 0 && r.PMT == 0) || r.i == 0) return 6;
    return 0;
}

int checkPeriods(const TvmRegisters& r) {
    if (r.PV == 0 && sgn(r.FV) == sgn(r.PMT)) return 7;
    if (r.FV == 0 && sgn(r.PV) == sgn(r.PMT)) return 7;
    if (sgn(r.FV) == sgn(r.PV) && sgn(r.PMT) == sgn(r.FV)) return 7;
    if (r.i == 0 || (r.PMT == 0 && (r.PV == 0 || r.FV == 0))) return 6;
    return 0;
}

int checkRate(const TvmRegisters& r) {
    if (sgn(r.PV) == sgn(r.PMT) && sgn(r.PMT) == sgn(r.FV)) return 7;
    if (r.PV == 0 && sgn(r.FV) == sgn(r.PMT)) return 7;
    if (r.FV == 0 && sgn(r.PV) == sgn(r.PMT)) return 7;
    if (r.PMT == 0 && sgn(r.FV) == sgn(r.PV)) return 7;
    if (r.n == 0 || (r.PMT == 0 && (r.PV == 0 || r.FV == 0))) return 6;
    return 0;
}

TvmOutcome presentValue(const TvmRegisters& r) {
    if (int code = checkPresentValue(r)) return refused(code);
    Arith ar;
    if (!r.leasing) return result(ar, presentValueFormula(ar, r.n, r.i, r.PMT, r.FV, r.advance));

    // PV = -[((1 + a·A)·PMT·(1 - v^-N(n-k))/a + FV·v^-N(n)) / v^f + k·PMT]
    const int k = r.advanceCount;
    const double a = r.i / 100, v = 1 + a;
    const double whole = std::trunc(r.n), f = r.n - whole;
    const double pay = annuity(ar, a, r.advance, r.PMT, ar.pow(v, -std::trunc(r.n - k)));
    const double sum = ar.check(pay + ar.check(r.FV * ar.pow(v, -whole)));
    const double pv = -ar.check(ar.div(sum, ar.pow(v, f)) + k * r.PMT);
    return result(ar, pv);
}

TvmOutcome payment(const TvmRegisters& r) {
    if (int code = checkPayment(r)) return refused(code);
    Arith ar;
    if (r.leasing) {
        // The present value is linear in the payment: PV = P0 + PMT·(P1 - k),
        // P0 the discounted future value alone, P1 the annuity over n - k periods.
        const int k = r.advanceCount;
        const double p0 = presentValueFormula(ar, r.n, r.i, 0, r.FV, r.advance);
        const double d = ar.check(r.PV - p0);
        const double p1 = presentValueFormula(ar, r.n - k, r.i, 1, 0, r.advance);
        return result(ar, ar.div(d, p1 - k));
    }
    // PMT = -[PV·v^f + FV·v^-N] / [(1 + a·A)·(1 - v^-N)/a], N truncated toward zero.
    const double a = r.i / 100, v = 1 + a;
    const double whole = std::trunc(r.n), f = r.n - whole;
    const double vN = ar.pow(v, -whole);
    const double top = ar.check(ar.check(r.PV * ar.pow(v, f)) + ar.check(r.FV * vN));
    const double bottom = ar.div((1 + a * r.advance) * (1 - vN), a);
    return result(ar, -ar.div(top, bottom));
}

TvmOutcome futureValue(const TvmRegisters& r) {
    if (int code = checkFutureValue(r)) return refused(code);
    Arith ar;
    const double a = r.i / 100, v = 1 + a;
    // The whole part is rounded down here.
    const double whole = std::floor(r.n), f = r.n - whole;
    if (r.leasing) {
        // FV = -[(PV + k·PMT)·v^f + (1 + a·A)·PMT·(1 - v^-N(n-k))/a] / v^-N(n)
        const int k = r.advanceCount;
        const double grown = ar.check(ar.check(r.PV + k * r.PMT) * ar.pow(v, f));
        const double pay = annuity(ar, a, r.advance, r.PMT, ar.pow(v, -std::floor(r.n - k)));
        return result(ar, -ar.div(ar.check(grown + pay), ar.pow(v, -whole)));
    }
    // FV = -[PV·v^f + (1 + a·A)·PMT·(1 - v^-N)/a] / v^-N
    const double vN = ar.pow(v, -whole);
    const double grown = ar.check(r.PV * ar.pow(v, f));
    const double sum = ar.check(grown + annuity(ar, a, r.advance, r.PMT, vN));
    return result(ar, -ar.div(sum, vN));
}

TvmOutcome solvePeriods(const TvmRegisters& regs, int decimals) {
    if (int code = checkPeriods(regs)) return refused(code);
    TvmOutcome out;
    const int k = regs.leasing ? regs.advanceCount : 0;
    SearchProbe probe([&regs, k](Arith& ar, double n) { return periodsResidual(ar, regs, k, n); }, out, 18);
    const double epsilon = std::pow(10.0, -(decimals + 5));

    double n = 0, step = 10, r = 0;
    int digits = 0;
    if (!probe.evaluate(n, r)) return out;
    // The search moves up from 0 while the residual keeps the sign it has at 0.
    const bool keepPositive = r >= 0;
    while (r != 0) {
        if (keepPositive ? r > 0 : r < 0) {
            const double before = n;
            n = stepUp(n, step, digits);
            if (n == before) return stalled(out, 18, n);
        } else {
            // The zero has been passed: step back and refine by one decimal.
            n -= step;
            ++digits;
            step /= 10;
        }
        if (step <= epsilon) break;
        if (!probe.evaluate(n, r)) return out;
        if (n > kPeriodsLimit) {
            out.errorCode = 18;
            out.lastTried = n;
            return out;
        }
    }
    const double scale = std::pow(10.0, decimals + 4);
    out.value = out.shown = std::floor(scale * n + 0.5) / scale;
    return out;
}

TvmOutcome solveRate(const TvmRegisters& regs, int decimals) {
    if (int code = checkRate(regs)) return refused(code);
    TvmOutcome out;
    SearchProbe probe([&regs](Arith& ar, double rate) { return rateResidual(ar, regs, rate); }, out, 19);
    const double epsilon = std::pow(10.0, -(decimals + 5));

    double r0 = 0, r10 = 0;
    if (!probe.evaluate(0, r0)) return out;
    double rate = 10;
    if (!probe.evaluate(rate, r10)) return out;
    double r = r10;

    // The residuals at 0 % and 10 % tell which way the zero lies.
    const bool keepPositive = r10 > 0;
    const bool down = keepPositive ? r0 < r10 : r0 > r10;

    double step = 10;
    int digits = 0;
    for (;;) {
        if (keepPositive ? r > 0 : r < 0) {
            const double before = rate;
            rate = down ? rate - step : stepUp(rate, step, digits);
            if (rate == before) return stalled(out, 19, rate);
            if (!probe.evaluate(rate, r)) return out;
            if (!down && rate > kRateLimit) {
                out.errorCode = 19;
                out.lastTried = rate;
                return out;
            }
        } else {
            rate = down ? stepUp(rate, step, digits) : rate - step;
            step /= 10;
            if (step <= epsilon) break;
            if (!probe.evaluate(rate, r)) return out;
            ++digits;
        }
    }
    out.value = rate;
    const double scale = std::pow(10.0, decimals + 4);
    out.shown = std::floor(scale * rate + 0.05) / scale;
    return out;
}

}  // namespace nubo
