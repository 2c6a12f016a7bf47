/*
 * Checks the scientific-function layer through its free functions. applyFunction evaluates a
 * MathFunction at an argument under an angle factor, gammaFunction and factorial cover Gamma
 * directly, and functionNameAt recognizes function spellings inside an expression string. Every
 * call returns a FunctionResult: ok() is checked first, then either its value or its errorCode and
 * runtimeError. The factors come from angleFactorFor, so each case runs in degree or radian mode
 * just as a caller would set it. Table rows carry a label so that a failing row names itself in
 * the assertion output.
 */
#include "formula/functions.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

using F = MathFunction;

// Degree-mode factor; the constants test checks that 180 times it is pi, so it converts degrees to
// radians.
const double kDegrees = angleFactorFor(false);
// Radian-mode factor, checked below to be exactly 1, so radian arguments pass through unscaled.
const double kRadians = angleFactorFor(true);

// Puts every field of a result on one line for assertion messages, so a failing case shows the
// codes that came back along with the value.
std::string describe(const FunctionResult& r) {
    return "value " + testing::PrintToString(r.value) + ", error " + std::to_string(r.errorCode) +
           ", runtime " + std::to_string(r.runtimeError);
}

// One row of a value test: function, argument and factor in, expected value and tolerance out; a
// tolerance of 0 demands exact equality.
struct ValueCase {
    const char* label;
    F function;
    double x;
    double angleFactor;
    double expected;
    double tolerance;  // absolute
};

// The inverses answer in the angle unit as well: aSe1 gives 90 in degrees and pi/2 in radians, and
// aCo-1 gives 180 or pi.
TEST(FunctionsValues, CircularAndInverseFollowTheAngleUnit) {
    const std::vector<ValueCase> cases = {
        {"sen30 deg", F::Sen, 30, kDegrees, 0.5, 1e-15},
        {"cos60 deg", F::Cos, 60, kDegrees, 0.5, 1e-15},
        {"tan45 deg", F::Tan, 45, kDegrees, 1, 1e-15},
        {"cta45 deg", F::Cta, 45, kDegrees, 1, 1e-15},
        {"sec60 deg", F::Sec, 60, kDegrees, 2, 1e-14},
        {"csc30 deg", F::Csc, 30, kDegrees, 2, 1e-14},
        {"sen rad", F::Sen, 1, kRadians, std::sin(1.0), 0},
        {"aSe1 deg", F::ASe, 1, kDegrees, 90, 1e-12},
        {"aSe-1 deg", F::ASe, -1, kDegrees, -90, 1e-12},
        {"aSe0.5 deg", F::ASe, 0.5, kDegrees, 30, 1e-12},
        {"aCo-1 deg", F::ACo, -1, kDegrees, 180, 1e-12},
        {"aCo1 deg", F::ACo, 1, kDegrees, 0, 0},
        {"aCo0.5 deg", F::ACo, 0.5, kDegrees, 60, 1e-12},
        {"aSc-1 deg", F::ASc, -1, kDegrees, 180, 1e-12},
        {"aSc1 deg", F::ASc, 1, kDegrees, 0, 0},
        {"aSc2 deg", F::ASc, 2, kDegrees, 60, 1e-12},
        {"aCsc1 deg", F::ACsc, 1, kDegrees, 90, 1e-12},
        {"aCsc-1 deg", F::ACsc, -1, kDegrees, -90, 1e-12},
        {"aCsc2 deg", F::ACsc, 2, kDegrees, 30, 1e-12},
        {"aTa1 deg", F::ATa, 1, kDegrees, 45, 1e-12},
        {"aCt0 deg", F::ACt, 0, kDegrees, 90, 1e-12},
        {"aCt1 deg", F::ACt, 1, kDegrees, 45, 1e-12},
        {"aSe1 rad", F::ASe, 1, kRadians, 1.5707963267949, 1e-13},
        {"aCo-1 rad", F::ACo, -1, kRadians, 3.14159265358979, 1e-13},
        {"aCo0 rad", F::ACo, 0, kRadians, 1.5707963267949, 1e-13},
    };
    // ASSERT_TRUE ends the whole test at the first failing row, so the value of a failed result is
    // never compared.
    for (const auto& c : cases) {
        const FunctionResult r = applyFunction(c.function, c.x, c.angleFactor);
        ASSERT_TRUE(r.ok()) << c.label << ": " << describe(r);
        EXPECT_NEAR(r.value, c.expected, c.tolerance) << c.label;
    }
}

