/*
 * Computes the values of named functions, postfix factorial and the binary operators for the
 * formula evaluator. Each result is a FunctionResult built through a local Calc accumulator, which
 * ends up holding a finite value, an errorCode for the common error message, or a runtimeError.
 * functionSpellings lists the accepted names, and functionNameAt indexes them longest-first by
 * first character. applyFunction dispatches on MathFunction with an angle factor f that converts
 * between the caller's angle unit and radians. factorial and the Gamma name both go through
 * gammaFunction.
 */
#include "formula/functions.h"
#include "core/runtime_errors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nubo {

namespace {


// Error codes shown through the common error message.
constexpr int kDivisionByZero = 1;
constexpr int kLogDomain = 2;
constexpr int kOutOfRange = 14;
constexpr int kSqrtNegative = 15;
constexpr int kGammaNegative = 20;
constexpr int kGammaZero = 21;
constexpr int kFactorialBelowMinusOne = 22;
constexpr int kFactorialMinusOne = 23;

// Above this Gamma overflows a double (Gamma(171.7) is already past the
// largest double), so the reduction loop is never entered for larger x.
constexpr double kGammaOverflowBound = 172.0;

// Computations run through this small accumulator so that the first fault
// wins and later steps do not run on a broken intermediate.
class Calc {
public:
    // A result counts as failed once either an error code or a runtime error has been set.
    bool failed() const { return result_.errorCode != 0 || result_.runtimeError != 0; }

    // Returns 0 after an earlier fault; a NaN result becomes invalidCall and an infinite one
    // becomes overflow.
    double exp(double a) {
        if (failed()) return 0;
        const double y = std::exp(a);
        if (std::isnan(y)) return fault(runtime::invalidCall);
        if (std::isinf(y)) return fault(runtime::overflow);
        return y;
    }
    // A zero denominator raises the runtime divisionByZero fault, not the kDivisionByZero error
    // code that operator '/' returns.
    double div(double num, double den) {
        if (failed()) return 0;
        if (den == 0) return fault(runtime::divisionByZero);
        return num / den;
    }
    // Only the first fault is kept; the 0 it returns lets the surrounding arithmetic finish
    // without a second check.
    double fault(int runtimeError) {
        if (!failed()) result_.runtimeError = runtimeError;
        return 0;
    }
    FunctionResult stop(int runtimeError) {
        fault(runtimeError);
        return result_;
    }
    // Sets the error code unconditionally, beside any runtime fault already recorded.
    FunctionResult code(int errorCode) {
        result_.errorCode = errorCode;
        return result_;
    }
    // The final value: a fault raised on the way, or a non-finite value
    // caught here (infinite is an overflow, anything else is not a number).
    FunctionResult done(double y) {
        if (failed()) return result_;
        if (std::isnan(y)) {
            result_.runtimeError = runtime::invalidCall;
        } else if (std::isinf(y)) {
            result_.runtimeError = runtime::overflow;
        } else {
            result_.value = y;
        }
        return result_;
    }

private:
    FunctionResult result_;
};

// atan(1) is pi/4, the unit that the inverse functions below scale.
double quarterPi() { return std::atan(1.0); }

// Abramowitz and Stegun 6.1.36: Gamma(1 + t) for 0 <= t <= 1. P(1) rounds to
// exactly 1, which keeps Gamma of small integers exact.
double gammaPolynomial(double t) {
    // The polynomial is summed term by term with rising powers of t; at t = 0 it gives the first
    // coefficient, 1.
    static constexpr double kCoefficients[] = {1.0,          -0.577191652, 0.988205891,
                                               -0.897056937, 0.918206857,  -0.756704078,
                                               0.482199394,  -0.193527818, 0.035868343};
    double sum = 0;
    double power = 1;
    for (double c : kCoefficients) {
        sum += c * power;
        power *= t;
    }
    return sum;
}

// arcsin by the arctangent, with the end points given directly because the
// square root vanishes there. Range checking is the caller's.
FunctionResult arcSine(double u, double f) {
    Calc c;
    if (u == 1) return c.done(c.div(2 * quarterPi(), f));
    if (u == -1) return c.done(c.div(-2 * quarterPi(), f));
    // The caller has already excluded |u| > 1, and the end points returned above, so s lies in (0,
    // 1].
    const double s = std::sqrt(1 - u * u);
    return c.done(c.div(std::atan(c.div(u, s)), f));
}

// arccos(u) is computed as pi/2 - atan(u/s), e.g. u = 0 gives pi/2; u = -1 gives pi directly
// because s would be zero there.
FunctionResult arcCosine(double u, double f) {
    Calc c;
    if (u == 1) return c.done(0);
    if (u == -1) return c.done(c.div(4 * quarterPi(), f));
    const double s = std::sqrt(1 - u * u);
    return c.done(c.div(std::atan(c.div(-u, s)) + 2 * quarterPi(), f));
}

}  // namespace

