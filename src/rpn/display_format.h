// The number format of the calculator's display and of its register windows.
#pragma once

#include <string>

#include "core/numfmt.h"

namespace nubo {

// The fixed pattern for a number of decimals (0..9), and the power of ten up to
// which the main display uses it.
const char* fixedPattern(int decimals);
int displayBound(int decimals);
constexpr const char* scientificPattern = "0.00E+00;-0.00E+00;0.00E-00";

// `v` in the fixed pattern of `decimals` when 0, or when floor(v / 10^bound)
// lies within -999..999 and |v| > 10^-decimals; otherwise (and always with
// `scientific`) in the scientific pattern.
std::string formatCalculatorValue(double v, int decimals, bool scientific, int bound, const NumberSeparators& sep);

}  // namespace nubo
