/*
 * Tests complexFunction, which takes a key index and the real and imaginary parts and gives ok
 * with re and im, against std::complex. The direct keys must match the library, and the inverse
 * keys must be undone by their direct function. Chosen values on the axes check the branches,
 * while poles, overflow and keys outside 0 to 23 must fail. The second half tests the arithmetic
 * keys on values held as modulus and angle in degrees. Each returns a RawResult with a fault, and
 * normaliseResult turns it into modulus, angle, real and imaginary parts.
 */
#include "complex/complex_math.h"

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

using C = std::complex<double>;
const double pi = std::acos(-1.0);

// Records a failure when the key says not ok, but still returns its parts so the caller's
// comparison runs.
C apply(int index, C z) {
    const ComplexFunctionResult r = complexFunction(index, z.real(), z.imag());
    EXPECT_TRUE(r.ok) << "key " << index << " of " << z;
    return {r.re, r.im};
}

// The tolerance grows with the expected modulus: 1e-9 times 1 + |want|.
void expectNear(C got, C want, const std::string& what) {
    EXPECT_NEAR(got.real(), want.real(), 1e-9 * (1 + std::abs(want))) << what;
    EXPECT_NEAR(got.imag(), want.imag(), 1e-9 * (1 + std::abs(want))) << what;
}

// Points off every branch cut, in all four quadrants.
const std::vector<C> points = {{0.3, 0.4}, {-0.7, 0.2}, {-1.5, -0.8}, {2.2, -1.1}, {0.1, 3.0}, {-2.5, 0.6}};

// Keys 0 to 3 are sin, cos, tan, cot; 8 to 11 their hyperbolic forms; 16 and 17 sec and csc; 20
// and 21 sech and csch.
TEST(ComplexFunctions, DirectKeysMatchTheStandardLibrary) {
    const std::vector<std::pair<int, std::function<C(C)>>> direct = {
        {0, [](C z) { return std::sin(z); }},          {1, [](C z) { return std::cos(z); }},
        {2, [](C z) { return std::tan(z); }},          {3, [](C z) { return 1.0 / std::tan(z); }},
        {8, [](C z) { return std::sinh(z); }},         {9, [](C z) { return std::cosh(z); }},
        {10, [](C z) { return std::tanh(z); }},        {11, [](C z) { return 1.0 / std::tanh(z); }},
        {16, [](C z) { return 1.0 / std::cos(z); }},   {17, [](C z) { return 1.0 / std::sin(z); }},
        {20, [](C z) { return 1.0 / std::cosh(z); }},  {21, [](C z) { return 1.0 / std::sinh(z); }},
    };
    for (const auto& [index, f] : direct)
        for (C z : points) expectNear(apply(index, z), f(z), "key " + std::to_string(index));
}

TEST(ComplexFunctions, InverseKeysAreInversesOfTheirFunctions) {
    // Each inverse key with the direct function that must take its result back to z.
    const std::vector<std::pair<int, std::function<C(C)>>> inverse = {
        {4, [](C w) { return std::sin(w); }},           {5, [](C w) { return std::cos(w); }},
        {6, [](C w) { return std::tan(w); }},           {7, [](C w) { return 1.0 / std::tan(w); }},
        {12, [](C w) { return std::sinh(w); }},         {13, [](C w) { return std::cosh(w); }},
        {14, [](C w) { return std::tanh(w); }},         {15, [](C w) { return 1.0 / std::tanh(w); }},
        {18, [](C w) { return 1.0 / std::cos(w); }},    {19, [](C w) { return 1.0 / std::sin(w); }},
        {22, [](C w) { return 1.0 / std::cosh(w); }},   {23, [](C w) { return 1.0 / std::sinh(w); }},
    };
    // Taking the result back to z holds whichever branch the key chose.
    for (const auto& [index, f] : inverse)
        for (C z : points) expectNear(f(apply(index, z)), z, "key " + std::to_string(index));
    // Off the cuts these branches are the principal ones (the inverse hyperbolic
    // tangent keeps its fixed branch factor and may differ from it by iπ).
    for (C z : points) {
        expectNear(apply(4, z), std::asin(z), "asin");
        expectNear(apply(5, z), std::acos(z), "acos");
        expectNear(apply(6, z), std::atan(z), "atan");
        expectNear(apply(12, z), std::asinh(z), "asinh");
    }
}