// The reciprocal inverses are checked against their identities: haCt2 is atanh(1/2), haSc0.5 is
// acosh(2) and haCs2 is asinh(1/2).
TEST(FunctionsValues, HyperbolicsAndTheirInverses) {
    const std::vector<ValueCase> cases = {
        // In degrees the argument is scaled like an angle: hSe90 is sinh(pi/2).
        {"hSe90 deg", F::HSe, 90, kDegrees, 2.30129890230729, 1e-13},
        {"hSe1 rad", F::HSe, 1, kRadians, std::sinh(1.0), 1e-15},
        {"hCo1 rad", F::HCo, 1, kRadians, std::cosh(1.0), 1e-15},
        {"hTa1 rad", F::HTa, 1, kRadians, std::tanh(1.0), 1e-15},
        {"hCt1 rad", F::HCt, 1, kRadians, 1 / std::tanh(1.0), 1e-14},
        {"hSc1 rad", F::HSc, 1, kRadians, 1 / std::cosh(1.0), 1e-15},
        {"hCs1 rad", F::HCs, 1, kRadians, 1 / std::sinh(1.0), 1e-15},
        {"hCs-1 rad", F::HCs, -1, kRadians, -1 / std::sinh(1.0), 1e-15},
        {"haS1 rad", F::HaS, 1, kRadians, std::asinh(1.0), 1e-15},
        {"haS0 rad", F::HaS, 0, kRadians, 0, 0},
        {"haC2 rad", F::HaC, 2, kRadians, std::acosh(2.0), 1e-15},
        {"haC1 rad", F::HaC, 1, kRadians, 0, 0},
        {"haT0.5 rad", F::HaT, 0.5, kRadians, std::atanh(0.5), 1e-15},
        {"haCt2 rad", F::HaCt, 2, kRadians, std::atanh(0.5), 1e-15},
        {"haSc0.5 rad", F::HaSc, 0.5, kRadians, std::acosh(2.0), 1e-15},
        {"haSc1 rad", F::HaSc, 1, kRadians, 0, 0},
        {"haCs2 rad", F::HaCs, 2, kRadians, std::asinh(0.5), 1e-15},
        {"haCs-2 rad", F::HaCs, -2, kRadians, -std::asinh(0.5), 1e-15},
        // The inverses return in the angle unit: haS of sinh(pi/2) is 90 degrees.
        {"haS deg", F::HaS, 2.30129890230729, kDegrees, 90, 1e-11},
        {"haT deg", F::HaT, 0.5, kDegrees, std::atanh(0.5) * 180 / 3.14159265358979, 1e-11},
    };
    for (const auto& c : cases) {
        const FunctionResult r = applyFunction(c.function, c.x, c.angleFactor);
        ASSERT_TRUE(r.ok()) << c.label << ": " << describe(r);
        EXPECT_NEAR(r.value, c.expected, c.tolerance) << c.label;
    }
}

