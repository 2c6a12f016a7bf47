/*
 * Pins down three text rules for numbers. formatNumber applies a pattern of up to three
 * ';'-separated sections (positive, negative, zero) with digit places, grouping and scaling
 * commas, percent, quoted or escaped text and E notation, written with the given separators.
 * numberToText gives the plain form: 15 significant digits after a sign column. textToNumber reads
 * the leading number of a text, including &H and &O forms. Most tests are value tables run through
 * one checker, and a seeded round trip ties numberToText to textToNumber.
 */
#include "core/numfmt.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One table row: the value, the pattern applied to it and the exact text formatNumber must return.
struct FormatCase {
    double value;
    const char* pattern;
    std::string expected;
};

// Every row uses the same separators; on failure the value is printed in full precision so that
// cases just below a half can be told apart.
void checkFormats(const std::vector<FormatCase>& rows, const NumberSeparators& sep) {
    for (const FormatCase& row : rows) {
        EXPECT_EQ(formatNumber(row.value, row.pattern, sep), row.expected)
            << "value " << testing::PrintToString(row.value) << ", pattern '" << row.pattern << "'";
    }
}

// Three-section pattern: positive, negative, then zero, each with two fixed decimal places.
constexpr const char* kMoney = "#,##0.00;-#,##0.00;#,##0.00";
// As kMoney but with a point and no fraction places, so the point is always shown.
constexpr const char* kPointOnly = "#,##0.;-#,##0.;#,##0.";
// Its zero section has E-00, which drops the sign of a non-negative exponent.
constexpr const char* kSci = "0.00E+00;-0.00E+00;0.00E-00";
// The negative section has one '#' fewer than the positive one, so -1/3 shows one digit fewer than
// 1/3.
constexpr const char* kLong = "#,##0.############;-#,##0.###########";

// Rounding is half away from zero and is applied to the 15-digit decimal form of the value. For
// example 1.005 is stored a little below 1.005, but its 15-digit form is 1.00500000000000, so two
// places give 1.01. Likewise -2.5 becomes -3.
TEST(FormatNumber, FixedPatternsRoundHalfAwayOnFifteenDigits) {
    checkFormats(
        {
            {1234.5, kMoney, "1,234.50"},
            {0, kMoney, "0.00"},
            {-1234.5, kMoney, "-1,234.50"},
            {0.011, kMoney, "0.01"},
            {1234567.891, kMoney, "1,234,567.89"},
            // Binary values just below the half: the 15-digit form decides.
            {0.125, "0.00", "0.13"},
            {1.005, "0.00", "1.01"},
            {2.675, "0.00", "2.68"},
            {0.00005, "0.0000", "0.0001"},
            {2.5, "0", "3"},
            {-2.5, "0", "-3"},
            {0.4, "0", "0"},
            // Carry ripples through the integer part and its grouping.
            {999.995, kMoney, "1,000.00"},
            {999999.5, "#,##0", "1,000,000"},
            // Values that round to zero keep the section of their sign.
            {-0.001, "0.00;-0.00", "-0.00"},
            {-0.001, "0.00", "-0.00"},
            {-0.4, "0", "-0"},
            {0.01, "0.0;-0.0;\"zero\"", "0.0"},
            {-0.01, "0.0;-0.0;\"zero\"", "-0.0"},
            // Huge values: 15 significant digits, then zeros.
            {9.99e17, kMoney, "999,000,000,000,000,000.00"},
            {1e20, "#,##0", "100,000,000,000,000,000,000"},
            {1e300, "0", "1" + std::string(300, '0')},
        },
        {});
}

// A trailing '.' with no places still prints the point. '#' fraction places drop trailing zeros,
// but a '0' after a '#' forces its place ("0.#0" gives 5.10). Integer '#' places print nothing for
// zero, so "#,###" turns 0 and 0.4 into an empty text.
TEST(FormatNumber, OptionalPlacesAndDecimalPoint) {
    checkFormats(
        {
            {2, kPointOnly, "2."},
            {1234, kPointOnly, "1,234."},
            {0, kPointOnly, "0."},
            {-1234, kPointOnly, "-1,234."},
            {1234.5, kPointOnly, "1,235."},
            {1234, "#,##0.", "1,234."},
            {5, "0.##", "5."},
            {5.1, "0.##", "5.1"},
            {5.125, "0.##", "5.13"},
            {5.1, "0.#0", "5.10"},
            {0, "#,###", ""},
            {0.4, "#,###", ""},
            {1234567.8, "#,###", "1,234,568"},
            {0, "###", ""},
            {0.5, "#.00", ".50"},
            {12.5, ".00", "12.50"},
            {1.5, kLong, "1.5"},
            {2, kLong, "2."},
            {-1.25, kLong, "-1.25"},
            {1234.000000000001, kLong, "1,234."},
            {0.1 + 0.2, kLong, "0.3"},
            {1.0 / 3, kLong, "0.333333333333"},
            {-1.0 / 3, kLong, "-0.33333333333"},
            {1234.5, "00000.0", "01234.5"},
        },
        {});
}

