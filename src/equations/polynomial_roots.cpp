#include "equations/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/runtime_errors.h"
#include "equations/newton_solver.h"
#include "rpn/display_format.h"

namespace nubo {

namespace {

const double pi = 4 * std::atan(1.0);

// A failure in the middle of the computation, by its run-time number.
struct Fault {
    int number;
};

double divided(double a, double b) {
    if (b == 0) throw Fault{runtime::divisionByZero};
    const double q = a / b;
    if (!std::isfinite(q)) throw Fault{std::isnan(q) ? runtime::invalidCall : runtime::overflow};
    return q;
}

double rootOf(double v) {
    if (v < 0 || std::isnan(v)) throw Fault{runtime::invalidCall};
    return std::sqrt(v);
}

// A negative radicand inside Ferrari's formulas: only rounding puts one there,
// so the quartic is handed to the numeric solver.
struct NegativeRadicand {};

double radicandRoot(double v) {
    if (std::isnan(v)) throw Fault{runtime::invalidCall};
    if (v < 0) throw NegativeRadicand{};
    return std::sqrt(v);
}

// A difference of two terms that rounding alone could have made: treated as 0.
constexpr double roundingSpread = 16 * std::numeric_limits<double>::epsilon();
bool withinRounding(double difference, double term1, double term2) {
    return std::fabs(difference) <= roundingSpread * std::max(std::fabs(term1), std::fabs(term2));
}

double finiteOr(double v) {
    if (!std::isfinite(v)) throw Fault{std::isnan(v) ? runtime::invalidCall : runtime::overflow};
    return v;
}

// `doubleRoots`: a discriminant within rounding of 0 is 0, so that a double
// root does not split into a complex pair.
QuadraticRoots quadratic(double A, double B, double C, bool doubleRoots = false) {
    QuadraticRoots q;
    const double h = divided(B, 2 * A);
    const double cOverA = divided(C, A);
    double D = finiteOr(h * h - cOverA);
    if (doubleRoots && withinRounding(D, h * h, cOverA)) D = 0;
    if (D < 0) {
        q.imagMagnitude = std::sqrt(-D);
        q.first = {-h, q.imagMagnitude};
        q.second = {-h, -q.imagMagnitude};
        return q;
    }
    const double x1 = h == 0 ? rootOf(-cOverA) : -h - (h > 0 ? 1 : -1) * std::sqrt(D);
    q.first = {x1, 0};
    // With a first root of 0 the product of the roots cannot give the second: their sum does.
    q.second = {x1 == 0 ? finiteOr(-divided(B, A) - x1) : divided(cOverA, x1), 0};
    return q;
}

// d·x³ + c·x² + b·x + a = 0: x3 is the real root, x1 and x2 the quadratic's.
// `doubleRoots` as for the quadratic step, for both discriminants.
std::array<PolyRoot, 3> cubic(double a, double b, double c, double d, double& lastImag, bool doubleRoots = false) {
    const double p1 = divided(c, d), p2 = divided(b, d), p3 = divided(a, d);
    const double Q = finiteOr((3 * p2 - p1 * p1) / 9);
    const double R = finiteOr((9 * p1 * p2 - 27 * p3 - 2 * p1 * p1 * p1) / 54);
    double disc = finiteOr(Q * Q * Q + R * R);
    if (doubleRoots && withinRounding(disc, Q * Q * Q, R * R)) disc = 0;
    double y = 0;
    if (disc >= 0) {
        const double s = std::sqrt(disc);
        y = std::cbrt(R + s) + std::cbrt(R - s) - p1 / 3;
    } else {
        // Rounding may carry the ratio just past ±1.
        const double ratio = std::clamp(divided(R, std::sqrt(-Q * Q * Q)), -1.0, 1.0);
        const double theta = std::acos(ratio);
        y = 2 * std::sqrt(-Q) * std::cos(theta / 3) - p1 / 3;
    }
    finiteOr(y);
    const QuadraticRoots rest = quadratic(1, y + p1, finiteOr(y * (y + p1) + p2), doubleRoots);
    lastImag = rest.imagMagnitude;
    return {rest.first, rest.second, PolyRoot{y, 0}};
}

std::array<PolyRoot, 4> quartic(double a, double b, double c, double d, double e, double& lastImag) {
    const double p = divided(d, e), q = divided(c, e), r = divided(b, e), s = divided(a, e);
    // The resolvent cubic y³ - q·y² + (pr - 4s)·y + (s(4q - p²) - r²) = 0, its largest real root.
    // A double root of it must stay real: rounding would make it a complex pair
    // and leave a smaller real root that Ferrari's square roots cannot take.
    const std::array<PolyRoot, 3> resolvent =
        cubic(finiteOr(s * (4 * q - p * p) - r * r), finiteOr(p * r - 4 * s), -q, 1, lastImag, true);
    double Y = resolvent[2].re;
    for (const PolyRoot& root : resolvent)
        if (root.im == 0) Y = std::max(Y, root.re);
    const double g = Y / 2;
    const double kk = finiteOr(g * g - s);
    // k is 0 when g² and s agree to 10 digits: measured against their size, so
    // that small roots keep theirs.
    const double k = std::fabs(kk) < 1e-10 * std::max(g * g, std::fabs(s)) ? 0 : radicandRoot(kk);
    const double f = p / 2;
    double hh = finiteOr(f * f - q + Y);
    // With a double root of the resolvent, h² is 0 but for rounding, whose root would be seen.
    if (withinRounding(hh, std::max(f * f, std::fabs(q)), Y)) hh = 0;
    const double h = k == 0 ? radicandRoot(hh) : divided(f * g - r / 2, k);
    const QuadraticRoots upper = quadratic(1, finiteOr(f + h), finiteOr(g + k));
    const QuadraticRoots lower = quadratic(1, finiteOr(f - h), finiteOr(g - k));
    lastImag = lower.imagMagnitude;
    return {lower.first, lower.second, upper.first, upper.second};
}

// The quartic's roots by the numeric solver, each complex root followed by its conjugate.
std::array<PolyRoot, 4> numericQuartic(double a, double b, double c, double d, double e) {
    const NewtonOutcome o = solveNewton(Coefficients{a, b, c, d, e}, [] { return true; }, [](const NewtonRoot&) {});
    std::array<PolyRoot, 4> roots;
    std::size_t k = 0;
    for (const NewtonRoot& r : o.roots) {
        if (k < roots.size()) roots[k++] = {r.re, r.im};
        if (r.im != 0 && k < roots.size()) roots[k++] = {r.re, -r.im};
    }
    if (o.end != NewtonEnd::Finished || k != roots.size()) throw Fault{runtime::invalidCall};
    return roots;
}

}  // namespace

QuadraticRoots solveQuadratic(double A, double B, double C) {
    try {
        return quadratic(A, B, C);
    } catch (const Fault&) {
        return {};
    }
}

ClosedFormResult solveClosedForm(double a, double b, double c, double d, double e) {
    ClosedFormResult out;
    const double coefficients[5] = {a, b, c, d, e};
    int nonZero = 0;
    int degree = 0;
    for (int k = 0; k < 5; ++k) {
        if (coefficients[k] != 0) {
            ++nonZero;
            degree = k;
        }
    }
    if (nonZero < 2) return out;
    try {
        for (double v : coefficients) finiteOr(v);
        switch (degree) {
        case 1: out.roots[0] = {finiteOr(-divided(a, b)), 0}; break;
        case 2: {
            const QuadraticRoots q = quadratic(c, b, a);
            out.roots[0] = q.first;
            out.roots[1] = q.second;
            out.lastImagMagnitude = q.imagMagnitude;
            break;
        }
        case 3: {
            const auto r = cubic(a, b, c, d, out.lastImagMagnitude);
            std::copy(r.begin(), r.end(), out.roots.begin());
            break;
        }
        default:
            try {
                out.roots = quartic(a, b, c, d, e, out.lastImagMagnitude);
            } catch (const NegativeRadicand&) {
                out.roots = numericQuartic(a, b, c, d, e);
            }
            break;
        }
        for (int k = 0; k < degree; ++k) {
            finiteOr(out.roots[static_cast<std::size_t>(k)].re);
            finiteOr(out.roots[static_cast<std::size_t>(k)].im);
        }
    } catch (const Fault& f) {
        out.fault = f.number;
    }
    out.degree = degree;
    return out;
}

std::string formatRoot(double v, int decimals, bool scientific, const NumberSeparators& separators) {
    if (!std::isfinite(v)) return {};
    const int n = std::clamp(decimals, 0, 9);
    bool useScientific = scientific;
    if (!useScientific && v != 0) {
        const double q = std::floor(v / std::pow(10.0, 11 - n));
        useScientific = std::fabs(v) <= std::pow(10.0, -n) || q < -9999 || q > 9999;
    }
    return formatNumber(v, useScientific ? scientificPattern : fixedPattern(n), separators);
}

std::string formatEchoCoefficient(double magnitude, int decimals, bool scientific, const NumberSeparators& separators) {
    const int n = std::clamp(decimals, 0, 9);
    const bool fixed = !scientific && (magnitude == 0 || (magnitude > std::pow(10.0, -n) && magnitude < 10000));
    return formatNumber(magnitude, fixed ? "#,##0.00;-#,##0.00;#,##0.00" : scientificPattern, separators);
}

RootPolar rootPolarForm(const PolyRoot& root) {
    RootPolar p;
    const double re = root.re, im = root.im;
    if (re != 0 && im != 0) {
        p.modulus = (re < 0 ? -1 : 1) * std::hypot(re, im);
        p.angle = std::atan(im / re) * 180 / pi;
    } else if (re == 0) {
        p.modulus = std::fabs(im);
        p.angle = im > 0 ? 90 : im < 0 ? -90 : 0;
    } else {
        p.modulus = std::fabs(re);
        p.angle = re < 0 ? -180 : 0;
    }
    if (std::fabs(p.modulus) < 1e-10) p.modulus = 0;
    if (std::fabs(p.angle) < 1e-10) p.angle = 0;
    return p;
}

}  // namespace nubo
