// Arithmetic and functions of the complex number window, as pure functions
// on plain values. A complex number is held as a modulus and an angle in
// degrees; the modulus may be negative (a number typed in cartesian form in
// the left half-plane keeps the sign of its real part until an operation
// normalises it).
#pragma once

namespace nubo {

struct ComplexValue {
    double modulus = 0;
    double angle = 0;  // degrees, not reduced to any range
};

// All four parts of a number as the window holds them.
struct ComplexParts {
    double modulus = 0;
    double angle = 0;
    double real = 0;
    double imag = 0;
};

// How a key failed. Refusals 1..3 and the function failure 15 are the window's
// error kinds; Overflow is a run-time overflow of e^x or y^x.
enum class ComplexFault {
    None = 0,
    ZeroDivisor = 1,   // division or 1/x by a zero modulus
    ZeroLogarithm = 2, // Ln or Log of a zero modulus
    ZeroBase = 3,      // y^x with a zero Y
    Overflow = 6,
    FunctionFailure = 15,  // a trigonometric or hyperbolic key
};

// Parts below this magnitude are taken as 0 by the arithmetic keys.
constexpr double arithmeticTolerance = 1e-10;
// ... and by the trigonometric and hyperbolic keys.
constexpr double functionTolerance = 1e-7;

// The entry completed from a typed modulus and angle, or from typed real and
// imaginary parts (see the window's completion of the entry).
ComplexParts completePolar(double modulus, double angle);
ComplexParts completeCartesian(double real, double imag);

// The result of a key before it is normalised: either polar (modulus and
// angle) or cartesian (real and imaginary part).
struct RawResult {
    bool polar = true;
    double a = 0;  // modulus or real part
    double b = 0;  // angle or imaginary part
    ComplexFault fault = ComplexFault::None;
};

// Normalising a result: axis angles, parts below `tolerance` taken as 0, a
// negative modulus made positive. `previousAngle` stays the angle when the
// result is 0 + 0i. `round` is applied wherever the window keeps a value as a
// 15-digit number text (pass the identity for plain arithmetic).
ComplexParts normaliseResult(const RawResult& raw, double previousAngle, double tolerance,
                             double (*round)(double) = nullptr);

// The modulus and angle of a cartesian value, as a cartesian result is turned
// into them before the axis angles apply (modulus with the sign of the real part).
ComplexValue polarOfCartesian(double real, double imag, double previousAngle);

// A value with a negative modulus turned round: |modulus|, angle + 180.
ComplexValue madePositive(ComplexValue v);

// The arithmetic keys. `y` is level 1, `x` level 0.
RawResult complexAdd(ComplexValue y, ComplexValue x);
RawResult complexSubtract(ComplexValue y, ComplexValue x);
RawResult complexMultiply(ComplexValue y, ComplexValue x);
RawResult complexDivide(ComplexValue y, ComplexValue x);
RawResult complexReciprocal(ComplexValue x);
RawResult complexSquare(ComplexValue x);
RawResult complexSquareRoot(ComplexValue x);
RawResult complexLn(ComplexValue x);
RawResult complexLog10(ComplexValue x);
// e^x from the real and imaginary parts of X.
RawResult complexExp(double real, double imag);
// Y^X = e^(X·ln Y) in three stages; `round` as for normaliseResult.
RawResult complexPower(ComplexValue y, ComplexValue x, double (*round)(double) = nullptr);

// The 24 trigonometric and hyperbolic keys (index 0..23) of x + iy. Key 11
// (hyperbolic cotangent) is given here as the plain quotient; the window
// computes it through its own keys. `ok` is false on a failure (division by
// zero, a pole, overflow, a value that is not a number).
struct ComplexFunctionResult {
    double re = 0;
    double im = 0;
    bool ok = true;
};
ComplexFunctionResult complexFunction(int index, double x, double y);
constexpr int complexFunctionCount = 24;

// The inverse-function rules on w = u + iv, exposed for the tests.
ComplexFunctionResult inverseSineRule(double u, double v);
ComplexFunctionResult inverseCosineRule(double u, double v);
ComplexFunctionResult inverseTangentRule(double u, double v, int branch);

}  // namespace nubo
