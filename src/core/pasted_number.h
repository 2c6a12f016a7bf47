// Numbers in texts that come from outside the program (the clipboard): the
// platform's plain form, or the form of the user's regional settings.
#pragma once

#include <optional>
#include <string_view>

#include "core/numfmt.h"

namespace nubo {

// The whole text as a number written with the given separators: blanks at
// either end, a sign, digits grouped in threes by the thousands separator (or
// not grouped at all), the decimal mark and more digits, an exponent E[+-]n.
// Nothing when anything else is in the text. An empty thousands separator
// allows no grouping.
std::optional<double> readWholeNumber(std::string_view text, const NumberSeparators& sep);

// The number a pasted text stands for. A text wholly in the plain form (as
// the copy keys write it: "." as decimal point, no grouping) keeps its meaning
// whatever the regional settings; a text wholly in the regional form reads as
// that number ("1.234,50" with Italian settings is 1234.5); any other text
// reads as its leading number, as textToNumber does.
double pastedNumber(std::string_view text, const NumberSeparators& sep);

}  // namespace nubo