// A static table built once; several spellings map to one function, and only the spellings listed
// here are recognised.
const std::vector<std::pair<std::string, MathFunction>>& functionSpellings() {
    using F = MathFunction;
    static const std::vector<std::pair<std::string, MathFunction>> spellings = {
        {"sen", F::Sen},   {"Sen", F::Sen},   {"sin", F::Sen},    {"Sin", F::Sen},
        {"cos", F::Cos},   {"Cos", F::Cos},
        {"tan", F::Tan},   {"Tan", F::Tan},
        {"cta", F::Cta},   {"cTa", F::Cta},
        {"sec", F::Sec},   {"Sec", F::Sec},
        {"csc", F::Csc},   {"Csc", F::Csc},
        {"ase", F::ASe},   {"aSe", F::ASe},   {"asi", F::ASe},    {"aSi", F::ASe},
        {"aco", F::ACo},   {"aCo", F::ACo},
        {"ata", F::ATa},   {"aTa", F::ATa},
        {"act", F::ACt},   {"aCt", F::ACt},
        {"asc", F::ASc},   {"aSc", F::ASc},
        {"acsc", F::ACsc}, {"aCsc", F::ACsc},
        {"hse", F::HSe},   {"hSe", F::HSe},   {"hsi", F::HSe},    {"hSi", F::HSe},
        {"hco", F::HCo},   {"hCo", F::HCo},
        {"hta", F::HTa},   {"hTa", F::HTa},
        {"hct", F::HCt},   {"hCt", F::HCt},
        {"hsc", F::HSc},   {"hSc", F::HSc},
        {"hcs", F::HCs},   {"hCs", F::HCs},
        {"has", F::HaS},   {"haS", F::HaS},
        {"hac", F::HaC},   {"haC", F::HaC},
        {"hat", F::HaT},   {"haT", F::HaT},
        {"hact", F::HaCt}, {"haCt", F::HaCt},
        {"hasc", F::HaSc}, {"haSc", F::HaSc},
        {"hacs", F::HaCs}, {"haCs", F::HaCs},
        {"e^", F::Exp},
        {"/\u00AF", F::Sqrt},
        {"Ln", F::Ln},     {"ln", F::Ln},     {"LN", F::Ln},
        {"Log", F::Log},   {"log", F::Log},   {"LOG", F::Log},
        {"FRA", F::Fra},   {"fra", F::Fra},   {"Fra", F::Fra},
        {"INT", F::Int},   {"int", F::Int},   {"Int", F::Int},
        {"ABS", F::Abs},   {"abs", F::Abs},   {"Abs", F::Abs},
        {"Gamma", F::Gamma}, {"gamma", F::Gamma}, {"GAMMA", F::Gamma},
    };
    return spellings;
}

std::optional<FunctionName> functionNameAt(std::string_view text, std::size_t pos) {
    // The spellings by first character, longest first: several are prefixes
    // of others ("has" of "hasc", "hac" of "hact"), and the longest that
    // matches is the name.
    using Candidates = std::vector<std::pair<std::string_view, MathFunction>>;
    // The index is built on the first call and reused afterwards.
    static const std::array<Candidates, 256> byFirstCharacter = [] {
        std::array<Candidates, 256> index;
        for (const auto& [spelling, function] : functionSpellings())
            index[static_cast<unsigned char>(spelling.front())].emplace_back(spelling, function);
        for (Candidates& c : index)
            std::stable_sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return index;
    }();
    if (pos >= text.size()) return std::nullopt;
    const std::string_view rest = text.substr(pos);
    // For "hasc2" the candidates under 'h' are tried longest first, so "hasc" matches before
    // "has".
    for (const auto& [spelling, function] : byFirstCharacter[static_cast<unsigned char>(rest.front())])
        if (rest.starts_with(spelling)) return FunctionName{function, spelling.size()};
    return std::nullopt;
}