// An empty negative section falls back to the first section with a '-' in front, even before
// literals ("$#,##0" gives -$5). A zero section is chosen for an exact zero, -0.0 included.
// Sections past the third are ignored. An empty pattern gives the plain form with a leading zero
// and no sign column.
TEST(FormatNumber, SectionSelection) {
    checkFormats(
        {
            {5, "###;;-###", "5"},
            {123, "###;;-###", "123"},
            {-12, "###;;-###", "-12"},
            {0, "###;;-###", "-"},
            {3, "00;;-00", "03"},
            {-3, "00;;-00", "-03"},
            {0, "00;;-00", "-00"},
            {-0.0, "00;;-00", "-00"},
            {-1, "0.0;;\"zero\"", "-1.0"},
            {0, "0.0;;\"zero\"", "zero"},
            {-5, "0;", "-5"},
            {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
            {-5, "$#,##0", "-$5"},
            {-5, "0;-0;0;extra", "-5"},
            // No pattern at all: the plain form with a leading zero.
            {1234.5, "", "1234.5"},
            {0.5, "", "0.5"},
            {-0.25, "", "-0.25"},
            {1e20, "", "1E+20"},
            {0, "", "0"},
        },
        {});
}

// Text outside digit places is copied as it stands: quoted runs, including one left open to the
// end, and a character after a backslash, which neither splits sections nor counts as a digit
// place.
TEST(FormatNumber, LiteralsEscapesAndQuotes) {
    checkFormats(
        {
            {123456789, "000-00-0000", "123-45-6789"},
            {7, "\"Total: \"0", "Total: 7"},
            {7, "0\" a;b\"", "7 a;b"},  // ';' inside quotes does not split
            {12, "0\\;0", "1;2"},
            {5, "0\\0", "50"},
            {5, "0 kg", "5 kg"},
            {3, "0E5", "3E5"},  // E without a sign is plain text
            {-2, "(0)", "-(2)"},
            {7, "0\"unterminated", "7unterminated"},
        },
        {});
}

// '%' multiplies by 100 before rounding, so 0.005 becomes 0.5 and then 1%. Each comma right after
// the last integer place divides by 1000, so "0,," turns 2500000 into 2.5 and then 3. A comma
// before any digit place is plain text.
TEST(FormatNumber, PercentAndScalingCommas) {
    checkFormats(
        {
            {0.25, "0%", "25%"},
            {0.005, "0%", "1%"},
            {0.1234, "0.0%", "12.3%"},
            {-0.5, "0%", "-50%"},
            {1234567, "#,##0,", "1,235"},
            {1234567, "0,.0", "1234.6"},
            {2500000, "0,,", "3"},
            {1234567, "#,##0,\" k\"", "1,235 k"},
            {1.5, "0.0,", "1.5,"},  // after the point a comma is text
            {5, ",0", ",5"},
        },
        {});
}

// The mantissa gets as many integer digits as the pattern has integer places, and the exponent
// adjusts to match: "00.00E+00" writes 1234.5 as 12.35E+02. 'E+' always signs the exponent, while
// 'E-' signs only a negative one. Exponent '0' places pad, '#' places are optional and 'E+' with
// no places writes the bare exponent. Rounding can raise the exponent: 9.999 becomes 10.0, so the
// result is 1.00E+01. The e keeps its case, and percent scales before the exponent is taken.
TEST(FormatNumber, Scientific) {
    checkFormats(
        {
            {0.005, kSci, "5.00E-03"},
            {1e18, kSci, "1.00E+18"},
            {-0.004, kSci, "-4.00E-03"},
            {1.23e25, kSci, "1.23E+25"},
            {0, kSci, "0.00E00"},
            {1, kSci, "1.00E+00"},
            {-0.5, kSci, "-5.00E-01"},
            {1234.5, kSci, "1.23E+03"},
            {9.999, kSci, "1.00E+01"},
            {0.0009999, kSci, "1.00E-03"},
            {1.23e-125, "0.00E+00", "1.23E-125"},
            {0, "0.00E+00", "0.00E+00"},
            {1.7976931348623157e308, "0.00E+00", "1.80E+308"},
            {5e-324, "0.00E+00", "4.94E-324"},
            {1234.5, "0.00E+0#", "1.23E+3"},
            // Integer places: every place from the first '0' on shows a digit.
            {8, "0#", "08"},
            {8, "#0", "8"},
            {8, "0##", "008"},
            {0, "0#", "00"},
            {1e15, "0.00E+0#", "1.00E+15"},
            {0, "0.00E+0#", "0.00E+0"},
            {-1234.5, "0.00E-0#", "-1.23E3"},
            {0.0015, "0.00E-0#", "1.50E-3"},
            {0.00123, "0.0e-00", "1.2e-03"},
            {1.25e10, "0.0e+0", "1.3e+10"},
            {1234.5, "00.00E+00", "12.35E+02"},
            {1234.5, "0.00E+", "1.23E+3"},
            {0.25, "0.0E+00%", "2.5E+01%"},
        },
        {});
}

// The pattern always uses ',' for grouping and '.' for the point. The output uses the first
// separator for grouping and the second as the decimal point. An empty NumberSeparators gives
// comma and point in these tests. The empty pattern also takes the decimal separator.
TEST(FormatNumber, RegionalSeparators) {
    const NumberSeparators italian{".", ","};
    checkFormats(
        {
            {1234.5, kMoney, "1.234,50"},
            {-1234.5, kMoney, "-1.234,50"},
            {9.99e17, kMoney, "999.000.000.000.000.000,00"},
            {1234, kPointOnly, "1.234,"},
            {1234.5, kSci, "1,23E+03"},
            {0.5, "#.00", ",50"},
            {0.5, "", "0,5"},
        },
        italian);
    // Separators may be longer than one byte (a UTF-8 no-break space).
    checkFormats({{1234567.5, "#,##0.00", "1\xC2\xA0" "234\xC2\xA0" "567,50"}}, {"\xC2\xA0", ","});
    checkFormats({{1234567.5, "#,##0.00", "1'234'567.50"}}, {"'", "."});
}

// Infinities and NaN ignore the pattern and come out as inf, -inf and nan with no sign column,
// unlike numberToText.
TEST(FormatNumber, NonFiniteValues) {
    for (const char* pattern : {kMoney, kSci, "0", ""}) {
        EXPECT_EQ(formatNumber(kInf, pattern, {}), "inf") << pattern;
        EXPECT_EQ(formatNumber(-kInf, pattern, {}), "-inf") << pattern;
        EXPECT_EQ(formatNumber(std::nan(""), pattern, {}), "nan") << pattern;
    }
}

// A non-negative value, -0.0 included, gets a leading space where a negative one gets '-'. The
// leading zero before the point is dropped. After rounding to 15 digits, the plain notation is
// used for magnitudes from 1E-04 up to below 1E+15, and E notation with at least two exponent
// digits is used otherwise.
TEST(NumberToText, PlainForm) {
    const std::vector<std::pair<double, std::string>> rows = {
        {0, " 0"},
        {-0.0, " 0"},
        {100, " 100"},
        {1234.5, " 1234.5"},
        {-1234.5, "-1234.5"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {0.0001, " .0001"},
        {1.0 / 3, " .333333333333333"},
        {2.0 / 3, " .666666666666667"},
        {0.1 + 0.2, " .3"},
        {123456789.123456789, " 123456789.123457"},
        {999999999999999, " 999999999999999"},
        {99999999999999.99, " 100000000000000"},
        // Rounding to 15 digits first moves these into the other notation.
        {999999999999999.9, " 1E+15"},
        {0.00009999999999999999, " .0001"},
        {0.0000999999999999999, " 9.99999999999999E-05"},
        {1e15, " 1E+15"},
        {123456789012345678.0, " 1.23456789012346E+17"},
        {1.5e20, " 1.5E+20"},
        {-1.5e20, "-1.5E+20"},
        {0.00002, " 2E-05"},
        {-0.00002, "-2E-05"},
        {1e-100, " 1E-100"},
        {1e100, " 1E+100"},
        {1.7976931348623157e308, " 1.79769313486232E+308"},
        {5e-324, " 4.94065645841247E-324"},
        {kInf, " inf"},
        {-kInf, "-inf"},
        {std::nan(""), " nan"},
    };
    for (const auto& [value, expected] : rows) {
        EXPECT_EQ(numberToText(value), expected) << testing::PrintToString(value);
    }
}

// Blanks are skipped anywhere inside the number ("1 000" is 1000), D works as an exponent letter
// like E, and an exponent with no digits is ignored. A text with no number reads as 0. &H and &O
// values that fit in 16 bits are read as signed 16-bit, so &H8000 is -32768. Wider ones up to 32
// bits are read as signed 32-bit, so &H10000 is 65536 and &HFFFFFFFF is -1. A sign before & gives
// 0, and overflow gives a signed infinity.
TEST(TextToNumber, ReadsTheLeadingNumber) {
    const std::vector<std::pair<std::string, double>> rows = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"+7", 7},
        {" 1234.5", 1234.5},
        {".5", 0.5},
        {"-.25", -0.25},
        {"12abc", 12},
        {"3,75", 3},
        {"1.2.3", 1.2},
        {" 1 2 3", 123},
        {"1 000", 1000},
        {"\t-\r\n1 2.5", -12.5},
        {"1.5E3", 1500},
        {"1.5e-3", 0.0015},
        {"2D2", 200},
        {"2d+2", 200},
        {"1 e 2", 100},
        {"2e", 2},
        {"1e+", 1},
        {"1e+x", 1},
        {"1e5.5", 100000},
        {"0.1", 0.1},
        {"&H1F", 31},
        {"&h1f", 31},
        {"& H 1F", 31},
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&H1G", 1},
        {"&H", 0},
        {"&X1", 0},
        {"&O17", 15},
        {"&o177777", -1},
        {"&O8", 0},
        {"-&H1F", 0},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e99999999999999999999", kInf},
        {"1e-400", 0},
        {"-1e-99999999999999999999", 0},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"0e999999999999", 0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.8e308", kInf},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(textToNumber(text), expected) << "text '" << text << "'";
    }
    // A negative zero and a negative underflow both read as positive zero.
    EXPECT_FALSE(std::signbit(textToNumber("-0")));
    EXPECT_FALSE(std::signbit(textToNumber("-1e-400")));
}