// Values on the axes, where the branch chosen matters. asin 2 is π/2 + i ln(2 + √3). l3 = ln 3 / 2
// is both atanh 0.5 and acoth 2, so atan 2i is π/2 + i l3 and acoth 0.5 is l3 + iπ/2.
TEST(ComplexFunctions, AxisCasesAndMendedBranches) {
    struct Row {
        int index;
        C z;
        C want;
    };
    const double l3 = std::log(3.0) / 2;
    const std::vector<Row> rows = {
        {0, {0, 0}, {0, 0}},
        {1, {0, 0}, {1, 0}},
        {4, {2, 0}, {pi / 2, std::log(2 + std::sqrt(3.0))}},
        {4, {-2, 0}, {-pi / 2, std::log(2 + std::sqrt(3.0))}},
        {5, {-2, 0}, {pi, -std::log(2 + std::sqrt(3.0))}},
        {5, {2, 0}, {0, -std::log(2 + std::sqrt(3.0))}},
        {5, {1, 0}, {0, 0}},
        // Rounding alone would put beta just past 1 here.
        {4, {3.4, 0}, {pi / 2, std::acosh(3.4)}},
        {18, {0.3, 0}, {0, -std::acosh(1 / 0.3)}},
        // On the imaginary axis beyond ±i: the limit s·π/2, a true inverse.
        {6, {0, 2}, {pi / 2, l3}},
        {6, {0, -2}, {pi / 2, -l3}},
        {6, {0, 0.5}, {0, std::atanh(0.5)}},
        {7, {0, 2}, {0, -l3}},
        {14, {2, 0}, {l3, -pi / 2}},
        // Inverse hyperbolic cotangent on the real axis, outside and inside ±1.
        {15, {2, 0}, {l3, 0}},
        {15, {0.5, 0}, {l3, pi / 2}},
        {16, {0, 0}, {1, 0}},
        {20, {0, 0}, {1, 0}},
    };
    for (const Row& r : rows) expectNear(apply(r.index, r.z), r.want, "key " + std::to_string(r.index));
    // The mended axis answers really are inverses.
    expectNear(std::tan(apply(6, {0, 2})), C(0, 2), "tan of atan 2i");
    expectNear(1.0 / std::tanh(apply(15, {0.5, 0})), C(0.5, 0), "coth of acoth 0.5");
    expectNear(std::sin(apply(4, {3.4, 0})), C(3.4, 0), "sin of asin 3.4");
    expectNear(1.0 / std::cos(apply(18, {0.3, 0})), C(0.3, 0), "sec of asec 0.3");
}

// halfPi is close enough to π/2 for tan to fail there as at a pole; sinh and cosh of 1000
// overflow; 24 and -1 lie outside the keys.
TEST(ComplexFunctions, PolesOverflowAndZeroDivisorsFail) {
    const double halfPi = 1.5707963267949;  // π/2 as a 15-digit text holds it
    const std::vector<std::pair<int, C>> failing = {
        {2, {halfPi, 0}}, {3, {0, 0}}, {11, {0, 0}}, {8, {1000, 0}}, {9, {1000, 0}},
        {6, {0, 1}}, {6, {0, -1}}, {14, {1, 0}}, {15, {1, 0}}, {15, {-1, 0}},
        {17, {0, 0}}, {18, {0, 0}}, {19, {0, 0}}, {21, {0, 0}}, {22, {0, 0}}, {23, {0, 0}},
        {16, {0, 800}},  // cos overflows before its reciprocal
        {24, {0, 0}}, {-1, {0, 0}},
    };
    for (const auto& [index, z] : failing)
        EXPECT_FALSE(complexFunction(index, z.real(), z.imag()).ok) << "key " << index << " of " << z;
}

// ---- Arithmetic keys ------------------------------------------------------------

ComplexParts normalised(const RawResult& r, double previousAngle = 0) {
    EXPECT_EQ(r.fault, ComplexFault::None);
    return normaliseResult(r, previousAngle, arithmeticTolerance);
}

// The angle, in degrees, gets the looser tolerance.
void expectParts(const ComplexParts& p, double modulus, double angle, double real, double imag, const char* what) {
    EXPECT_NEAR(p.modulus, modulus, 1e-12) << what;
    EXPECT_NEAR(p.angle, angle, 1e-9) << what;
    EXPECT_NEAR(p.real, real, 1e-12) << what;
    EXPECT_NEAR(p.imag, imag, 1e-12) << what;
}

