/*
 * Pure complex arithmetic and function evaluation for the complex window, on values held as a
 * modulus and a degree angle whose modulus may be negative. Each arithmetic key returns a
 * RawResult in polar or cartesian form, marked with a fault for a zero divisor, a zero logarithm,
 * a zero base or a part that is not finite. normaliseResult turns a RawResult into all four parts,
 * fixing angles on the axes and zeroing tiny parts, and completePolar and completeCartesian do the
 * same for a typed entry. complexFunction evaluates the 24 trigonometric and hyperbolic keys on x
 * + iy in radians, building the inverse keys from three shared rules and keys 16 to 23 through a
 * reciprocal that completes its value the way the window does.
 */
#include "complex/complex_math.h"

#include <cmath>

#include "complex/tool_numbers.h"

namespace nubo {

namespace {

// π from atan(1), which is π/4.
const double pi = 4 * std::atan(1.0);

// For example, snap(3e-11, 1e-10) gives 0, while snap(-2e-10, 1e-10) keeps -2e-10.
double snap(double v, double tolerance) { return std::fabs(v) < tolerance ? 0 : v; }
// Gives a modulus the sign of the real part, so a number on the imaginary axis, or 0 itself, gets
// a positive modulus.
double signOf(double v) { return v < 0 ? -1 : 1; }  // 0 counts as +1
double identity(double v) { return v; }

RawResult polarResult(double modulus, double angle) { return {true, modulus, angle, ComplexFault::None}; }
RawResult cartesianResult(double real, double imag) { return {false, real, imag, ComplexFault::None}; }
// A failed result has zero parts, so callers must test the fault before they use a or b.
RawResult failed(ComplexFault fault) { return {true, 0, 0, fault}; }

// Overflow (or a value that is not a number) anywhere in a result.
RawResult checked(RawResult r) {
    // A fault that is already set is kept; only a clean result is marked Overflow when a part is
    // infinite or NaN.
    if (r.fault == ComplexFault::None && (!std::isfinite(r.a) || !std::isfinite(r.b)))
        r.fault = ComplexFault::Overflow;
    return r;
}

// degreeFactor(false) scales the degree angle for cos and sin, and a negative modulus gives the
// mirrored point: modulus -2 at angle 0 has real part -2.
double realPart(ComplexValue v) { return v.modulus * std::cos(v.angle * degreeFactor(false)); }
double imagPart(ComplexValue v) { return v.modulus * std::sin(v.angle * degreeFactor(false)); }

}  // namespace

ComplexParts completePolar(double modulus, double angle) {
    const double f = degreeFactor(false);
    ComplexParts p;
    p.modulus = modulus;
    p.angle = angle;
    // A negative typed modulus is turned round, for example -2 at 30 becomes 2 at 210, which gives
    // a real part of about -1.732 and an imaginary part of -1.
    if (p.modulus < 0) {
        p.modulus = -p.modulus;
        p.angle += 180;
    }
    // Only the real part is snapped, so rounding noise such as cos(90°) becomes 0, while the
    // imaginary part keeps its full value.
    p.real = snap(p.modulus * std::cos(p.angle * f), arithmeticTolerance);
    p.imag = p.modulus * std::sin(p.angle * f);
    return p;
}

ComplexParts completeCartesian(double real, double imag) {
    ComplexParts p;
    p.real = real;
    p.imag = imag;
    // The modulus carries the sign of the real part. For -3 + 4i the modulus is -5 and the angle
    // is atan(4 / -3), about -53.13; together they point back to (-3, 4).
    p.modulus = signOf(real) * std::hypot(real, imag);
    if (real != 0 && imag != 0) {
        p.angle = std::atan(imag / real) / degreeFactor(false);
    } else if (real == 0 && imag != 0) {
        p.angle = imag > 0 ? 90 : -90;
    } else if (imag == 0 && real < 0) {
        // On the negative real axis, -3 first gets modulus -3 and is then turned into 3 at 180.
        p.angle = 180;
        p.modulus = -p.modulus;
    } else {
        // The positive real axis and 0 + 0i both get angle 0.
        p.angle = 0;
    }
    p.modulus = snap(p.modulus, arithmeticTolerance);
    p.angle = snap(p.angle, arithmeticTolerance);
    return p;
}

// Uses the same sign rule as completeCartesian, but any value on an axis, 0 included, keeps
// previousAngle; normaliseResult then sets the exact angles on the axes.
ComplexValue polarOfCartesian(double real, double imag, double previousAngle) {
    ComplexValue v;
    v.modulus = signOf(real) * std::hypot(real, imag);
    v.angle = real != 0 && imag != 0 ? std::atan(imag / real) / degreeFactor(false) : previousAngle;
    return v;
}

ComplexParts normaliseResult(const RawResult& raw, double previousAngle, double tolerance, double (*round)(double)) {
    // Without a round function the identity leaves every stored part as computed.
    const auto R = round != nullptr ? round : identity;
    const double f = degreeFactor(false);
    ComplexParts p;
    // In polar form the modulus and angle are rounded first, and the cartesian parts come from the
    // rounded values, snapped at 1e-10 before they are rounded themselves.
    if (raw.polar) {
        p.modulus = R(raw.a);
        p.angle = R(raw.b);
        p.real = R(snap(p.modulus * std::cos(p.angle * f), arithmeticTolerance));
        p.imag = R(snap(p.modulus * std::sin(p.angle * f), arithmeticTolerance));
    } else {
        p.real = R(raw.a);
        p.imag = R(raw.b);
        const ComplexValue v = polarOfCartesian(p.real, p.imag, previousAngle);
        p.modulus = R(v.modulus);
        p.angle = R(v.angle);
    }
    // Numbers on the axes get their angles exactly.
    if (p.real == 0 && p.imag > 0) {
        p.angle = 90;
    } else if (p.real == 0 && p.imag < 0) {
        p.angle = -90;
    } else if (p.real > 0 && p.imag == 0) {
        p.angle = 0;
    } else if (p.real < 0 && p.imag == 0) {
        // For example, -4 + 0i arrives with modulus -4 (the sign of the real part) and leaves as 4
        // at 180.
        p.angle = 180;
        p.modulus = std::fabs(p.modulus);
    }
    // Snapping uses the caller's tolerance, 1e-10 for arithmetic and 1e-7 for functions, and
    // happens after the axis angles have been set from the unsnapped parts.
    p.angle = snap(p.angle, tolerance);
    p.modulus = snap(p.modulus, tolerance);
    p.real = snap(p.real, tolerance);
    p.imag = snap(p.imag, tolerance);
    // A modulus that is still negative, as with -3 + 4i (-5 at -53.13), becomes 5 at about 126.87,
    // with the new angle passed through the round function again.
    if (p.modulus < 0) {
        p.modulus = -p.modulus;
        p.angle = R(p.angle + 180);
    }
    return p;
}

ComplexValue madePositive(ComplexValue v) {
    // The angle is not reduced, so -2 at 200 becomes 2 at 380.
    if (v.modulus < 0) return {-v.modulus, v.angle + 180};
    return v;
}

RawResult complexAdd(ComplexValue y, ComplexValue x) {
    // Both operands are turned into real and imaginary parts and the sum stays cartesian, so
    // normaliseResult later derives its modulus and angle.
    return checked(cartesianResult(realPart(y) + realPart(x), imagPart(y) + imagPart(x)));
}

RawResult complexSubtract(ComplexValue y, ComplexValue x) {
    return checked(cartesianResult(realPart(y) - realPart(x), imagPart(y) - imagPart(x)));
}

RawResult complexMultiply(ComplexValue y, ComplexValue x) {
    // Moduli are multiplied and angles added with no reduction; a negative modulus passes through
    // for normalisation to turn round.
    return checked(polarResult(y.modulus * x.modulus, y.angle + x.angle));
}

RawResult complexDivide(ComplexValue y, ComplexValue x) {
    // Only a zero divisor modulus is refused. For example, 6 at 90 divided by 2 at 30 gives 3 at
    // 60.
    if (x.modulus == 0) return failed(ComplexFault::ZeroDivisor);
    return checked(polarResult(y.modulus / x.modulus, y.angle - x.angle));
}

RawResult complexReciprocal(ComplexValue x) {
    if (x.modulus == 0) return failed(ComplexFault::ZeroDivisor);
    // The negated angle is snapped, so a tiny leftover angle does not survive into the result.
    return checked(polarResult(1 / x.modulus, snap(-x.angle, arithmeticTolerance)));
}

RawResult complexSquare(ComplexValue x) {
    // Turning round first makes square and root act on the angle the value really has: -4 at 0
    // becomes 4 at 180, whose root is 2 at 90.
    x = madePositive(x);
    return checked(polarResult(x.modulus * x.modulus, 2 * x.angle));
}

RawResult complexSquareRoot(ComplexValue x) {
    x = madePositive(x);
    // The angle is halved as held, without reduction, so 4 at 360 gives 2 at 180, not 2 at 0.
    return checked(polarResult(snap(std::sqrt(x.modulus), arithmeticTolerance), x.angle / 2));
}

RawResult complexLn(ComplexValue x) {
    // The turning round happens before the zero test, and the result is cartesian: the real part
    // is ln of the modulus and the imaginary part is the angle in radians.
    x = madePositive(x);
    if (x.modulus == 0) return failed(ComplexFault::ZeroLogarithm);
    return checked(cartesianResult(std::log(x.modulus), x.angle * degreeFactor(false)));
}

RawResult complexLog10(ComplexValue x) {
    x = madePositive(x);
    if (x.modulus == 0) return failed(ComplexFault::ZeroLogarithm);
    const double ln10 = std::log(10.0);
    // Both parts of the natural logarithm are divided by ln 10.
    return checked(cartesianResult(std::log(x.modulus) / ln10, x.angle * degreeFactor(false) / ln10));
}

RawResult complexExp(double real, double imag) {
    // e^real is checked before cos and sin are used, so a real part of 1000 fails with Overflow at
    // once.
    const double scale = std::exp(real);
    if (!std::isfinite(scale)) return failed(ComplexFault::Overflow);
    return checked(cartesianResult(scale * std::cos(imag), scale * std::sin(imag)));
}

RawResult complexPower(ComplexValue y, ComplexValue x, double (*round)(double)) {
    const auto R = round != nullptr ? round : identity;
    // A zero base is refused before madePositive. The power then runs in stages: ln Y is
    // normalised to polar parts with round, multiplied by X in polar form, turned back into
    // cartesian parts and rounded, and finally exponentiated.
    if (y.modulus == 0) return failed(ComplexFault::ZeroBase);
    y = madePositive(y);
    // ln Y as a modulus and an angle.
    const ComplexParts logY =
        normaliseResult(cartesianResult(std::log(y.modulus), y.angle * degreeFactor(false)), 0, arithmeticTolerance, R);
    // X · ln Y, kept as its real and imaginary parts.
    const double modulus = logY.modulus * x.modulus;
    const double angle = snap(logY.angle + x.angle, arithmeticTolerance);
    const double f = degreeFactor(false);
    const double a = R(modulus * std::cos(angle * f));
    const double b = R(modulus * std::sin(angle * f));
    // A product that is not finite fails as Overflow before complexExp sees it.
    if (!std::isfinite(a) || !std::isfinite(b)) return failed(ComplexFault::Overflow);
    return complexExp(a, b);
}

// ---- Trigonometric and hyperbolic functions ---------------------------------

namespace {

// A failure with zero parts.
ComplexFunctionResult fail() { return {0, 0, false}; }

// a / b with a zero divisor as a failure.
bool divide(double a, double b, double& out) {
    if (b == 0) return false;
    out = a / b;
    return true;
}

// ln of a positive value; 0 or less is a failure.
bool logOf(double v, double& out) {
    if (!(v > 0)) return false;
    out = std::log(v);
    return true;
}

// The standard identities: sin(x+iy) = sin x cosh y + i cos x sinh y, and cos(x+iy) = cos x cosh y
// − i sin x sinh y.
ComplexFunctionResult sine(double x, double y) { return {std::sin(x) * std::cosh(y), std::cos(x) * std::sinh(y), true}; }
ComplexFunctionResult cosine(double x, double y) { return {std::cos(x) * std::cosh(y), -std::sin(x) * std::sinh(y), true}; }

// 1 / (re + i·im) as the window forms it: the value completed as a typed
// cartesian number, then modulus 1/r and angle -θ, the parts taken as 0 below 1e-10.
ComplexFunctionResult reciprocal(ComplexFunctionResult v) {
    // A failed or non-finite input stays a failure.
    if (!v.ok || !std::isfinite(v.re) || !std::isfinite(v.im)) return fail();
    const ComplexParts p = completeCartesian(v.re, v.im);
    double modulus = 0;
    // A zero modulus fails, whether the input was 0 or completeCartesian snapped it to 0. For
    // example, 0 + 2i completes as 2 at 90 and gives 0.5 at -90, which is 0 − 0.5i.
    if (!divide(1, p.modulus, modulus)) return fail();
    const double angle = snap(-p.angle, arithmeticTolerance) * degreeFactor(false);
    return {snap(modulus * std::cos(angle), arithmeticTolerance), snap(modulus * std::sin(angle), arithmeticTolerance),
            true};
}

// α and β of w = u + iv, kept where they belong (α >= 1, -1 <= β <= 1) when
// rounding would put them just outside.
void alphaBeta(double u, double v, double& alpha, double& beta) {
    // p and q are the distances from w to -1 and to +1. For w = 2, p = 3 and q = 1, so α = 2 and β
    // = 1.
    const double p = std::hypot(u + 1, v);
    const double q = std::hypot(u - 1, v);
    alpha = std::fmax((p + q) / 2, 1.0);
    beta = std::fmin(std::fmax((p - q) / 2, -1.0), 1.0);
}

bool inverseImaginary(double alpha, double& out) {
    // ln(α + √(α² − 1)) is arcosh α; clamping α to at least 1 keeps the root real, and α = 1 gives
    // 0.
    return logOf(alpha + std::sqrt(alpha * alpha - 1), out);
}

// Swaps the real and imaginary parts with sign factors; this is how the hyperbolic inverses are
// built from the circular rules.
ComplexFunctionResult swapped(ComplexFunctionResult r, double reSign, double imSign) {
    return {reSign * r.im, imSign * r.re, r.ok};
}

}  // namespace

// The real part is arcsin β written as atan(β / √(1 − β²)), with ±π/2 chosen by the sign of u when
// β is ±1. For u = 2, v = 0 it gives re = π/2 and im = ln(2 + √3), about 1.317, positive because
// signOf(0) is +1.
ComplexFunctionResult inverseSineRule(double u, double v) {
    double alpha = 0, beta = 0;
    alphaBeta(u, v, alpha, beta);
    const double c = std::sqrt(1 - beta * beta);
    ComplexFunctionResult r;
    r.re = c == 0 ? (u < 0 ? -pi / 2 : pi / 2) : std::atan(beta / c);
    double ln = 0;
    if (!inverseImaginary(alpha, ln)) return fail();
    r.im = signOf(v) * ln;
    return r;
}

// The real part is π/2 − arcsin β through atan, with the end points β = 1 giving 0 and β = -1
// giving π; the imaginary part takes the opposite sign to the arcsine rule.
ComplexFunctionResult inverseCosineRule(double u, double v) {
    double alpha = 0, beta = 0;
    alphaBeta(u, v, alpha, beta);
    const double d = 1 - beta * beta;
    ComplexFunctionResult r;
    r.re = d == 0 ? (beta == 1 ? 0 : pi) : std::atan(-beta / std::sqrt(d)) + pi / 2;
    double ln = 0;
    if (!inverseImaginary(alpha, ln)) return fail();
    r.im = -signOf(v) * ln;
    return r;
}

// The caller chooses the branch, ±1. The imaginary part is ¼ ln(|w+i|² / |w−i|²), which fails at w
// = i (zero divisor) and at w = −i (ratio 0). For u = 1, v = 0: re = (π − π/4 − π/4) / 2 = π/4 and
// im = 0.
ComplexFunctionResult inverseTangentRule(double u, double v, int branch) {
    ComplexFunctionResult r;
    if (u == 0) {
        // On the imaginary axis the formula tends to s·π/2 beyond ±i and to 0 between.
        r.re = std::fabs(v) > 1 ? branch * pi / 2 : 0;
    } else {
        r.re = (branch * pi - std::atan((1 + v) / u) - std::atan((1 - v) / u)) / 2;
    }
    double ratio = 0, ln = 0;
    if (!divide(u * u + (1 + v) * (1 + v), u * u + (1 - v) * (1 - v), ratio) || !logOf(ratio, ln)) return fail();
    r.im = ln / 4;
    return r;
}

ComplexFunctionResult complexFunction(int index, double x, double y) {
    ComplexFunctionResult r;
    double den = 0;
    // Keys 0–3 work on the circular functions, 4–7 on their inverses, 8–11 on the hyperbolic
    // functions, 12–15 on their inverses and 16–23 on reciprocals. The tangent-like keys use the
    // half-angle quotient form, which fails when the denominator is exactly 0.
    switch (index) {
    case 0: r = sine(x, y); break;
    case 1: r = cosine(x, y); break;
    case 2:
        den = std::cos(2 * x) + std::cosh(2 * y);
        if (!divide(std::sin(2 * x), den, r.re) || !divide(std::sinh(2 * y), den, r.im)) return fail();
        break;
    case 3:
        den = std::cosh(2 * y) - std::cos(2 * x);
        if (!divide(std::sin(2 * x), den, r.re) || !divide(-std::sinh(2 * y), den, r.im)) return fail();
        break;
    case 4: r = inverseSineRule(x, y); break;
    case 5: r = inverseCosineRule(x, y); break;
    case 6: r = inverseTangentRule(x, y, x < 0 ? -1 : 1); break;
    case 7:
        r = inverseTangentRule(x, y, y < 0 && x > 0 ? -1 : 1);
        // Computed as π/2 minus the arctangent, with the branch flipped only where x > 0 and y <
        // 0.
        r = {pi / 2 - r.re, -r.im, r.ok};
        break;
    case 8: r = {std::sinh(x) * std::cos(y), std::cosh(x) * std::sin(y), true}; break;
    case 9: r = {std::cosh(x) * std::cos(y), std::sinh(x) * std::sin(y), true}; break;
    case 10:
        den = std::cosh(2 * x) + std::cos(2 * y);
        if (!divide(std::sinh(2 * x), den, r.re) || !divide(std::sin(2 * y), den, r.im)) return fail();
        break;
    case 11:
        den = std::cosh(2 * x) - std::cos(2 * y);
        if (!divide(std::sinh(2 * x), den, r.re) || !divide(-std::sin(2 * y), den, r.im)) return fail();
        break;
    // asinh z = −i·asin(iz), where iz = −y + ix; −i(a + ib) gives b − ia.
    case 12: r = swapped(inverseSineRule(-y, x), 1, -1); break;
    // Built as i·(a + ib) = −b + ia from the arccosine rule on z itself.
    case 13: r = swapped(inverseCosineRule(x, y), -1, 1); break;
    // Computed as −i·atan(iz), like key 12.
    case 14: r = swapped(inverseTangentRule(-y, x, 1), 1, -1); break;
    case 15: {
        double ratio = 0, ln = 0;
        // The real part is ¼ ln(|1+z|² / |1−z|²), which fails at z = 1 (zero divisor) and at z =
        // −1 (ratio 0).
        if (!divide((1 + x) * (1 + x) + y * y, (1 - x) * (1 - x) + y * y, ratio) || !logOf(ratio, ln)) return fail();
        r.re = ln / 4;
        // On the real axis: π/2 beyond ±1 and 0 between, the limits of the formula.
        const double R = y == 0 ? (std::fabs(x) < 1 ? 0 : pi / 2)
                                : (pi - std::atan((1 + x) / -y) - std::atan((1 - x) / -y)) / 2;
        r.im = pi / 2 - R;
        break;
    }
    case 16: r = reciprocal(cosine(x, y)); break;
    case 17: r = reciprocal(sine(x, y)); break;
    case 18: {
        // 1/z goes to the arccosine rule, and z = 0 fails inside reciprocal.
        const ComplexFunctionResult w = reciprocal({x, y, true});
        r = w.ok ? inverseCosineRule(w.re, w.im) : w;
        break;
    }
    case 19: {
        const ComplexFunctionResult w = reciprocal({x, y, true});
        r = w.ok ? inverseSineRule(w.re, w.im) : w;
        break;
    }
    // −y + ix is i·z, and cos(iz) = cosh z.
    case 20: r = reciprocal(cosine(-y, x)); break;
    case 21: {
        const ComplexFunctionResult w = reciprocal(sine(-y, x));
        // Multiplying by i turns a + ib into −b + ia.
        r = {-w.im, w.re, w.ok};
        break;
    }
    case 22: {
        const ComplexFunctionResult w = reciprocal({x, y, true});
        r = w.ok ? swapped(inverseCosineRule(w.re, w.im), -1, 1) : w;
        break;
    }
    case 23: {
        const ComplexFunctionResult w = reciprocal({-y, x, true});
        r = w.ok ? swapped(inverseSineRule(w.re, w.im), -1, 1) : w;
        break;
    }
    default: return fail();
    }
    // This catches infinities and NaN from sinh, cosh and exp in the cases that have no division
    // check.
    if (!r.ok || !std::isfinite(r.re) || !std::isfinite(r.im)) return fail();
    return r;
}

}  // namespace nubo
