// Numbers of the arithmetic failures that the original platform raised as
// run-time errors; the program reports them with these numbers.
#pragma once

namespace nubo::runtime {

constexpr int invalidCall = 5;     // "Invalid procedure call or argument"
constexpr int overflow = 6;        // "Overflow"
constexpr int outOfMemory = 7;     // "Out of memory"
constexpr int divisionByZero = 11; // "Division by zero"

}  // namespace nubo::runtime
