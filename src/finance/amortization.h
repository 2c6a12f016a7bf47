// One period of a repayment plan from the time-value-of-money registers: the
// balance after k periods and the principal and interest paid up to then.
// Pure computation, no state.
#pragma once

#include "finance/tvm.h"

namespace nubo {

struct AmortizationRow {
    double futureValue = 0;  // F after k periods; the register FV takes it
    double principal = 0;    // abs(PV + F): the loan repaid so far
    double interest = 0;     // abs(F + PV + PMT·k): the interest paid so far
    double balance = 0;      // abs(F): still owed
    // 0, or the run-time error of a power or division that left the double
    // range: 5 invalid argument, 6 overflow, 11 division by zero.
    int runtimeError = 0;
};

// A plan needs n, i and one of PV and PMT.
bool amortizationDataMissing(const TvmRegisters& r);

// Row k (1, 2, ...) of the plan with rate a = i/100 and timing A = r.advance:
//   F = -[PV·(1+a)^(k - floor k) + (1 + a·A)·PMT·(1 - (1+a)^-k)/a] / (1+a)^-k
AmortizationRow amortizationRow(const TvmRegisters& r, double k);

}  // namespace nubo
