/*
 * Checks the polynomial solvers against known roots and against the residual of their answers.
 * solveClosedForm takes the coefficients a..e of a + bx + cx² + dx³ + ex⁴ and returns a degree, a
 * fault code and roots in a fixed order. solveNewton takes a Coefficients array, a callback asked
 * whether to go on and a callback told of each root found, and ends in one of the NewtonEnd
 * states. valueAt evaluates a polynomial at a root, coefficientsOf, solve and chebyshev16 build
 * the inputs, and the formatting tests fix how roots are printed and put in polar form.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "equations/newton_solver.h"
#include "equations/polynomial_roots.h"

namespace nubo {
namespace {

using C = std::complex<double>;

// The polynomial a0 + a1·x + ... at z.
C valueAt(const std::vector<double>& a, C z) {
    // Horner's scheme from the highest power down; a[0] is the constant term, and an empty vector
    // gives 0.
    C p = 0;
    for (std::size_t i = a.size(); i-- > 0;) p = p * z + a[i];
    return p;
}

TEST(ClosedForm, KnownRootsAndTheirOrder) {
    struct Row {
        double a, b, c, d, e;
        int degree;
        std::vector<C> roots;
    };
    // Coefficients run from the constant up to x⁴, and the roots must come back in exactly this
    // order, e.g. 2, 1, 3 for the first cubic.
    const std::vector<Row> rows = {
        {-6, 11, -6, 1, 0, 3, {{2, 0}, {1, 0}, {3, 0}}},  // x³ - 6x² + 11x - 6
        {1, 0, 1, 0, 0, 2, {{0, 1}, {0, -1}}},              // x² + 1
        {0, -1, 0, 1, 0, 3, {{-1, 0}, {0, 0}, {1, 0}}},     // x³ - x
        {-2, 0, 1, 0, 0, 2, {{1.4142135623730951, 0}, {-1.4142135623730951, 0}}},  // h = 0: √(-C/A) first
        {6, 3, 0, 0, 0, 1, {{-2, 0}}},
        {0, 3, 1, 0, 0, 2, {{-3, 0}, {0, 0}}},              // the second root from (C/A)/x1
        {0, 0, 1, 1, 0, 3, {{0, 0}, {0, 0}, {-1, 0}}},      // a first root of 0 inside the cubic
    };
    for (const Row& r : rows) {
        const ClosedFormResult got = solveClosedForm(r.a, r.b, r.c, r.d, r.e);
        // A wrong degree ends the test before roots that may not exist are compared.
        ASSERT_EQ(got.degree, r.degree) << r.a << " " << r.b << " " << r.c << " " << r.d;
        EXPECT_EQ(got.fault, 0);
        for (std::size_t k = 0; k < r.roots.size(); ++k) {
            EXPECT_NEAR(got.roots[k].re, r.roots[k].real(), 1e-12) << "root " << k + 1;
            EXPECT_NEAR(got.roots[k].im, r.roots[k].imag(), 1e-12) << "root " << k + 1;
        }
    }
}

TEST(ClosedForm, QuarticRootsSolveTheEquation) {
    // Only the residual is checked here, so root order and exact values do not matter; each vector
    // lists a..e, constant first.
    const std::vector<std::vector<double>> quartics = {
        {1, 2, 0, 0, 3},      // 3x⁴ + 2x + 1
        {24, -50, 35, -10, 1}, // (x-1)(x-2)(x-3)(x-4)
        {1, 0, 0, 0, 1},      // x⁴ + 1
        {4, 0, 5, 0, 1},      // (x² + 1)(x² + 4)
        {0, 0, 0, 1, 1},      // x³(x + 1), the mend's zero first root
    };
    for (const auto& q : quartics) {
        const ClosedFormResult got = solveClosedForm(q[0], q[1], q[2], q[3], q[4]);
        ASSERT_EQ(got.degree, 4);
        ASSERT_EQ(got.fault, 0) << q[0] << " " << q[1];
        for (const PolyRoot& r : got.roots)
            EXPECT_LT(std::abs(valueAt(q, {r.re, r.im})), 1e-9) << r.re << " " << r.im << " of " << q[0] << " " << q[1];
    }
}

// Double roots of the resolvent cubic and roots of the size of 0.001.
// References: mpmath.polyroots at 30 digits.
TEST(ClosedForm, QuarticsThatRoundingUsedToBreak) {
    struct Row {
        std::vector<double> a;  // a .. e
        std::vector<C> roots;   // in any order
    };
    const std::vector<Row> rows = {
        {{1, 0, 2, 0, 1}, {{0, 1}, {0, -1}, {0, 1}, {0, -1}}},
        {{4, 0, 4, 0, 1}, {{0, std::sqrt(2.0)}, {0, -std::sqrt(2.0)}, {0, std::sqrt(2.0)}, {0, -std::sqrt(2.0)}}},
        {{4, 8, 8, 4, 1}, {{-1, 1}, {-1, -1}, {-1, 1}, {-1, -1}}},
        {{4, -8, 8, -4, 1}, {{1, 1}, {1, -1}, {1, 1}, {1, -1}}},
        {{2.4e-11, -5e-8, 3.5e-5, -0.01, 1}, {{0.001, 0}, {0.002, 0}, {0.003, 0}, {0.004, 0}}},
    };
    for (const Row& r : rows) {
        const ClosedFormResult got = solveClosedForm(r.a[0], r.a[1], r.a[2], r.a[3], r.a[4]);
        ASSERT_EQ(got.fault, 0) << r.a[0];
        // Each found root must match a distinct expected root within a relative 1e-9; erasing the
        // match makes a double root be found twice, and for roots near 0.001 the bound is about
        // 1e-12 absolute.
        std::vector<C> left = r.roots;
        for (const PolyRoot& root : got.roots) {
            const auto near = std::find_if(left.begin(), left.end(), [&](C want) {
                return std::abs(C(root.re, root.im) - want) < 1e-9 * std::abs(want);
            });
            ASSERT_NE(near, left.end()) << root.re << " " << root.im << " of " << r.a[0];
            left.erase(near);
        }
    }
}

TEST(ClosedForm, TooFewCoefficientsAndFaults) {
    // A single non-zero coefficient, the constant or x⁴ alone, gives degree 0 and no roots.
    EXPECT_EQ(solveClosedForm(5, 0, 0, 0, 0).degree, 0);
    EXPECT_EQ(solveClosedForm(0, 0, 0, 0, 7).degree, 0);
    // e counts among the non-zero coefficients: 1 + x⁴ is solved.
    EXPECT_EQ(solveClosedForm(1, 0, 0, 0, 1).degree, 4);
    // Coefficients near the double range overflow inside the formulas.
    const ClosedFormResult huge = solveClosedForm(1e300, 0, 1e-300, 0, 0);
    EXPECT_EQ(huge.degree, 2);
    EXPECT_EQ(huge.fault, 6);
    EXPECT_EQ(solveClosedForm(1e308, 0, 0, 1e-308, 0).fault, 6);
}

TEST(RootTexts, FormatsAndPolarForms) {
    const NumberSeparators en;
    // formatRoot keeps the two requested decimals with thousands separators and turns to exponent
    // form for 0.001 and 1e13, or always when the third argument is true; formatEchoCoefficient
    // uses exponent form already for 12345.
    EXPECT_EQ(formatRoot(1.41421356, 2, false, en), "1.41");
    EXPECT_EQ(formatRoot(-1234.5, 2, false, en), "-1,234.50");
    EXPECT_EQ(formatRoot(0, 2, false, en), "0.00");
    EXPECT_EQ(formatRoot(0.001, 2, false, en), "1.00E-03");
    EXPECT_EQ(formatRoot(1e13, 2, false, en), "1.00E+13");
    EXPECT_EQ(formatRoot(2, 2, true, en), "2.00E+00");
    EXPECT_EQ(formatEchoCoefficient(11, 2, false, en), "11.00");
    EXPECT_EQ(formatEchoCoefficient(12345, 2, false, en), "1.23E+04");
    EXPECT_EQ(formatEchoCoefficient(0.001, 2, false, en), "1.00E-03");
    struct Row {
        PolyRoot root;
        double modulus, angle;
    };
    // Angles are in degrees, and the rows fix the sign rules: −1+i gets modulus −√2 at −45, −3
    // gets 3 at −180, and a part of 1e-11 counts as zero.
    const std::vector<Row> rows = {
        {{0, -1}, 1, -90}, {{0, 2}, 2, 90}, {{-3, 0}, 3, -180}, {{3, 0}, 3, 0},
        {{-1, 1}, -std::sqrt(2.0), -45}, {{1, 1}, std::sqrt(2.0), 45}, {{1e-11, 0}, 0, 0},
    };
    for (const Row& r : rows) {
        const RootPolar p = rootPolarForm(r.root);
        EXPECT_NEAR(p.modulus, r.modulus, 1e-12) << r.root.re << " " << r.root.im;
        EXPECT_NEAR(p.angle, r.angle, 1e-12) << r.root.re << " " << r.root.im;
    }
}

Coefficients coefficientsOf(const std::vector<double>& a) {
    Coefficients c{};
    // Copies into a zero-initialised array, so the powers beyond the vector stay zero.
    std::copy(a.begin(), a.end(), c.begin());
    return c;
}

NewtonOutcome solve(const std::vector<double>& a, const NewtonLimits& limits = {}) {
    // The go-on callback always answers true and found roots are dropped, so only the returned
    // outcome is examined.
    return solveNewton(coefficientsOf(a), [] { return true; }, [](const NewtonRoot&) {}, limits);
}

// The Chebyshev polynomial T16: large coefficients, 16 real roots cos((2k-1)π/32).
std::vector<double> chebyshev16() {
    std::vector<double> prev = {1}, cur = {0, 1};
    for (int n = 2; n <= 16; ++n) {
        std::vector<double> next(cur.size() + 1, 0);
        // T(n) = 2x·T(n−1) − T(n−2): doubling moves each coefficient up one power, and the x¹⁶
        // coefficient ends as 2¹⁵ = 32768.
        for (std::size_t i = 0; i < cur.size(); ++i) next[i + 1] += 2 * cur[i];
        for (std::size_t i = 0; i < prev.size(); ++i) next[i] -= prev[i];
        prev = cur;
        cur = next;
    }
    return cur;
}

TEST(Newton, FindsRootsInTheirOrder) {
    NewtonOutcome sq = solve({-2, 0, 1});
    ASSERT_EQ(sq.end, NewtonEnd::Finished);
    ASSERT_EQ(sq.roots.size(), 2u);
    EXPECT_NEAR(sq.roots[0].re, std::sqrt(2.0), 1e-12);  // found first, from 1 + i
    // degreeBefore is the degree left before the root was taken out, falling from 2 to 1.
    EXPECT_EQ(sq.roots[0].degreeBefore, 2);
    EXPECT_NEAR(sq.roots[1].re, -std::sqrt(2.0), 1e-12);
    EXPECT_EQ(sq.roots[1].degreeBefore, 1);

    NewtonOutcome pair = solve({1, 0, 1});
    ASSERT_EQ(pair.roots.size(), 1u);  // one root stands for the conjugate pair
    EXPECT_EQ(pair.roots[0].re, 0);
    EXPECT_NEAR(std::fabs(pair.roots[0].im), 1, 1e-12);
    EXPECT_EQ(pair.end, NewtonEnd::Finished);

    // (x - 1)(x - 2)...(x - 6) and a mixed degree 5 with a pair.
    const std::vector<std::vector<double>> polys = {{720, -1764, 1624, -735, 175, -21, 1}, {-2, 2, -1, 1, 0, 1}};
    for (const auto& p : polys) {
        const NewtonOutcome o = solve(p);
        ASSERT_EQ(o.end, NewtonEnd::Finished);
        int count = 0;
        for (const NewtonRoot& r : o.roots) {
            // A complex root stands for its conjugate too, so it counts twice and the total must
            // equal the degree.
            count += r.im == 0 ? 1 : 2;
            EXPECT_LT(std::abs(valueAt(p, {r.re, r.im})), 1e-7);
        }
        EXPECT_EQ(count, static_cast<int>(p.size()) - 1);
    }
}

TEST(Newton, LargeCoefficientsConvergeOnRounding) {
    const std::vector<double> t16 = chebyshev16();
    ASSERT_EQ(t16.back(), 32768);
    const NewtonOutcome o = solve(t16);
    ASSERT_EQ(o.end, NewtonEnd::Finished);
    ASSERT_EQ(o.roots.size(), 16u);
    std::vector<double> found;
    for (const NewtonRoot& r : o.roots) {
        EXPECT_EQ(r.im, 0);
        found.push_back(r.re);
    }
    std::sort(found.begin(), found.end());
    const double pi = std::acos(-1.0);
    // Sorted ascending, so the largest root, cos(π/32), sits at index 15.
    for (int k = 1; k <= 16; ++k) EXPECT_NEAR(found[static_cast<std::size_t>(16 - k)], std::cos((2 * k - 1) * pi / 32), 1e-6);
    // The total step count stays bounded even with coefficients up to 32768.
    EXPECT_LT(o.steps, 2000);
}

// The residual is measured against the size of the terms: scaling a polynomial
// moves none of its roots. References: mpmath.polyroots.
TEST(Newton, ScaledPolynomialsKeepTheirRoots) {
    struct Row {
        std::vector<double> a;
        std::vector<C> roots;  // one of each conjugate pair
    };
    const std::vector<Row> rows = {
        {{1e-20, 0, 1e-20}, {{0, 1}}},
        {{2e-10, -3e-10, 1e-10}, {{1, 0}, {2, 0}}},
        {{2e10, -3e10, 1e10}, {{1, 0}, {2, 0}}},
        {{-6e-30, 11e-30, -6e-30, 1e-30}, {{1, 0}, {2, 0}, {3, 0}}},
    };
    for (const Row& r : rows) {
        const NewtonOutcome o = solve(r.a);
        ASSERT_EQ(o.end, NewtonEnd::Finished) << r.a[0];
        ASSERT_EQ(o.roots.size(), r.roots.size()) << r.a[0];
        for (const C& want : r.roots) {
            const bool seen = std::any_of(o.roots.begin(), o.roots.end(), [&](const NewtonRoot& got) {
                // Either member of a pair may be reported, so the imaginary part is compared by
                // its absolute value, within 1e-12.
                return std::abs(C(got.re, std::fabs(got.im)) - want) < 1e-12;
            });
            EXPECT_TRUE(seen) << want << " of " << r.a[0];
        }
    }
}

TEST(Newton, BreakStopsAndFaultsEndTheRun) {
    int calls = 0;
    std::vector<NewtonRoot> told;
    const NewtonOutcome broken = solveNewton(
        coefficientsOf(chebyshev16()), [&calls] { return ++calls < 40; },
        [&told](const NewtonRoot& r) { told.push_back(r); });
    EXPECT_EQ(broken.end, NewtonEnd::Broken);
    EXPECT_EQ(told.size(), broken.roots.size());
    EXPECT_LT(broken.roots.size(), 16u);

    // Coefficients whose powers overflow from every estimate: four faults end the run.
    const NewtonOutcome overflow = solve({1e308, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-300});
    EXPECT_EQ(overflow.end, NewtonEnd::Overflow);
    EXPECT_EQ(overflow.restarts, 3);

    // A search that cannot converge within its bound ends as not converged.
    NewtonLimits tight;
    // Two steps per root cannot reach T16's roots, so the run ends as not converged after three
    // restarts.
    tight.stepsPerRoot = 2;
    const NewtonOutcome slow = solve(chebyshev16(), tight);
    EXPECT_EQ(slow.end, NewtonEnd::NotConverged);
    EXPECT_EQ(slow.restarts, 3);

    // A constant has no roots; an empty list still finishes.
    EXPECT_EQ(solve({5}).roots.size(), 0u);
    EXPECT_EQ(solve({}).end, NewtonEnd::Finished);
}

}  // namespace
}  // namespace nubo
