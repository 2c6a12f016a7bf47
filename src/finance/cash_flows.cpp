#include "finance/cash_flows.h"

#include <algorithm>
#include <cmath>

#include "core/runtime_errors.h"
#include "finance/dates.h"

namespace nubo {

namespace {
std::size_t at(int k) { return static_cast<std::size_t>(k); }

int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int runtimeErrorOf(double v) { return std::isnan(v) ? runtime::invalidCall : runtime::overflow; }

// The bound of the climb and of the descent, in per cent over the reference period.
constexpr double kPercentBound = 100000;
constexpr double kBalanceTolerance = 1e-13;
constexpr double kLastStep = 1e-11;
}  // namespace

int lastCashFlow(std::span<const double> dates) {
    const int length = static_cast<int>(dates.size()) - 1;
    for (int k = 2; k <= length; ++k)
        if (dates[at(k)] == 0) return k - 1;
    return length;
}

bool cashFlowsDated(std::span<const double> dates, int last) {
    return last >= 1 && !isDayCount(dates[at(last)]);
}

void recomputeCashFlowGaps(std::span<const double> dates, std::span<double> gaps, int last) {
    for (int k = 1; k < last; ++k)
        gaps[at(k + 1)] = dayNumber(decodeDate(dates[at(k + 1)], false)) - dayNumber(decodeDate(dates[at(k)], false));
}

CashFlowOutcome closingAmount(std::span<const double> amounts, std::span<const double> gaps, int last,
                              double dailyRate) {
    CashFlowOutcome out;
    const double v = 1 + dailyRate;
    double g = -amounts[1];
    for (int k = 2; k <= last; ++k) g = g * std::pow(v, gaps[at(k)]) - amounts[at(k)];
    if (!std::isfinite(g)) out.runtimeError = runtimeErrorOf(g);
    else out.value = g;
    return out;
}

CashFlowOutcome openingAmount(std::span<const double> amounts, std::span<const double> gaps, int last,
                              double dailyRate) {
    CashFlowOutcome out;
    const double v = 1 + dailyRate;
    double g = -amounts[at(last)];
    for (int k = last; k >= 2; --k) g = g * std::pow(v, -gaps[at(k)]) - amounts[at(k - 1)];
    if (!std::isfinite(g)) out.runtimeError = runtimeErrorOf(g);
    else out.value = g;
    return out;
}

double cashFlowBalance(std::span<const double> amounts, std::span<const double> gaps, int last, double r) {
    double s = amounts[1], u = 0;
    const int s1 = sign(amounts[1]);
    // (1 + r)^gap for every movement: through one logarithm per evaluation when the
    // base is positive (the search evaluates the whole list thousands of times).
    const double logBase = 1 + r > 0 ? std::log1p(r) : 0;
    auto power = [&](double gap) { return 1 + r > 0 ? std::exp(gap * logBase) : std::pow(1 + r, gap); };
    for (int k = 2; k < last; ++k) {
        const double growth = power(gaps[at(k)]);
        s *= growth;
        u *= growth;
        if (sign(amounts[at(k)]) == s1) s += amounts[at(k)];
        else u += amounts[at(k)];
    }
    const double growth = power(gaps[at(last)]);
    s *= growth;
    u *= growth;
    return std::fabs(s) - std::fabs(u + amounts[at(last)]);
}

CashFlowOutcome searchCashFlowRate(std::span<const double> amounts, std::span<const double> gaps, int last,
                                   const std::function<void()>& step) {
    CashFlowOutcome out;
    double period = 0;
    for (int k = 2; k <= last; ++k)
        if (gaps[at(k)] >= 0) period += gaps[at(k)];
    period = std::min(period, 365.0);
    if (period <= 0) {
        // No time passes between the movements: no rate can balance them.
        out.errorCode = 6;
        return out;
    }

    double p = 0, r = 0;
    double o = cashFlowBalance(amounts, gaps, last, 0);
    ++out.evaluations;
    // r and o from the percentage p; false when the search must end. In the
    // climb a balance that leaves the double range (a long span compounds even
    // 10 % a year past 1E+308) lies beyond the balance point: the climb steps
    // back and refines instead of failing, so long spans still find their rate.
    bool climbing = false;
    auto evaluate = [&]() {
        if (p == -100) p = -99.99999999;
        r = p > -100 ? std::pow(1 + p / 100, 1 / period) - 1 : -(std::pow(1 + std::fabs(p) / 100, 1 / period) - 1);
        if (step) step();
        if (r == 0) {
            out.errorCode = 16;
            return false;
        }
        o = cashFlowBalance(amounts, gaps, last, r);
        ++out.evaluations;
        if (climbing && !std::isfinite(o) && o != -HUGE_VAL) {
            o = HUGE_VAL;
            return true;
        }
        if (!std::isfinite(o)) {
            out.runtimeError = runtimeErrorOf(o);
            return false;
        }
        return true;
    };
    if (!std::isfinite(o)) {
        out.runtimeError = runtimeErrorOf(o);
        return out;
    }
    if (o == 0) return out;  // balanced at no interest: value and dailyRate 0

    if (o < 0) {
        // Climb in steps of 10 %, step back once the balance is passed, and refine.
        climbing = true;
        double s = 10;
        for (;;) {
            if (o < -kBalanceTolerance) {
                const double before = p;
                p += s;
                if (p == before) break;  // the step is below the resolution of p: as close as it gets
                if (p > kPercentBound) {
                    out.errorCode = 18;
                    return out;
                }
                if (!evaluate()) return out;
            } else {
                p -= s;
                if (p == 0) p = 1e-10;
                if (!evaluate()) return out;
                s /= 10;
                if (s <= kLastStep || std::fabs(o) < kBalanceTolerance) break;
            }
        }
    } else {
        // Descend: first about -100 %, then in steps of 1, 0.1, ...
        double s = 100;
        for (;;) {
            if (o > kBalanceTolerance) {
                if (p == 0) p = 1e-10;
                const double before = p;
                p -= s;
                if (p == before) break;  // the step is below the resolution of p
                if (p < -kPercentBound) {
                    out.errorCode = 18;
                    return out;
                }
                if (!evaluate()) return out;
            } else {
                p += s;
                if (p == 0) p = 1e-10;
                if (!evaluate()) return out;
                s = s == 100 ? 1 : s / 10;
                if (s <= kLastStep || std::fabs(o) < kBalanceTolerance) break;
            }
        }
    }
    const double annual = 100 * (std::pow(1 + r, 365) - 1);
    if (!std::isfinite(annual)) {
        out.runtimeError = runtimeErrorOf(annual);
        return out;
    }
    out.dailyRate = r;
    out.value = annual;
    return out;
}

}  // namespace nubo