// x is the operand as written; f is the angle factor. The direct trigonometric and hyperbolic
// functions take a = x*f, while the inverse functions divide their radian result by f.
FunctionResult applyFunction(MathFunction fn, double x, double f) {
    using F = MathFunction;
    Calc c;
    const double a = x * f;  // the argument in radians for the angle-ruled functions
    switch (fn) {
    case F::Sen: return c.done(std::sin(a));
    case F::Cos: return c.done(std::cos(a));
    case F::Tan: return c.done(std::tan(a));
    case F::Cta: return c.done(c.div(1, std::tan(a)));
    case F::Sec: return c.done(c.div(1, std::cos(a)));
    case F::Csc: return c.done(c.div(1, std::sin(a)));

    case F::ASe:
        // Inputs outside [-1, 1] give kOutOfRange before arcSine, which relies on that range.
        if (std::fabs(x) > 1) return c.code(kOutOfRange);
        return arcSine(x, f);
    case F::ACo:
        if (1 - x * x < 0) return c.code(kOutOfRange);
        return arcCosine(x, f);
    case F::ATa: return c.done(c.div(std::atan(x), f));
    case F::ACt: return c.done(c.div(2 * quarterPi() - std::atan(x), f));
    case F::ASc: {
        // For x = 0 the division faults, and done(0) then returns that fault instead of a value.
        const double u = c.div(1, x);
        if (c.failed()) return c.done(0);
        if (1 - u * u < 0) return c.code(kOutOfRange);
        return arcCosine(u, f);
    }
    case F::ACsc: {
        const double u = c.div(1, x);
        if (c.failed()) return c.done(0);
        if (std::fabs(u) > 1) return c.code(kOutOfRange);
        return arcSine(u, f);
    }

    // The hyperbolic functions are built from e^(x·f) and e^(-x·f) as the
    // formulas read, so an argument too large for e^ is an overflow.
    case F::HSe: {
        // Both exponentials are taken even when only their sum or difference is needed; either
        // overflowing makes the result an overflow.
        const double p = c.exp(a), m = c.exp(-a);
        return c.done((p - m) / 2);
    }
    case F::HCo: {
        const double p = c.exp(a), m = c.exp(-a);
        return c.done((p + m) / 2);
    }
    case F::HTa: {
        const double p = c.exp(a), m = c.exp(-a);
        return c.done(c.div(p - m, p + m));
    }
    case F::HCt: {
        const double p = c.exp(a), m = c.exp(-a);
        return c.done(c.div(p + m, p - m));
    }
    case F::HSc: {
        const double p = c.exp(a), m = c.exp(-a);
        return c.done(c.div(2, p + m));
    }
    case F::HCs: {
        // csch(0) would divide by e^0 - e^0 = 0, so zero is rejected as out of range first.
        if (x == 0) return c.code(kOutOfRange);
        const double p = c.exp(a), m = c.exp(-a);
        return c.done(c.div(2, p - m));
    }

    case F::HaS: {
        const double arg = x + std::sqrt(x * x + 1);
        if (arg < 1) return c.code(kOutOfRange);
        return c.done(c.div(std::log(arg), f));
    }
    case F::HaC: {
        if (x * x - 1 < 0) return c.code(kOutOfRange);
        const double arg = x + std::sqrt(x * x - 1);
        if (arg < 1) return c.code(kOutOfRange);
        return c.done(c.div(std::log(arg), f));
    }
    case F::HaT: {
        // artanh is ln((1+x)/(1-x))/2, so the log is divided by 2*f; x = 1 faults in the division.
        const double arg = c.div(1 + x, 1 - x);
        if (c.failed()) return c.done(0);
        if (arg < 1) return c.code(kOutOfRange);
        return c.done(c.div(std::log(arg), 2 * f));
    }
    case F::HaCt: {
        const double arg = c.div(1 + x, x - 1);
        if (c.failed()) return c.done(0);
        if (arg < 1) return c.code(kOutOfRange);
        return c.done(c.div(std::log(arg), 2 * f));
    }
    case F::HaSc: {
        // The argument must lie in 0 < x <= 1 for the root and the division by x.
        if (x <= 0 || 1 - x * x < 0) return c.code(kOutOfRange);
        return c.done(c.div(std::log((std::sqrt(1 - x * x) + 1) / x), f));
    }
    case F::HaCs: {
        if (x == 0) return c.code(kOutOfRange);
        // The sign of x is put on the root so that the numerator has the sign of x.
        const double sign = x > 0 ? 1.0 : -1.0;
        return c.done(c.div(std::log((sign * std::sqrt(x * x + 1) + 1) / x), f));
    }

    // e^ uses x itself, not the angle-scaled a.
    case F::Exp: return c.done(c.exp(x));
    case F::Sqrt:
        if (x < 0) return c.code(kSqrtNegative);
        return c.done(std::sqrt(x));
    case F::Ln:
        if (x <= 0) return c.code(kLogDomain);
        return c.done(std::log(x));
    case F::Log:
        if (x <= 0) return c.code(kLogDomain);
        // The base-10 log is the ratio of natural logs, so 1000 gives 3 up to rounding.
        return c.done(std::log(x) / std::log(10.0));
    // The fractional part keeps the sign: -2.5 gives -0.5.
    case F::Fra: return c.done(x - std::trunc(x));
    case F::Int: return c.done(std::trunc(x));
    case F::Abs: return c.done(std::fabs(x));
    case F::Gamma: return gammaFunction(x);
    }
    // Reached only for a MathFunction value that no case handles.
    return c.stop(runtime::invalidCall);
}

