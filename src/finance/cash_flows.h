// Dated cash flows: the last movement of a list, the gaps between calendar
// dates, the closing or opening amount at a known daily rate, and the search
// for the rate at which the movements balance. Pure computation on the arrays
// of the calculator state (index 0 unused here, movements 1..600); no state.
#pragma once

#include <functional>
#include <span>

namespace nubo {

inline constexpr int kMaxCashFlows = 600;

// The number of the last movement: the first k from 2 on with no date, less
// one; the whole length when every movement has a date.
int lastCashFlow(std::span<const double> dates);

// A list whose last movement carries a calendar date rather than a day count.
bool cashFlowsDated(std::span<const double> dates, int last);

// Gaps between calendar dates (European encoding): gap[k + 1] is the day number
// of date k + 1 less that of date k, for k = 1 .. last - 1.
void recomputeCashFlowGaps(std::span<const double> dates, std::span<double> gaps, int last);

struct CashFlowOutcome {
    int errorCode = 0;     // 0, or the error that ended a search: 6 no time span, 16, 18
    int runtimeError = 0;  // 5, 6 or 11: a power or balance that left the double range
    double value = 0;      // the amount, or the annual rate in per cent
    double dailyRate = 0;  // the rate search: the last daily rate evaluated
    int evaluations = 0;   // balance evaluations made by the search
    bool ok() const { return errorCode == 0 && runtimeError == 0; }
};

// The amount that, on the last date, balances all earlier movements compounded
// at the daily rate.
CashFlowOutcome closingAmount(std::span<const double> amounts, std::span<const double> gaps, int last,
                              double dailyRate);
// The present value on the first date of all later movements, with the opposite sign.
CashFlowOutcome openingAmount(std::span<const double> amounts, std::span<const double> gaps, int last,
                              double dailyRate);

// The value on the last date of the movements on the side of the first one,
// less that of the others, at daily rate r (NaN or infinite when it overflows).
double cashFlowBalance(std::span<const double> amounts, std::span<const double> gaps, int last, double r);

// The digit-by-digit search for the daily rate that balances the movements.
// `step` runs once per step (the window lets pending events run); returning
// false from it stops nothing, it is only a yield. The climb ends with error 18
// past +100000 %, the descent with error 18 below -100000 %; a candidate rate
// of exactly 0 ends it with error 16; gaps that are all 0 or negative give error 6.
CashFlowOutcome searchCashFlowRate(std::span<const double> amounts, std::span<const double> gaps, int last,
                                   const std::function<void()>& step = {});

}  // namespace nubo
