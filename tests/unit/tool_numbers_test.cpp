/*
 * Table-driven checks of the number helpers used by the tool windows. formatComplexValue picks
 * fixed or scientific text, readFieldNumber turns field text into a number and tells empty or
 * unreadable text apart from values out of range, splitDegrees and joinDegrees convert angles, and
 * degreeFactor gives an angle factor. Each test loops over rows of input and expected result,
 * putting the input into any failure message.
 */
#include "complex/tool_numbers.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

TEST(ToolNumbers, DisplayFormatChoosesFixedOrScientific) {
    struct Row {
        double value;
        int decimals;
        bool scientific;
        std::string expected;
    };
    // Default separators group with "," and mark decimals with ".", as the rows show.
    const NumberSeparators en;
    const std::vector<Row> rows = {
        {7, 2, false, "7.00"},
        {0, 2, false, "0.00"},
        {0, 0, false, "0."},
        {-1234.5, 2, false, "-1,234.50"},
        {1234.5, 9, false, "1,234.500000000"},
        {4e-11, 2, false, "0.00"},              // below 1e-10: zero
        {-4e-11, 2, false, "0.00"},
        {0.01, 2, false, "1.00E-02"},           // |v| <= 10^-n
        {0.011, 2, false, "0.01"},
        {0.5, 0, false, "5.00E-01"},
        {999999999999.0, 2, false, "999,999,999,999.00"},  // floor(v/1e9) = 999
        {9999e9, 2, false, "9,999,000,000,000.00"},         // 9999: still fixed
        {1e13, 2, false, "1.00E+13"},                       // 10000: outside
        {-9999.5e9, 2, false, "-1.00E+13"},                 // floor gives -10000
        {1e12, 9, false, "1.00E+12"},                       // 10^(11-9) bound
        {7, 2, true, "7.00E+00"},
        {0, 2, true, "0.00E00"},
        {12, 12, false, "12.000000000"},                    // decimals clamped to 9
    };
    for (const Row& r : rows) {
        EXPECT_EQ(formatComplexValue(r.value, r.decimals, r.scientific, en), r.expected)
            << r.value << " with " << r.decimals << (r.scientific ? " sci" : "");
    }
    // Swapped separators change only the characters, not the digits chosen.
    EXPECT_EQ(formatComplexValue(1234.5, 2, false, NumberSeparators{".", ","}), "1.234,50");
    // Infinity and NaN give empty text, not a number.
    EXPECT_EQ(formatComplexValue(std::numeric_limits<double>::infinity(), 2, false, en), "");
    EXPECT_EQ(formatComplexValue(std::nan(""), 2, false, en), "");
}

// Text with no digits to read is Nothing and text too large is OutOfRange. Both give value 0, so
// only kind tells them apart.
TEST(ToolNumbers, FieldReadingTellsNothingFromOutOfRange) {
    struct Row {
        const char* text;
        FieldReadKind kind;
        double value;
    };
    // Reading stops at the first character that cannot continue the number. "1.234,5" turns its
    // comma into a point and stops at that second point, giving 1.234.
    const std::vector<Row> rows = {
        {"1,5", FieldReadKind::Number, 1.5},
        {"1,5,7", FieldReadKind::Number, 1.5},  // only the first comma is a point
        {"1.234,5", FieldReadKind::Number, 1.234},
        {" -2.5e3", FieldReadKind::Number, -2500},
        {"5x", FieldReadKind::Number, 5},
        {".5", FieldReadKind::Number, 0.5},
        {",5", FieldReadKind::Number, 0.5},
        {"- 3", FieldReadKind::Number, -3},
        {"&H10", FieldReadKind::Number, 16},
        {"0", FieldReadKind::Number, 0},
        {"1e-999", FieldReadKind::Number, 0},
        {"", FieldReadKind::Nothing, 0},
        {"   ", FieldReadKind::Nothing, 0},
        {"x", FieldReadKind::Nothing, 0},
        {"-", FieldReadKind::Nothing, 0},
        {".", FieldReadKind::Nothing, 0},
        {"e5", FieldReadKind::Nothing, 0},
        {"&Hz", FieldReadKind::Nothing, 0},
        {"1e999", FieldReadKind::OutOfRange, 0},
        {"-1e400", FieldReadKind::OutOfRange, 0},
        // The largest double is written 1.79769313486232E+308, beyond the range.
        {"1.7976931348623157e308", FieldReadKind::OutOfRange, 0},
        {"-1.7976931348623157e308", FieldReadKind::OutOfRange, 0},
        {"1.79769313486231e308", FieldReadKind::Number, 1.79769313486231e308},
    };
    for (const Row& r : rows) {
        const FieldRead got = readFieldNumber(r.text);
        EXPECT_EQ(got.kind, r.kind) << '"' << r.text << '"';
        EXPECT_EQ(got.value, r.value) << '"' << r.text << '"';
    }
}

// Angles are split into degrees, minutes and seconds and joined back.
TEST(ToolNumbers, DegreesMinutesSecondsRoundTrip) {
    struct Row {
        double angle;
        double d, m, s;
    };
    // A negative angle is floored: -12.5 gives -13 degrees plus 30 minutes, since -13 + 0.5 =
    // -12.5.
    const std::vector<Row> rows = {
        {joinDegrees(12, 30, 30), 12, 30, 30},
        {12.5083333333333, 12, 30, 30},  // the angle as a 15-digit text gives back
        {90, 90, 0, 0},
        {0, 0, 0, 0},
        {45.75, 45, 45, 0},
        {-12.5, -13, 30, 0},             // floor: a negative angle counts up from below
        {359.999722222222, 359, 59, 59},
    };
    for (const Row& r : rows) {
        const DegreesMinutesSeconds got = splitDegrees(r.angle);
        EXPECT_EQ(got.degrees, r.d) << r.angle;
        EXPECT_EQ(got.minutes, r.m) << r.angle;
        EXPECT_EQ(got.seconds, r.s) << r.angle;
    }
    // Without the nudge the same text loses a second.
    EXPECT_EQ(splitDegrees(12.5083333333333, 0, 0).seconds, 29);
    // 1 + 30/60 + 36/3600 = 1 + 0.5 + 0.01 = 1.51.
    EXPECT_DOUBLE_EQ(joinDegrees(1, 30, 36), 1.51);
}

TEST(ToolNumbers, DegreeFactor) {
    EXPECT_EQ(degreeFactor(true), 1.0);
    // false gives π/180 per degree; true gives 1.
    EXPECT_DOUBLE_EQ(degreeFactor(false) * 180, M_PI);
}

}  // namespace
}  // namespace nubo
