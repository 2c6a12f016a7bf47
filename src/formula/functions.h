// The scientific functions of the formula language, the constants and the
// angle unit. Pure functions: the evaluator recognises the names and splices
// the results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

enum class MathFunction {
    Sen, Cos, Tan, Cta, Sec, Csc,            // circular
    ASe, ACo, ATa, ACt, ASc, ACsc,           // inverse circular
    HSe, HCo, HTa, HCt, HSc, HCs,            // hyperbolic
    HaS, HaC, HaT, HaCt, HaSc, HaCs,         // inverse hyperbolic
    Exp,                                     // "e^"
    Sqrt,                                    // "/¯" (slash and U+00AF)
    Ln, Log, Fra, Int, Abs, Gamma
};

// The outcome of one function: a value, or an error code (2, 14, 15, 20..23),
// or an arithmetic fault with its run-time error number (5, 6, 11).
struct FunctionResult {
    double value = 0;
    int errorCode = 0;
    int runtimeError = 0;
    bool ok() const { return errorCode == 0 && runtimeError == 0; }
};

// Every accepted spelling with its function (exactly these, case as listed).
const std::vector<std::pair<std::string, MathFunction>>& functionSpellings();
// The function whose spelling starts at `pos` of `text`, taking the longest
// spelling that matches there; nullopt when none does.
struct FunctionName {
    MathFunction function;
    std::size_t length;  // bytes of the spelling
};
std::optional<FunctionName> functionNameAt(std::string_view text, std::size_t pos);

// The value of `f` at `x` with `angleFactor` radians per angle unit.
FunctionResult applyFunction(MathFunction f, double x, double angleFactor);
// Gamma by the polynomial approximation; codes 20 (x < 0) and 21 (x = 0).
FunctionResult gammaFunction(double x);
// x! = Gamma(x + 1); codes 22 (x + 1 < 0) and 23 (x + 1 = 0).
FunctionResult factorial(double x);

// The operators of the formula language on two operands: "^" (0 to a
// negative power is run-time error 11, a negative number to a fractional
// power 5), "*", "/" (a zero divisor is error code 1), "+", "-"; a result
// beyond the double range is run-time error 6.
FunctionResult operatorResult(char op, double a, double b);

// Radians per unit: 4·arctan(1)/180 in degrees, 1 in radians.
double angleFactorFor(bool radians);
// The constants as the evaluator inserts them: pi / angleFactor, and e.
double piConstant(double angleFactor);
double eConstant();

}  // namespace nubo
