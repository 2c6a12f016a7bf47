/*
 * Tests the time-value-of-money solvers over the registers n, i, PV, PMT and FV. press maps a key
 * to its solver and checkOf maps it to the matching pre-check, which returns 0 to accept or an
 * error code to refuse. PV, PMT and FV are direct formulas that report no evaluations and show
 * exactly the value they store. n and i are searches that report their evaluations and show the
 * result cut to decimals + 4 places. Refusals leave runtimeError 0, arithmetic failures come back
 * as a runtimeError with errorCode 0, and searches that find no zero end with error 18 for n or 19
 * for i, leaving lastTried near their bound.
 */
#include "finance/tvm.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

enum class Key { n, i, PV, PMT, FV };

// decimals is passed only to the two searches. FV leaves the switch through break and falls to the
// final return, so every key returns a value.
TvmOutcome press(Key key, const TvmRegisters& r, int decimals = 2) {
    switch (key) {
    case Key::n: return solvePeriods(r, decimals);
    case Key::i: return solveRate(r, decimals);
    case Key::PV: return presentValue(r);
    case Key::PMT: return payment(r);
    case Key::FV: break;
    }
    return futureValue(r);
}

int checkOf(Key key, const TvmRegisters& r) {
    switch (key) {
    case Key::n: return checkPeriods(r);
    case Key::i: return checkRate(r);
    case Key::PV: return checkPresentValue(r);
    case Key::PMT: return checkPayment(r);
    case Key::FV: break;
    }
    return checkFutureValue(r);
}

// advance = 1 puts each payment at the start of its period; for 1000 over 12 periods at 1 %, the
// payment falls from 88.8488 to 88.8488 / 1.01 = 87.9691.
TvmRegisters regs(double n, double i, double pv, double pmt, double fv, int advance = 0) {
    TvmRegisters r;
    r.n = n;
    r.i = i;
    r.PV = pv;
    r.PMT = pmt;
    r.FV = fv;
    r.advance = advance;
    return r;
}

// advanceCount is the number of instalments k paid at signing in leasing mode.
TvmRegisters leasing(double n, double i, double pv, double pmt, double fv, int k) {
    TvmRegisters r = regs(n, i, pv, pmt, fv);
    r.leasing = true;
    r.advanceCount = k;
    return r;
}

std::string describe(const TvmOutcome& o) {
    return "error " + std::to_string(o.errorCode) + ", runtime " + std::to_string(o.runtimeError) + ", value " +
           testing::PrintToString(o.value) + ", last tried " + testing::PrintToString(o.lastTried) + ", " +
           std::to_string(o.evaluations) + " evaluations";
}

struct DirectCase {
    const char* label;
    TvmRegisters r;
    Key key;
    double expected;
    // tolerance is an absolute bound, so each row's tolerance is chosen to fit the size of its
    // expected value.
    double tolerance;  // absolute
};

TEST(TvmDirect, ReferenceValues) {
    const std::vector<DirectCase> rows = {
        {"payment, arrears", regs(12, 1, 1000, 0, 0), Key::PMT, -88.8487886783, 1e-9},
        {"payment, advance", regs(12, 1, 1000, 0, 0, 1), Key::PMT, -87.9690977013, 1e-9},
        {"future value of a deposit", regs(10, 5, -1000, 0, 0), Key::FV, 1628.894626777, 1e-8},
        // The half period compounds the present value: 1125.51 / 1.01^0.5.
        {"present value, odd period", regs(12.5, 1, 0, -100, 0), Key::PV, 1119.92, 0.005},
        {"leasing payment, one in advance", leasing(36, 1, 10000, 0, -1000, 1), Key::PMT, -305.870087441, 1e-8},
        {"leasing payment, none in advance", leasing(36, 1, 10000, 0, -1000, 0), Key::PMT, -308.93, 0.005},
    };
    for (const DirectCase& row : rows) {
        const TvmOutcome o = press(row.key, row.r);
        // An ASSERT inside the loop ends the whole test at the first row whose result is not ok.
        ASSERT_TRUE(o.ok()) << row.label << ": " << describe(o);
        EXPECT_NEAR(o.value, row.expected, row.tolerance) << row.label;
        // Direct formulas have nothing to cut, so shown equals the stored value and the evaluation
        // count stays 0.
        EXPECT_EQ(o.shown, o.value) << row.label;
        EXPECT_EQ(o.evaluations, 0) << row.label;
    }
}