// Functions with no angle meaning ignore the factor, as e^1 in degree mode shows. FRA and INT
// truncate toward zero, so -2.5 splits into -2 and -0.5 rather than flooring to -3.
TEST(FunctionsValues, RootLogarithmsAndParts) {
    const std::vector<ValueCase> cases = {
        {"e^1", F::Exp, 1, kDegrees, std::exp(1.0), 0},  // no angle factor
        {"e^-1000 underflows to 0", F::Exp, -1000, kRadians, 0, 0},
        {"sqrt0", F::Sqrt, 0, kRadians, 0, 0},
        {"sqrt2", F::Sqrt, 2, kRadians, std::sqrt(2.0), 0},
        {"Ln e", F::Ln, std::exp(2.0), kRadians, 2, 1e-15},
        {"Log1000", F::Log, 1000, kRadians, 3, 1e-15},
        {"FRA-2.5", F::Fra, -2.5, kRadians, -0.5, 0},
        {"FRA2.75", F::Fra, 2.75, kRadians, 0.75, 0},
        {"INT-2.5", F::Int, -2.5, kRadians, -2, 0},
        {"INT2.9", F::Int, 2.9, kRadians, 2, 0},
        {"ABS-3", F::Abs, -3, kRadians, 3, 0},
        {"Gamma via apply", F::Gamma, 5, kDegrees, 24, 0},
    };
    for (const auto& c : cases) {
        const FunctionResult r = applyFunction(c.function, c.x, c.angleFactor);
        ASSERT_TRUE(r.ok()) << c.label << ": " << describe(r);
        EXPECT_NEAR(r.value, c.expected, c.tolerance) << c.label;
    }
}

// A row for an expected failure; both codes are compared, and in every row here one of them is 0.
struct FailureCase {
    const char* label;
    F function;
    double x;
    double angleFactor;
    int errorCode;
    int runtimeError;
};

// Domain violations come back in errorCode and arithmetic faults in runtimeError. The boundary
// decides which: haT at exactly 1 is a division fault, while 2 and -0.5 are domain errors, and
// aSc0 faults while aSc0.5 is refused.
TEST(FunctionsErrors, DomainCodesAndFaults) {
    const std::vector<FailureCase> cases = {
        {"aSe1.5", F::ASe, 1.5, kDegrees, 14, 0},
        {"aSe-1.5", F::ASe, -1.5, kDegrees, 14, 0},
        {"aCo2", F::ACo, 2, kDegrees, 14, 0},
        {"aSc0.5", F::ASc, 0.5, kDegrees, 14, 0},
        {"aCsc0.5", F::ACsc, 0.5, kDegrees, 14, 0},
        {"aCsc-0.5", F::ACsc, -0.5, kDegrees, 14, 0},
        {"hCs0", F::HCs, 0, kRadians, 14, 0},
        {"haS-1", F::HaS, -1, kRadians, 14, 0},
        {"haC0.5", F::HaC, 0.5, kRadians, 14, 0},
        {"haC-2", F::HaC, -2, kRadians, 14, 0},
        {"haT-0.5", F::HaT, -0.5, kRadians, 14, 0},
        {"haT2", F::HaT, 2, kRadians, 14, 0},
        {"haCt0.5", F::HaCt, 0.5, kRadians, 14, 0},
        {"haCt-3", F::HaCt, -3, kRadians, 14, 0},
        {"haSc0", F::HaSc, 0, kRadians, 14, 0},
        {"haSc1.5", F::HaSc, 1.5, kRadians, 14, 0},
        {"haCs0", F::HaCs, 0, kRadians, 14, 0},
        {"sqrt-4", F::Sqrt, -4, kRadians, 15, 0},
        {"Ln0", F::Ln, 0, kRadians, 2, 0},
        {"Log-1", F::Log, -1, kRadians, 2, 0},
        {"Gamma0 via apply", F::Gamma, 0, kRadians, 21, 0},
        // Arithmetic faults: 11 division by zero, 6 overflow, 5 not a number.
        {"cta0", F::Cta, 0, kDegrees, 0, 11},
        {"csc0", F::Csc, 0, kDegrees, 0, 11},
        {"hCt0", F::HCt, 0, kRadians, 0, 11},
        {"haT1", F::HaT, 1, kRadians, 0, 11},
        {"haCt1", F::HaCt, 1, kRadians, 0, 11},
        {"aSc0", F::ASc, 0, kDegrees, 0, 11},
        {"aCsc0", F::ACsc, 0, kDegrees, 0, 11},
        {"e^1000", F::Exp, 1000, kRadians, 0, 6},
        {"hSe1000 rad", F::HSe, 1000, kRadians, 0, 6},
        {"hCo-1000 rad", F::HCo, -1000, kRadians, 0, 6},
        {"hSc1000 rad", F::HSc, 1000, kRadians, 0, 6},
        {"sen of infinity", F::Sen, HUGE_VAL, kRadians, 0, 5},
    };
    for (const auto& c : cases) {
        const FunctionResult r = applyFunction(c.function, c.x, c.angleFactor);
        // Both codes are compared even for a failed result, so the field meant to stay 0 must not
        // be set as well.
        EXPECT_FALSE(r.ok()) << c.label;
        EXPECT_EQ(r.errorCode, c.errorCode) << c.label << ": " << describe(r);
        EXPECT_EQ(r.runtimeError, c.runtimeError) << c.label << ": " << describe(r);
    }
}

