/*
 * Computes one row of a repayment plan from the TVM registers, turning any NaN, infinite or zero
 * intermediate into a run-time error code instead of a result.
 */
#include "finance/amortization.h"

#include <cmath>

#include "core/runtime_errors.h"

namespace nubo {

bool amortizationDataMissing(const TvmRegisters& r) {
    // A zero rate counts as missing, which also keeps a = 0 out of the division in
    // amortizationRow.
    return r.n == 0 || r.i == 0 || (r.PV == 0 && r.PMT == 0);
}

AmortizationRow amortizationRow(const TvmRegisters& r, double k) {
    AmortizationRow row;
    const double a = r.i / 100;
    const double v = 1 + a;
    const double discount = std::pow(v, -k);
    // For a whole k the exponent is 0, so growth is 1.
    const double growth = std::pow(v, k - std::floor(k));
    if (std::isnan(discount) || std::isnan(growth)) {
        row.runtimeError = runtime::invalidCall;
        return row;
    }
    if (std::isinf(discount) || std::isinf(growth)) {
        row.runtimeError = runtime::overflow;
        return row;
    }
    // (1+a)^-k that underflowed to 0 would be divided by below.
    if (discount == 0) {
        row.runtimeError = runtime::divisionByZero;
        return row;
    }
    // Example: PV 1000, PMT 0, i 10, k 1 gives F = -1000 / (1/1.1) = -1100, principal 100,
    // interest 100 and balance 1100.
    const double F = -(r.PV * growth + (1 + a * r.advance) * r.PMT * (1 - discount) / a) / discount;
    const double principal = std::fabs(r.PV + F);
    const double interest = std::fabs(F + r.PV + r.PMT * k);
    if (!std::isfinite(F) || !std::isfinite(principal) || !std::isfinite(interest)) {
        row.runtimeError = std::isnan(F) || std::isnan(interest) ? runtime::invalidCall : runtime::overflow;
        return row;
    }
    row.futureValue = F;
    row.principal = principal;
    row.interest = interest;
    row.balance = std::fabs(F);
    return row;
}

}  // namespace nubo