// A payment computed from PV and FV must give PV and FV back through the
// other two formulas, whatever the timing, odd period or advance count.
TEST(TvmDirect, PaymentPresentAndFutureValueAgree) {
    const std::vector<std::pair<const char*, TvmRegisters>> rows = {
        {"loan, arrears", regs(12, 1, 1000, 0, 0)},
        {"loan, advance", regs(12, 1, 1000, 0, 0, 1)},
        {"odd period, balloon", regs(24.25, 0.75, 25000, 0, -5000)},
        {"odd period, advance, savings", regs(40.5, 3, -2000, 0, 30000, 1)},
        {"negative rate", regs(12, -0.5, 1000, 0, 0)},
        {"leasing, k = 1", leasing(36, 1, 10000, 0, -1000, 1)},
        {"leasing, k = 3, odd period", leasing(48.5, 0.6, 20000, 0, -2500, 3)},
    };
    for (const auto& [label, start] : rows) {
        TvmRegisters r = start;
        const TvmOutcome pmt = payment(r);
        ASSERT_TRUE(pmt.ok()) << label << ": " << describe(pmt);
        // The computed payment replaces PMT, and PV and FV are then recomputed from it and
        // compared with the starting registers.
        r.PMT = pmt.value;
        const TvmOutcome pv = presentValue(r);
        const TvmOutcome fv = futureValue(r);
        ASSERT_TRUE(pv.ok() && fv.ok()) << label;
        EXPECT_NEAR(pv.value, start.PV, 1e-6 * std::max(1.0, std::abs(start.PV))) << label;
        // Both checks scale by |PV|, so a row with PV 25000 accepts an error of up to 0.025 in FV
        // as well.
        EXPECT_NEAR(fv.value, start.FV, 1e-6 * std::max(1.0, std::abs(start.PV))) << label;
    }
}

TEST(TvmDirect, LeasingWithoutAdvanceInstalmentsIsTheOrdinaryPayment) {
    const TvmOutcome ordinary = payment(regs(36, 1, 10000, 0, -1000));
    const TvmOutcome lease = payment(leasing(36, 1, 10000, 0, -1000, 0));
    ASSERT_TRUE(ordinary.ok() && lease.ok());
    // With k = 0 the leasing formula must give the ordinary payment to within 1e-9.
    EXPECT_NEAR(lease.value, ordinary.value, 1e-9);
    // The instalment paid at signing is one period less of interest per payment.
    const TvmOutcome oneAhead = payment(leasing(36, 1, 10000, 0, -1000, 1));
    ASSERT_TRUE(oneAhead.ok());
    EXPECT_LT(std::abs(oneAhead.value), std::abs(ordinary.value));
}

struct SearchCase {
    const char* label;
    TvmRegisters r;
    Key key;
    int decimals;
    double shown;
};