TEST(FunctionsErrors, NegatedNameRatherThanNegativeArgument) {
    // haS accepts no negative argument; the evaluator writes -haS1 instead.
    EXPECT_EQ(applyFunction(F::HaS, -1, kRadians).errorCode, 14);
    const FunctionResult r = applyFunction(F::HaS, 1, kRadians);
    ASSERT_TRUE(r.ok()) << describe(r);
    // Only the sign matters here: haS1 succeeds and is positive.
    EXPECT_GT(r.value, 0);
}

// Row for a Gamma check; the tolerance is relative to the expected value, so results near 1e306
// and near 1 are held to the same number of digits.
struct GammaCase {
    const char* label;
    bool isFactorial;
    double x;
    double expected;
    double relativeTolerance;
};

// Gamma(n) is (n-1)!, so Gamma5 is 4! = 24, and factorial(x) is Gamma(x+1): 0.5! is Gamma(1.5) and
// -0.5! is Gamma(0.5), the square root of pi. Zero tolerance on 20! requires the double to hold
// that integer exactly.
TEST(FunctionsGamma, PolynomialApproximationAndExactIntegers) {
    const std::vector<GammaCase> cases = {
        // The polynomial's value, not the true Gamma(4.5) = 11.6317283965674.
        {"Gamma4.5", false, 4.5, 11.6317293214233, 1e-12},
        {"Gamma0.5", false, 0.5, 1.77245399183594, 1e-12},
        {"Gamma1", false, 1, 1, 0},
        {"Gamma2", false, 2, 1, 0},
        {"Gamma5", false, 5, 24, 0},
        // A product of 170 factors: exact integers no longer, so allow their rounding.
        {"Gamma171", false, 171, 7.257415615307994e306, 1e-13},
        {"5!", true, 5, 120, 0},
        {"0!", true, 0, 1, 0},
        {"0.5!", true, 0.5, 0.886226995917969, 1e-12},
        {"-0.5!", true, -0.5, 1.77245399183594, 1e-12},
        {"20!", true, 20, 2432902008176640000.0, 0},
    };
    for (const auto& c : cases) {
        const FunctionResult r = c.isFactorial ? factorial(c.x) : gammaFunction(c.x);
        ASSERT_TRUE(r.ok()) << c.label << ": " << describe(r);
        // The absolute bound is the relative tolerance times |expected|; rows with 0 must match
        // exactly.
        EXPECT_NEAR(r.value, c.expected, c.relativeTolerance * std::fabs(c.expected)) << c.label;
    }
}