TEST(ComplexArithmetic, KeysGiveTheirResultsInNormalForm) {
    // ComplexValue is modulus then angle in degrees, so i is 1 at 90.
    const ComplexValue three{3, 0}, four{4, 0}, i{1, 90};
    expectParts(normalised(complexAdd(three, four)), 7, 0, 7, 0, "3 + 4");
    // -4 typed in cartesian form completes to 4 at 180.
    const ComplexParts minusFour = completeCartesian(-4, 0);
    expectParts(minusFour, 4, 180, -4, 0, "-4 typed");
    expectParts(normalised(complexDivide({minusFour.modulus, minusFour.angle}, {2, 0})), 2, 180, -2, 0, "-4 / 2");
    expectParts(normalised(complexMultiply({2, 0}, {2, 180})), 4, 180, -4, 0, "2 x -2");
    expectParts(normalised(complexReciprocal(i)), 1, -90, 0, -1, "1/i");
    expectParts(normalised(complexSquareRoot({1, 180})), 1, 90, 0, 1, "sqrt -1");
    // -1 - i typed: modulus -√2 at 45, made positive √2 at 225.
    const ComplexParts z = completeCartesian(-1, -1);
    EXPECT_NEAR(z.modulus, -std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(z.angle, 45, 1e-12);
    // √2 at 225 has the root 2^(1/4) at 112.5.
    const ComplexParts root = normalised(complexSquareRoot({z.modulus, z.angle}));
    EXPECT_NEAR(root.angle, 112.5, 1e-9);
    EXPECT_NEAR(root.modulus, std::pow(2.0, 0.25), 1e-12);
    // 1∠30 minus itself: modulus 0, the angle of X kept.
    expectParts(normalised(complexSubtract({1, 30}, {1, 30}), 30), 0, 30, 0, 0, "1∠30 - 1∠30");
    // (1∠200)² is 1∠400, left as it is.
    expectParts(normalised(complexSquare({1, 200})), 1, 400, std::cos(400 * pi / 180), std::sin(400 * pi / 180),
                "angles are not reduced");
    // ln(-1) = iπ, which is modulus π at 90.
    expectParts(normalised(complexLn({1, 180})), pi, 90, 0, pi, "ln -1");
    expectParts(normalised(complexLog10({100, 0})), 2, 0, 2, 0, "log 100");
    // complexExp takes the real and imaginary parts of the exponent: e^(0 + iπ) = -1, modulus 1 at
    // 180.
    expectParts(normalised(complexExp(0, pi)), 1, 180, -1, 0, "e^iπ");
    // i^i = e^(-π/2).
    expectParts(normalised(complexPower(i, i)), std::exp(-pi / 2), 0, std::exp(-pi / 2), 0, "i^i");
    expectParts(normalised(complexPower({2, 0}, {10, 0})), 1024, 0, 1024, 0, "2^10");
}

// Zero as divisor, as argument of a logarithm or as a power's base is refused, even for 0^1.
TEST(ComplexArithmetic, RefusalsAndOverflow) {
    const ComplexValue zero{0, 0}, one{1, 0};
    EXPECT_EQ(complexDivide(one, zero).fault, ComplexFault::ZeroDivisor);
    EXPECT_EQ(complexReciprocal(zero).fault, ComplexFault::ZeroDivisor);
    EXPECT_EQ(complexLn(zero).fault, ComplexFault::ZeroLogarithm);
    EXPECT_EQ(complexLog10(zero).fault, ComplexFault::ZeroLogarithm);
    EXPECT_EQ(complexPower(zero, one).fault, ComplexFault::ZeroBase);
    EXPECT_EQ(complexExp(1000, 0).fault, ComplexFault::Overflow);
    EXPECT_EQ(complexPower({10, 0}, {400, 0}).fault, ComplexFault::Overflow);
    EXPECT_EQ(complexSquare({1e200, 0}).fault, ComplexFault::Overflow);
    EXPECT_EQ(complexMultiply({1e200, 0}, {1e200, 0}).fault, ComplexFault::Overflow);
    // 0.5^-2000 is 2^2000, past the largest double.
    EXPECT_EQ(complexPower({0.5, 0}, {-2000, 0}).fault, ComplexFault::Overflow);
}

}  // namespace
}  // namespace nubo