TEST(TvmSearch, ReferenceValues) {
    const std::vector<SearchCase> rows = {
        {"rate of a loan", regs(12, 0, 1000, -88.85, 0), Key::i, 2, 1.000215},
        // This rate is approached from above: the search stops on the first
        // 10^-(d+4) grid point above the zero (1.000216 -> 1.0003).
        {"rate of a loan, no decimals", regs(12, 0, 1000, -88.85, 0), Key::i, 0, 1.0003},
        {"periods of a loan", regs(0, 1, 1000, -88.85, 0), Key::n, 2, 11.999826},
        {"rate of a deposit", regs(10, 0, -1000, 0, 1628.89), Key::i, 2, 4.99997},
        {"negative rate", regs(12, 0, 1000, -80, 0), Key::i, 2, -0.622511},
    };
    for (const SearchCase& row : rows) {
        const TvmOutcome o = press(row.key, row.r, row.decimals);
        ASSERT_TRUE(o.ok()) << row.label << ": " << describe(o);
        EXPECT_NEAR(o.shown, row.shown, 1e-12) << row.label;
        // unit is one step of the shown precision: with d = 2 it is 10^-6, so 1.000215 has six
        // decimals.
        const double unit = std::pow(10.0, -(row.decimals + 4));
        // For n the register itself takes the shown value; for i it keeps the full rate.
        if (row.key == Key::n) {
            EXPECT_EQ(o.value, o.shown) << row.label;
        } else {
            // The register keeps the rate itself; X shows it cut, not rounded.
            EXPECT_GE(o.value + 0.05 * unit, o.shown) << row.label;
            // The stored rate lies below the shown one by no more than 0.05 unit, or above it by
            // less than one unit, since X is cut and not rounded.
            EXPECT_LT(o.value, o.shown + unit) << row.label;
        }
        // A search must use at least one evaluation and fewer than 200.
        EXPECT_GT(o.evaluations, 0) << row.label;
        EXPECT_LT(o.evaluations, 200) << row.label;
    }
}

// The searches must find again the n or i a payment was computed from, in
// both timings, in leasing, and for several display precisions.
TEST(TvmSearch, FindsThePeriodsAndRateThePaymentWasBuiltFrom) {
    const std::vector<std::pair<const char*, TvmRegisters>> rows = {
        {"arrears", regs(12, 1, 1000, 0, 0)},
        {"advance", regs(12, 1, 1000, 0, 0, 1)},
        {"balloon, 25 %", regs(60, 25, 50000, 0, -10000)},
        {"savings, negative rate", regs(30, -2, -1000, 0, 500)},
        {"leasing, k = 1", leasing(36, 1, 10000, 0, -1000, 1)},
        {"leasing, k = 4", leasing(48, 0.8, 30000, 0, -3000, 4)},
    };
    for (const auto& [label, built] : rows) {
        TvmRegisters r = built;
        const TvmOutcome pmt = payment(r);
        ASSERT_TRUE(pmt.ok()) << label << ": " << describe(pmt);
        r.PMT = pmt.value;
        for (int d : {0, 2, 5}) {
            // The last step is one unit of the d+4 decimals shown; the search
            // ends on the side of the zero it came from.
            const double unit = 1.001 * std::pow(10.0, -(d + 4));
            TvmRegisters forN = r;
            // The unknown is cleared before each search, as in the check rows, which pass 0 for
            // the register being solved.
            forN.n = 0;
            const TvmOutcome n = solvePeriods(forN, d);
            ASSERT_TRUE(n.ok()) << label << ", d " << d << ": " << describe(n);
            EXPECT_NEAR(n.shown, built.n, unit) << label << ", d " << d;

            TvmRegisters forI = r;
            forI.i = 0;
            const TvmOutcome i = solveRate(forI, d);
            ASSERT_TRUE(i.ok()) << label << ", d " << d << ": " << describe(i);
            EXPECT_NEAR(i.shown, built.i, unit) << label << ", d " << d;
        }
    }
}

struct CheckCase {
    const char* label;
    TvmRegisters r;
    Key key;
    int code;
};