// Non-positive integers and negative non-integers get separate codes; values too large, infinite,
// denormal or NaN become runtime faults. Each call is timed against 100 ms, so a huge argument
// such as 1e300 must be turned away quickly rather than evaluated at length.
TEST(FunctionsGamma, CodesAndOverflow) {
    // The angle factor is 0 and the function field only labels the row, because these arguments go
    // straight to gammaFunction.
    const std::vector<FailureCase> cases = {
        {"Gamma0", F::Gamma, 0, 0, 21, 0},
        {"Gamma-2", F::Gamma, -2, 0, 20, 0},
        {"Gamma-0.5", F::Gamma, -0.5, 0, 20, 0},
        {"Gamma172", F::Gamma, 172, 0, 0, 6},
        {"Gamma1e300", F::Gamma, 1e300, 0, 0, 6},
        {"Gamma inf", F::Gamma, HUGE_VAL, 0, 0, 6},
        {"Gamma of a denormal", F::Gamma, 1e-320, 0, 0, 6},
        {"Gamma NaN", F::Gamma, std::nan(""), 0, 0, 5},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const FunctionResult r = gammaFunction(c.x);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.errorCode, c.errorCode) << c.label << ": " << describe(r);
        EXPECT_EQ(r.runtimeError, c.runtimeError) << c.label << ": " << describe(r);
        EXPECT_LT(elapsed, std::chrono::milliseconds(100)) << c.label;
    }
    // factorial has codes of its own: -2 and -1.5 share one, and -1 gets another.
    const std::vector<std::pair<double, int>> factorialCodes = {{-2, 22}, {-1.5, 22}, {-1, 23}};
    for (const auto& [x, code] : factorialCodes) {
        const FunctionResult r = factorial(x);
        EXPECT_EQ(r.errorCode, code) << x << "!: " << describe(r);
    }
    // 171! is Gamma(172), which overflows just as Gamma172 does above.
    EXPECT_EQ(factorial(171).runtimeError, 6);
}

// piConstant follows the unit, giving 180 in degrees and pi in radians, so a fraction of it is the
// same turn in either mode.
TEST(FunctionsConstants, PiFollowsTheUnitAndE) {
    EXPECT_NEAR(piConstant(kDegrees), 180, 1e-12);
    EXPECT_NEAR(piConstant(kRadians), 3.14159265358979, 1e-14);
    EXPECT_DOUBLE_EQ(kRadians, 1.0);
    EXPECT_NEAR(kDegrees * 180, 3.14159265358979, 1e-14);
    EXPECT_NEAR(eConstant(), 2.71828182845905, 1e-14);
    // sen(pi/2) is 1 in either unit.
    for (double f : {kDegrees, kRadians}) {
        // piConstant(f)/2 is 90 in degrees and pi/2 in radians; each scales by f to pi/2, whose
        // sine is 1.
        EXPECT_NEAR(applyFunction(F::Sen, piConstant(f) / 2, f).value, 1, 1e-15) << f;
    }
}

