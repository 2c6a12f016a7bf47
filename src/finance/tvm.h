#pragma once
// Time value of money: the five registers n, i, PV, PMT, FV linked by
//   PV·v^f + (1 + a·A)·PMT·(1 - v^-N)/a + FV·v^-N = 0
// (a = i/100, v = 1 + a, N whole part of n, f = n - N, A = 1 for payments in
// advance), and its leasing variant with k instalments paid at signing.
// Pure computation: no globals, no I/O, never throws.

namespace nubo {

struct TvmRegisters {
    double n = 0, i = 0, PV = 0, PMT = 0, FV = 0;
    int advance = 0;       // A: 1 payments at the start of each period, 0 at its end
    int advanceCount = 0;  // k: instalments paid in advance (leasing)
    bool leasing = false;
};

struct TvmOutcome {
    int errorCode = 0;     // 0 ok; 6 missing value, 7 wrong sign (nothing computed);
                           // 18 n above 100000, 19 rate above one million per cent
    int runtimeError = 0;  // arithmetic failure, errorCode then 0:
                           // 5 invalid argument, 6 overflow, 11 division by zero
    double value = 0;      // the new value of the register (for i: the last rate of the search)
    double shown = 0;      // what goes to X (n: rounded to d+4 decimals; i: cut to d+4 decimals)
    double lastTried = 0;  // searches: the register's value after an error
    int evaluations = 0;   // residual evaluations made by a search
    bool ok() const { return errorCode == 0 && runtimeError == 0; }
};

// A search gives up with error 18 (n) or 19 (i) after this many residual
// evaluations. The bounds n > 100000 and i > 1000000 end every ordinary
// search long before; the cap only catches residuals whose sign stays put
// through rounding noise. A step too small to change the value at all (8 or
// 9 decimals on an n of some thousands) ends the search at once with the
// same error, since it could only repeat itself.
inline constexpr int kTvmMaxEvaluations = 2000000;

// The checks each key makes before computing, in their order: 0, 6 or 7.
// In leasing mode the payment check is only code 6 (n = 0, i = 0, or PV and
// FV both 0); the other keys check as in the ordinary mode.
int checkPresentValue(const TvmRegisters& r);
int checkPayment(const TvmRegisters& r);
int checkFutureValue(const TvmRegisters& r);
int checkPeriods(const TvmRegisters& r);
int checkRate(const TvmRegisters& r);

// Direct formulas. Each runs its check first and returns errorCode 6 or 7
// with nothing computed; value and shown both hold the result.
TvmOutcome presentValue(const TvmRegisters& r);
TvmOutcome futureValue(const TvmRegisters& r);

// Leasing payment (r.leasing): the caller first sets X ← PV, Y ← PV and
// PMT ← 0, and keeps those changes when the outcome is error 6. The payment
// is found by linearity from the present-value formula and does not read PMT.
TvmOutcome payment(const TvmRegisters& r);

// Digit-by-digit searches; `decimals` is the display setting d, and the step
// falls to 10^-(d+5). n: value = shown = n rounded half up to d+4 decimals.
// i: value = the last rate of the search, shown = the rate cut to d+4
// decimals. After error 18/19 or a runtime error, lastTried holds the value
// the register is left with. The downward rate search ends with runtime
// error 11 once the rate reaches -100 % (v = 0).
TvmOutcome solvePeriods(const TvmRegisters& r, int decimals);
TvmOutcome solveRate(const TvmRegisters& r, int decimals);

}  // namespace nubo
