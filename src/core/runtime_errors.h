// Numbers of the arithmetic failures that the original platform raised as
// run-time errors; the program reports them with these numbers.
#pragma once

#include <cmath>

namespace nubo::runtime {

constexpr int invalidCall = 5;     // "Invalid procedure call or argument"
constexpr int overflow = 6;        // "Overflow"
constexpr int outOfMemory = 7;     // "Out of memory"
constexpr int divisionByZero = 11; // "Division by zero"

// The error a division num / den raises there: 0/0 is an overflow, any other
// number over 0 a division by zero, a quotient beyond the double range an
// overflow; 0 when the quotient is sound.
inline int divisionFault(double num, double den) {
    if (den == 0) return num == 0 ? overflow : divisionByZero;
    return std::isfinite(num / den) ? 0 : overflow;
}

}  // namespace nubo::runtime