// Each spelling is matched inside an expression, so matching starts at a nonzero position and must
// stop before the argument digit. The table must also cover the published list exactly, and each
// published entry must resolve to its own function.
TEST(FunctionsNames, EverySpellingMapsToItsFunction) {
    const std::vector<std::pair<std::vector<std::string>, F>> table = {
        {{"sen", "Sen", "sin", "Sin"}, F::Sen},
        {{"cos", "Cos"}, F::Cos},
        {{"tan", "Tan"}, F::Tan},
        {{"cta", "cTa"}, F::Cta},
        {{"sec", "Sec"}, F::Sec},
        {{"csc", "Csc"}, F::Csc},
        {{"ase", "aSe", "asi", "aSi"}, F::ASe},
        {{"aco", "aCo"}, F::ACo},
        {{"ata", "aTa"}, F::ATa},
        {{"act", "aCt"}, F::ACt},
        {{"asc", "aSc"}, F::ASc},
        {{"acsc", "aCsc"}, F::ACsc},
        {{"hse", "hSe", "hsi", "hSi"}, F::HSe},
        {{"hco", "hCo"}, F::HCo},
        {{"hta", "hTa"}, F::HTa},
        {{"hct", "hCt"}, F::HCt},
        {{"hsc", "hSc"}, F::HSc},
        {{"hcs", "hCs"}, F::HCs},
        {{"has", "haS"}, F::HaS},
        {{"hac", "haC"}, F::HaC},
        {{"hat", "haT"}, F::HaT},
        {{"hact", "haCt"}, F::HaCt},
        {{"hasc", "haSc"}, F::HaSc},
        {{"hacs", "haCs"}, F::HaCs},
        {{"e^"}, F::Exp},
        {{"/\xC2\xAF"}, F::Sqrt},
        {{"Ln", "ln", "LN"}, F::Ln},
        {{"Log", "log", "LOG"}, F::Log},
        {{"FRA", "fra", "Fra"}, F::Fra},
        {{"INT", "int", "Int"}, F::Int},
        {{"ABS", "abs", "Abs"}, F::Abs},
        {{"Gamma", "gamma", "GAMMA"}, F::Gamma},
    };
    // Counts the table's spellings to compare with the size of the published list.
    std::size_t listed = 0;
    for (const auto& [spellings, function] : table) {
        for (const auto& s : spellings) {
            ++listed;
            // Followed by an argument, as the evaluator meets it, and at an offset.
            const std::string text = "2+" + s + "1";
            const auto name = functionNameAt(text, 2);
            ASSERT_TRUE(name.has_value()) << s;
            EXPECT_EQ(name->function, function) << s;
            // length is in bytes, so a multi-byte spelling counts each of its bytes.
            EXPECT_EQ(name->length, s.size()) << s;
        }
    }
    // The published list holds exactly these spellings, no more.
    EXPECT_EQ(functionSpellings().size(), listed);
    // The bare spelling at position 0, with nothing after it, must resolve too.
    for (const auto& [spelling, function] : functionSpellings()) {
        const auto name = functionNameAt(spelling, 0);
        ASSERT_TRUE(name.has_value()) << spelling;
        EXPECT_EQ(name->function, function) << spelling;
    }
}

// Where one spelling is a prefix of another, the longer one is taken: haCt2 reads as haCt, haC2 as
// haC. A name must start exactly at pos, and a position at or past the end, including in an empty
// string, yields no name.
TEST(FunctionsNames, LongestSpellingWinsAndNonNamesAreRejected) {
    // An empty function means no name is expected, and then length is not checked.
    struct Row {
        const char* text;
        std::size_t pos;
        std::optional<F> function;
        std::size_t length;
    };
    const std::vector<Row> rows = {
        {"haCt2", 0, F::HaCt, 4},
        {"haC2", 0, F::HaC, 3},
        {"hact2", 0, F::HaCt, 4},
        {"hacs2", 0, F::HaCs, 4},
        {"hasc0.5", 0, F::HaSc, 4},
        {"has1", 0, F::HaS, 3},
        {"acsc2", 0, F::ACsc, 4},
        {"aco1", 0, F::ACo, 3},
        {"hsc1", 0, F::HSc, 3},
        {"hsi1", 0, F::HSe, 3},
        {"1+Gamma4", 2, F::Gamma, 5},
        // Case is exact: these are not spellings.
        {"SIN30", 0, std::nullopt, 0},
        {"lN2", 0, std::nullopt, 0},
        {"gAMMA2", 0, std::nullopt, 0},
        {"HaS1", 0, std::nullopt, 0},
        {"e2", 0, std::nullopt, 0},
        {"/2", 0, std::nullopt, 0},
        {"/\xC2", 0, std::nullopt, 0},  // a cut macron
        {"xsen", 0, std::nullopt, 0},
        {"sen", 3, std::nullopt, 0},
        {"sen", 10, std::nullopt, 0},
        {"", 0, std::nullopt, 0},
    };
    for (const auto& row : rows) {
        const auto name = functionNameAt(row.text, row.pos);
        if (!row.function) {
            EXPECT_FALSE(name.has_value()) << row.text << " at " << row.pos;
            continue;
        }
        ASSERT_TRUE(name.has_value()) << row.text;
        EXPECT_EQ(name->function, *row.function) << row.text;
        EXPECT_EQ(name->length, row.length) << row.text;
    }
}

}  // namespace
}  // namespace nubo