TEST(TvmChecks, RefusedBeforeAnythingIsComputed) {
    // Code 7 marks a sign refusal and code 6 a missing or zero input; a row with 0 is accepted by
    // the check.
    const std::vector<CheckCase> rows = {
        // Sign tests come first, so all-zero registers read as a wrong sign.
        {"n: all zero", regs(0, 1, 0, 0, 0), Key::n, 7},
        {"n: no PV, PMT and FV alike", regs(0, 1, 0, -10, -5), Key::n, 7},
        {"n: no FV, PV and PMT alike", regs(0, 1, 100, 10, 0), Key::n, 7},
        {"n: all positive", regs(0, 1, 100, 10, 5), Key::n, 7},
        {"n: zero rate", regs(0, 0, 1000, -88.85, 0), Key::n, 6},
        {"n: only PV", regs(0, 1, 1000, 0, -5), Key::n, 0},
        {"n: no PMT, no FV", regs(0, 1, -1000, 0, 0), Key::n, 6},
        {"n: no PMT, no PV", regs(0, 1, 0, 0, 1000), Key::n, 6},
        {"i: all positive", regs(12, 0, 1000, 10, 5), Key::i, 7},
        {"i: no PMT, PV and FV alike", regs(12, 0, -1000, 0, -5), Key::i, 7},
        {"i: no n", regs(0, 0, 1000, -88.85, 0), Key::i, 6},
        {"i: a rate already stored is no obstacle", regs(12, 7, 1000, -88.85, 0), Key::i, 0},
        {"att: zero rate", regs(12, 0, 0, -100, 0), Key::PV, 6},
        {"att: no n", regs(0, 1, 0, -100, 0), Key::PV, 6},
        {"att: no PMT, no FV", regs(12, 1, 0, 0, 0), Key::PV, 6},
        // The old payment takes part in the sign test.
        {"per: PV, FV and old PMT positive", regs(12, 1, 1000, 5, 10), Key::PMT, 7},
        {"per: old PMT negative", regs(12, 1, 1000, -5, 10), Key::PMT, 0},
        {"per: zero rate", regs(12, 0, 1000, 0, 0), Key::PMT, 6},
        {"per: no PV, no FV", regs(12, 1, 0, -5, 0), Key::PMT, 6},
        {"fut: zero rate", regs(10, 0, -1000, 0, 0), Key::FV, 6},
        {"fut: no PV, no PMT", regs(10, 5, 0, 0, 100), Key::FV, 6},
        {"leasing per: no sign test", leasing(36, 1, 1000, 5, 10, 1), Key::PMT, 0},
        {"leasing per: zero rate", leasing(36, 0, 10000, 0, -1000, 1), Key::PMT, 6},
        {"leasing per: no PV, no FV", leasing(36, 1, 0, 0, 0, 1), Key::PMT, 6},
        {"leasing att: zero rate", leasing(36, 0, 0, -300, -1000, 1), Key::PV, 6},
        {"leasing fut: no PV, no PMT", leasing(36, 1, 0, 0, -1000, 1), Key::FV, 6},
        {"leasing n: all positive", leasing(0, 1, 100, 10, 5, 1), Key::n, 7},
        {"leasing i: no n", leasing(0, 0, 10000, -300, -1000, 1), Key::i, 6},
    };
    for (const CheckCase& row : rows) {
        EXPECT_EQ(checkOf(row.key, row.r), row.code) << row.label;
        // Accepted rows test only the check; refused rows must also stop press before any
        // evaluation or arithmetic.
        if (row.code == 0) continue;
        const TvmOutcome o = press(row.key, row.r);
        EXPECT_EQ(o.errorCode, row.code) << row.label;
        EXPECT_EQ(o.runtimeError, 0) << row.label;
        EXPECT_EQ(o.evaluations, 0) << row.label;
        EXPECT_FALSE(o.ok()) << row.label;
    }
}

struct FailureCase {
    const char* label;
    TvmRegisters r;
    Key key;
    int errorCode;
    int runtimeError;
};