// Conversion is correctly rounded however many digits the text has, including long runs of zeros
// and exponents that cancel them out.
TEST(TextToNumber, LongNumbersRoundCorrectly) {
    const std::vector<std::pair<std::string, double>> rows = {
        {std::string(1000, '0') + "1", 1},
        {"1" + std::string(1000, '0') + "e-1000", 1},
        {"0." + std::string(399, '0') + "1e400", 1},
        {"1" + std::string(300, '0'), 1e300},
        {"1" + std::string(400, '0'), kInf},
        {"-1" + std::string(400, '0'), -kInf},
        // 2^53 + 1 lies halfway: ties go to even, anything above goes up.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993." + std::string(1000, '0') + "1", 9007199254740994.0},
        {"9007199254740993" + std::string(1000, '0') + "1e-1001", 9007199254740994.0},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(textToNumber(text), expected) << "text of " << text.size() << " chars starting '" << text.substr(0, 20) << "'";
    }
}

// The plain text keeps 15 significant digits, so reading it back must give
// exactly the double nearest to the value's 15-digit decimal form.
TEST(TextToNumber, ReadsBackNumberToText) {
    // A fixed seed makes the 2000 values the same on every run. The exponent range reaches down
    // into subnormals, and odd iterations are negated to cover the '-' column.
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<int> exponentDist(-320, 300);
    std::uniform_real_distribution<double> mantissaDist(1.0, 10.0);
    for (int i = 0; i < 2000; ++i) {
        double value = mantissaDist(rng) * std::pow(10.0, exponentDist(rng));
        if (i % 2 == 1) value = -value;
        char buf[40];
        // Scientific form with 14 decimals is 15 significant digits, the same precision as
        // numberToText, so from_chars gives the nearest double to that decimal.
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
        double expected = 0;
        std::from_chars(buf, res.ptr, expected);
        const std::string text = numberToText(value);
        EXPECT_EQ(textToNumber(text), expected) << text;
    }
}

}  // namespace
}  // namespace nubo