// Below 1 the result is Gamma(1+x)/x. From 1 upwards x is stepped down into (1, 2] while the
// factors are multiplied: 4.5 gives w = 3.5*2.5*1.5, then w*P(0.5). For x = 3, w = 2 and P(1) = 1,
// so the result is 2.
FunctionResult gammaFunction(double x) {
    Calc c;
    if (x < 0) return c.code(kGammaNegative);
    if (x == 0) return c.code(kGammaZero);
    // NaN fails both comparisons above, so it is passed to done, which reports invalidCall.
    if (std::isnan(x)) return c.done(x);
    if (x < 1) return c.done(gammaPolynomial(x) / x);
    // Larger arguments overflow anyway, so they fail before the loop runs.
    if (x > kGammaOverflowBound) return c.stop(runtime::overflow);
    double w = 1;
    while (x > 2) {
        x -= 1;
        w *= x;
        if (std::isinf(w)) return c.stop(runtime::overflow);
    }
    return c.done(w * gammaPolynomial(x - 1));
}

// x! is Gamma(x+1), so 3! is Gamma(4) = 6. x = -1 gives kFactorialMinusOne, and x below -1 gives
// kFactorialBelowMinusOne.
FunctionResult factorial(double x) {
    const double v = x + 1;
    Calc c;
    if (v < 0) return c.code(kFactorialBelowMinusOne);
    if (v == 0) return c.code(kFactorialMinusOne);
    return gammaFunction(v);
}

// Any operator character other than '^', '*', '/' or '+' is treated as subtraction.
FunctionResult operatorResult(char op, double a, double b) {
    Calc c;
    double r = 0;
    switch (op) {
    case '^':
        // A power of zero with a negative exponent is a runtime division by zero; a negative base
        // with a non-integer exponent is invalidCall.
        if (a == 0 && b < 0) return c.stop(runtime::divisionByZero);
        if (a < 0 && b != std::trunc(b)) return c.stop(runtime::invalidCall);
        r = std::pow(a, b);
        break;
    case '*': r = a * b; break;
    case '/':
        // Division by zero returns the error code, unlike the runtime fault that Calc::div raises.
        if (b == 0) return c.code(kDivisionByZero);
        r = a / b;
        break;
    case '+': r = a + b; break;
    default: r = a - b; break;
    }
    // Not a number counts as an overflow here, as in the rest of the evaluator.
    if (!std::isfinite(r)) return c.stop(runtime::overflow);
    return c.done(r);
}

// Multiplying by the factor turns the operand into radians: in degrees mode 90 becomes pi/2.
double angleFactorFor(bool radians) { return radians ? 1.0 : 4 * std::atan(1.0) / 180; }

// pi expressed in the current angle unit: pi in radians, 180 in degrees.
double piConstant(double angleFactor) { return 4 * std::atan(1.0) / angleFactor; }

// e is computed as exp(1).
double eConstant() { return std::exp(1.0); }

}  // namespace nubo
