// Roots of polynomials with real coefficients in closed form (linear,
// quadratic, Cardano's cubic, Ferrari's quartic), and the number formats of
// the equation window. Pure functions, no form code.
#pragma once

#include <array>
#include <string>

#include "core/numfmt.h"

namespace nubo {

struct PolyRoot {
    double re = 0;
    double im = 0;
};

// One quadratic step A·x² + B·x + C = 0: complex roots -h ± i·√(-D) (first
// with +), else the root of larger magnitude first and the other from the
// product of the roots (or from their sum when the first is 0).
struct QuadraticRoots {
    PolyRoot first, second;
    double imagMagnitude = 0;  // √(-D) of complex roots, else 0
};
QuadraticRoots solveQuadratic(double A, double B, double C);

// The result of solving 0 = a + bx + cx² + dx³ + ex⁴.
struct ClosedFormResult {
    int degree = 0;                 // 0: fewer than two non-zero coefficients, nothing solved
    std::array<PolyRoot, 4> roots;  // x1..x4; the first `degree` are meaningful
    int fault = 0;                  // run-time number of a failure: 6 overflow, 11 division by zero, 5 invalid
    double lastImagMagnitude = 0;
};
ClosedFormResult solveClosedForm(double a, double b, double c, double d, double e);

// A root's text in the equation window: the fixed pattern of `decimals`
// (0..9), or the scientific one in scientific display, and for a non-zero v
// with |v| <= 10^-decimals or floor(v / 10^(11 - decimals)) outside -9999..9999.
std::string formatRoot(double v, int decimals, bool scientific, const NumberSeparators& separators);

// A coefficient's magnitude in the echo of the equation.
std::string formatEchoCoefficient(double magnitude, int decimals, bool scientific, const NumberSeparators& separators);

// The polar form that the memory keys store: both parts non-zero:
// m = sgn(re)·|root|, θ = atan(im/re) in degrees; on the imaginary axis
// m = |im|, θ = ±90; on the real axis m = |re|, θ = 0 or -180; parts below
// 1e-10 become 0.
struct RootPolar {
    double modulus = 0;
    double angle = 0;
};
RootPolar rootPolarForm(const PolyRoot& root);

}  // namespace nubo
