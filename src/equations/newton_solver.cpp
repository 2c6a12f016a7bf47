/*
 * Finds every root of a real polynomial of degree up to 16 one at a time: a Newton search in
 * complex arithmetic stops at a point where |P| is small beside the size of its terms, the root is
 * divided out (a real one by x − r, a complex one with its conjugate by their quadratic factor),
 * and the search goes on in the quotient. Steps are halved until |P| does not grow. A failed
 * search restarts from one of three fixed estimates, and the pump is asked before each step and
 * attempt.
 */
#include "equations/newton_solver.h"

#include <cmath>
#include <complex>

namespace nubo {

namespace {

using Complex = std::complex<double>;

bool finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// P(z), P'(z) and the size Σ|aᵢ|·|z|ⁱ by which rounding in P is measured.
struct Evaluation {
    Complex p, dp;
    double scale = 0;
};

// Horner's scheme from aₙ down; dp is updated before p so that it takes the old p, which makes it
// P'. For 1 + x² at z = i: p = 1; then dp = 1, p = i; then dp = 2i, p = 0, and scale = 2.
Evaluation evaluate(const Coefficients& a, int n, Complex z) {
    Evaluation e;
    e.p = a[static_cast<std::size_t>(n)];
    e.scale = std::fabs(a[static_cast<std::size_t>(n)]);
    const double r = std::abs(z);
    for (int i = n - 1; i >= 0; --i) {
        e.dp = e.dp * z + e.p;
        e.p = e.p * z + a[static_cast<std::size_t>(i)];
        e.scale = e.scale * r + std::fabs(a[static_cast<std::size_t>(i)]);
    }
    return e;
}

// Parts near 0 become exactly 0, so a real root found with a trace of imaginary part is divided
// out as real.
double cleaned(double v) { return std::fabs(v) < 1e-9 ? 0 : v; }

// P(x) / (x - r) by synthetic division from the top; the remainder is dropped.
Coefficients deflatedByRoot(const Coefficients& a, int n, double r) {
    // For x² − 3x + 2 and r = 1: q1 = 1, q0 = −3 + 1·1 = −2, giving x − 2; the remainder 2 +
    // 1·(−2) = 0.
    Coefficients q{};
    q[static_cast<std::size_t>(n - 1)] = a[static_cast<std::size_t>(n)];
    for (int k = n - 1; k >= 1; --k)
        q[static_cast<std::size_t>(k - 1)] = a[static_cast<std::size_t>(k)] + r * q[static_cast<std::size_t>(k)];
    return q;
}

// P(x) / (x² - 2u·x + u² + v²), the factor of the pair u ± iv.
Coefficients deflatedByPair(const Coefficients& a, int n, double u, double v) {
    // For x³ − 2x² + x − 2 and the pair ±i: p = 0, s = 1, b1 = a3 = 1, b0 = a2 = −2, giving x − 2.
    const double p = -2 * u, s = u * u + v * v;
    Coefficients b{};
    for (int k = n - 2; k >= 0; --k) {
        const double next = k + 1 <= n - 2 ? b[static_cast<std::size_t>(k + 1)] : 0;
        const double nextButOne = k + 2 <= n - 2 ? b[static_cast<std::size_t>(k + 2)] : 0;
        b[static_cast<std::size_t>(k)] = a[static_cast<std::size_t>(k + 2)] - p * next - s * nextButOne;
    }
    return b;
}

enum class SearchEnd { Root, Broken, Overflow, NotConverged };

}  // namespace

NewtonOutcome solveNewton(const Coefficients& coefficients, const std::function<bool()>& pump,
                          const std::function<void(const NewtonRoot&)>& onRoot, const NewtonLimits& limits) {
    NewtonOutcome out;
    Coefficients a = coefficients;
    // With all coefficients 0, n stays 0, the loop below never runs and the run ends Finished with
    // no roots.
    int n = 0;
    for (int i = maxPolynomialDegree; i >= 0; --i) {
        if (!pump()) {
            out.end = NewtonEnd::Broken;
            return out;
        }
        if (a[static_cast<std::size_t>(i)] != 0) {
            n = i;
            break;
        }
    }
    static const Complex restartEstimates[3] = {{1, 0.5}, {0.4, 0.6}, {0.5, 1}};
    // A non-real start: from a real point, real coefficients keep Newton's steps on the real axis,
    // away from complex roots.
    Complex z(1, 1);

    while (n > 0) {
        // One search: Newton steps from z until a root, a fault or a stop.
        SearchEnd end = SearchEnd::NotConverged;
        Complex before = z;  // the estimate before the root
        Complex root;
        for (int step = 0; step < limits.stepsPerRoot; ++step) {
            if (!pump()) {
                end = SearchEnd::Broken;
                break;
            }
            ++out.steps;
            const Evaluation at = evaluate(a, n, z);
            const double size = std::abs(at.p);
            Complex delta;
            if (at.dp == Complex(0, 0)) {
                delta = size / 10;  // no direction at a flat point: step along the real axis
            } else {
                delta = -at.p / at.dp;
            }
            if (!finite(at.p) || !finite(at.dp) || !finite(delta)) {
                end = SearchEnd::Overflow;
                break;
            }
            // A tiny step is lengthened to 2e-16 in its own direction.
            if (std::abs(delta) < 1e-16 && delta != Complex(0, 0)) delta *= 2e-16 / std::abs(delta);
            bool moved = false;
            while (true) {
                if (!pump()) {
                    end = SearchEnd::Broken;
                    break;
                }
                const Complex next = z + delta;
                const Evaluation there = evaluate(a, n, next);
                const double residual = std::abs(there.p);
                if (!finite(there.p) || !std::isfinite(residual)) {
                    end = SearchEnd::Overflow;
                    break;
                }
                // For a term size of 1e6, a residual up to 1e-7 is a root.
                if (residual <= limits.rootResidual * there.scale) {
                    before = z;
                    root = next;
                    end = SearchEnd::Root;
                    break;
                }
                if (delta == Complex(0, 0)) {
                    end = SearchEnd::NotConverged;
                    break;
                }
                if (residual > size) {
                    delta /= 2.0;
                    continue;
                }
                z = next;
                moved = true;
                break;
            }
            // A search that did not move ends here with its reason in end; running out of steps
            // leaves it NotConverged.
            if (!moved) break;
        }

        if (end == SearchEnd::Broken) {
            out.end = NewtonEnd::Broken;
            return out;
        }
        if (end != SearchEnd::Root) {
            // Restarts count over the whole run, not per root; the failure that passes the limit
            // decides between Overflow and NotConverged.
            if (out.restarts >= limits.faultsAllowed) {
                out.end = end == SearchEnd::Overflow ? NewtonEnd::Overflow : NewtonEnd::NotConverged;
                return out;
            }
            z = restartEstimates[out.restarts++];
            continue;
        }

        NewtonRoot found{cleaned(root.real()), cleaned(root.imag()), n};
        // The root of a real polynomial of degree 1 is real.
        if (n == 1) found.im = 0;
        out.roots.push_back(found);
        onRoot(found);
        a = found.im == 0 ? deflatedByRoot(a, n, found.re) : deflatedByPair(a, n, found.re, found.im);
        if (found.im == 0) {
            n -= 1;
            z = Complex(1, 1);
        } else {
            n -= 2;
            // After a complex pair the next search starts from the estimate before that root.
            z = before;
        }
    }
    return out;
}

}  // namespace nubo