TEST(TvmArithmetic, FailuresAreReportedNotReturned) {
    // These rows pass their checks, so errorCode stays 0 and only the runtime code from the
    // arithmetic tells the failure.
    const std::vector<FailureCase> rows = {
        // Less than one whole period: the annuity factor is 0.
        {"payment over half a period", regs(0.5, 1, 1000, 0, 0), Key::PMT, 0, 11},
        {"present value at -100 %", regs(12, -100, 0, -100, 0), Key::PV, 0, 11},
        {"present value below -100 %, odd period", regs(12.5, -200, 0, -100, 0), Key::PV, 0, 5},
        {"present value, discount factor overflows", regs(1000, -99, 0, -100, 0), Key::PV, 0, 6},
        // v^-N underflows to 0 and the future value divides by it.
        {"future value far away", regs(100000, 50, -1, 0, 0), Key::FV, 0, 11},
        {"leasing payment, no annuity left", leasing(0.5, 1, 1000, 0, 0, 0), Key::PMT, 0, 11},
    };
    for (const FailureCase& row : rows) {
        const TvmOutcome o = press(row.key, row.r);
        EXPECT_EQ(o.errorCode, row.errorCode) << row.label << ": " << describe(o);
        EXPECT_EQ(o.runtimeError, row.runtimeError) << row.label << ": " << describe(o);
        EXPECT_FALSE(o.ok()) << row.label;
    }
}

struct EndCase {
    const char* label;
    TvmRegisters r;
    Key key;
    int decimals;
    int errorCode;
    int runtimeError;
    double lastAbove;  // lastTried must lie in (lastAbove, lastAtMost]
    double lastAtMost;
};

// Searches whose residual never changes sign must still end, with the
// register left at the last value tried.
TEST(TvmSearch, EndsWhenThereIsNoZero) {
    // The payment that repays 1000 in exactly 1000 periods at 0.01 %.
    const double thousandPeriods = payment(regs(1000, 0.01, 1000, 0, 0)).value;
    // Each row gives its error codes, then the open-closed interval (lastAbove, lastAtMost] where
    // the search must have stopped; for the overflow row that is (1000, 1100].
    const std::vector<EndCase> rows = {
        {"n: residual stays positive", regs(0, 1, 1000, 10, -1), Key::n, 2, 18, 0, 100000, 100010},
        {"leasing n: residual stays positive", leasing(0, 1, 1000, 10, -1, 2), Key::n, 2, 18, 0, 100000, 100010},
        // At -50 % the discount factor 2^n overflows near n = 1024.
        {"n: negative rate overflows", regs(0, -50, 1000, 10, -1), Key::n, 2, 0, 6, 1000, 1100},
        // The zero lies at 10^7 %, beyond the one-million bound.
        {"i: climbs toward one million per cent", regs(1, 0, -1, 0, 1e5), Key::i, 2, 19, 0, 1e6, 1e6 + 10},
        {"i: climbs, residual stays positive", regs(12, 0, 1000, 10, -1), Key::i, 2, 19, 0, 1e6, 1e6 + 10},
        // The zero lies just above -100 %, the downward search reaches v = 0 first.
        {"i: falls to -100 %", regs(1, 0, 1000, 0, -1e-6), Key::i, 2, 0, 11, -110, -100},
        // With 8 or 9 decimals the last steps are below the resolution of n near 1000.
        {"n: steps finer than a double", regs(0, 0.01, 1000, thousandPeriods, 0), Key::n, 9, 18, 0, 999, 1000},
        {"n: the same with 8 decimals", regs(0, 0.01, 1000, thousandPeriods, 0), Key::n, 8, 18, 0, 999, 1000},
    };
    for (const EndCase& row : rows) {
        const TvmOutcome o = press(row.key, row.r, row.decimals);
        EXPECT_EQ(o.errorCode, row.errorCode) << row.label << ": " << describe(o);
        EXPECT_EQ(o.runtimeError, row.runtimeError) << row.label << ": " << describe(o);
        EXPECT_GT(o.lastTried, row.lastAbove) << row.label;
        EXPECT_LE(o.lastTried, row.lastAtMost) << row.label;
        // Staying under kTvmMaxEvaluations shows that these searches end on their bound or error,
        // not on the evaluation cap.
        EXPECT_LT(o.evaluations, kTvmMaxEvaluations) << row.label;
    }
}

}  // namespace
}  // namespace nubo
