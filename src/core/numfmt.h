// Number formatting and parsing with the semantics of the original platform's
// pattern formatter and its plain conversions. Pure functions, no state.
#pragma once

#include <string>
#include <string_view>

namespace nubo {

// Regional separators used when a pattern asks for them.
struct NumberSeparators {
    std::string thousands = ",";
    std::string decimal = ".";
};

// Formats `value` with a pattern of up to three sections separated by ';'
// (positive; negative; zero). Inside a section:
//   '0'  digit place that always shows a digit     '#'  digit place shown only if needed
//   '.'  decimal separator (shown even when no decimal digit follows)
//   ','  between integer digit places: group thousands; right after the last
//        integer place (before '.' or the end of the number): divide by 1000
//   'E+' 'E-' 'e+' 'e-'  scientific exponent; '+' always shows the sign, '-' only a minus;
//        the number of '0' after it is the minimum number of exponent digits
//   '%'  multiplies by 100 (once per '%') and shows '%'
//   '\c' the literal c;  "text" the literal text;  anything else is copied.
// Digit places align on the right; the first one takes any extra integer
// digits, and '#' places show nothing for an integer part of 0 ("#.00" -> ".50").
// The negative section formats the absolute value (its own '-' is a literal);
// an empty or missing negative section uses the positive one with a leading '-'.
// A negative value that rounds to 0 still uses the negative form ("-0.00").
// The zero section is used for an exact 0; empty or missing: the positive one.
// An empty pattern gives the plain form with a leading zero ("0.5", "1E+20").
// Rounding is half away from zero on the value's 15-significant-digit decimal form.
// Infinite or NaN values give "inf", "-inf" or "nan" (callers check before).
std::string formatNumber(double value, std::string_view pattern, const NumberSeparators& sep);

// The platform's plain number-to-text conversion: a blank before a
// non-negative number, at most 15 significant digits, '.' as decimal point,
// no leading zero before the point (" .5", "-.25"), exponent form for
// magnitudes >= 1E+15 or < 1E-4 written like " 1.5E+20" or "-2E-05".
std::string numberToText(double value);

// The platform's text-to-number conversion: reads the leading number of a
// text and stops at the first character that cannot continue it. Blanks,
// tabs and line feeds are skipped anywhere; a sign, digits, one '.', an
// exponent with E or D, and the prefixes &H (hex) and &O (octal) are read.
// &H/&O values up to FFFF read as 16-bit and up to FFFFFFFF as 32-bit signed
// integers (&HFFFF is -1); larger ones stay unsigned. "-&H1F" reads as 0.
// Returns 0 when the text does not begin with a number, and +/-infinity when
// the number is beyond the double range (0 when below it; never -0).
double textToNumber(std::string_view text);

}  // namespace nubo
