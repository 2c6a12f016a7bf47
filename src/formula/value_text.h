// The two conversions between numbers and formula text. Every value the
// formula evaluator splices into a text goes through valueText, and every
// operand it reads back goes through leadingNumber, so intermediate results
// carry exactly 15 significant digits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nubo {

// The text of a finite value: at most 15 significant digits (rounded), '.' as
// decimal point, no leading zero before the point (".5", "-.25"), a leading
// '-' for negative values and no blank. Magnitudes that round to 1E+15 or
// more, or that are below 1E-4, take the exponent form with a signed exponent
// of at least two digits ("1E+20", "1.5E-07", "1.23456789012346E+15"); the
// switch-over is the one of the plain number-to-text conversion.
// Callers pass finite values only.
std::string valueText(double value);
// valueText(value) appended to `out`, so that a caller can reuse one buffer.
void appendValueText(std::string& out, double value);

// What reading valueText(value) back gives, leadingNumber(valueText(value)),
// without writing the text: the value rounded to 15 significant digits.
// Callers pass finite values; a value whose rounded digits lie beyond the
// double range gives infinity, as the text would.
double fifteenDigitValue(double value);

// The length of the number at the start of `text`: an optional sign, digits
// with at most one '.', and an exponent ("E", optional sign, digits) only when
// digits follow the E. 0 when the text does not begin with a number.
std::size_t numberLength(std::string_view text);

// The numeric value of a text: its longest leading number (see numberLength)
// read as a double; 0 when there is none. Magnitudes beyond the double range
// give +/-infinity, those below it 0; the result is never -0.
// ',' is not a decimal mark here.
double leadingNumber(std::string_view text);

}  // namespace nubo
