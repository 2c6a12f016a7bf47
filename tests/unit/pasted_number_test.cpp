/*
 * Checks how pasted text becomes a number. readWholeNumber accepts the whole text only when it is
 * in the given regional form, and otherwise returns an empty result. pastedNumber first tries the
 * program's plain form, then that regional reading, then falls back to the leading number of the
 * text.
 */
#include "core/pasted_number.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace nubo {
namespace {

// NumberSeparators lists grouping then decimal, so Italian groups with '.' and uses ',' as the
// point.
const NumberSeparators italian{".", ","}, english{",", "."};

// After a first group of one to three digits, each group must have exactly three digits and must
// follow a digit. Ungrouped digits such as "1234,5" pass, while trailing text or a bare sign makes
// the whole text fail.
TEST(PastedNumber, RegionalGroupingMustBeWellFormed) {
    struct Case {
        const char* text;
        bool italianSettings;
        double value;  // NaN: not a whole number in that form
    } cases[] = {
        {"1.234,50", true, 1234.5},     {" -1.234.567,5\r\n", true, -1234567.5},
        {"3,75", true, 3.75},           {",5", true, 0.5},
        {"1234,5", true, 1234.5},       {"1,5E+3", true, 1500},
        {"1,234.5", false, 1234.5},     {"12.34.5", true, NAN},
        {"1.23,5", true, NAN},          {"1234.567,5", true, NAN},
        {".234", true, NAN},            {"3,75 kg", true, NAN},
        {"-", true, NAN},               {"1,5E", true, NAN},
    };
    for (const Case& c : cases) {
        const auto v = readWholeNumber(c.text, c.italianSettings ? italian : english);
        if (std::isnan(c.value)) {
            EXPECT_FALSE(v) << c.text;
        } else {
            ASSERT_TRUE(v) << c.text;
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(PastedNumber, PlainFormFirstThenRegionalThenLeadingNumber) {
    // " 1.234" matches the plain form, so the point is a decimal point even with Italian settings.
    EXPECT_DOUBLE_EQ(pastedNumber(" 1.234", italian), 1.234);  // what the copy key wrote
    EXPECT_DOUBLE_EQ(pastedNumber("1.234,5", italian), 1234.5);
    EXPECT_DOUBLE_EQ(pastedNumber("3,75", english), 3);         // not an English number: up to the comma
    EXPECT_DOUBLE_EQ(pastedNumber("1,234.5", english), 1234.5);
    EXPECT_DOUBLE_EQ(pastedNumber("12,5 kg", italian), 12);
    EXPECT_DOUBLE_EQ(pastedNumber("abc", italian), 0);
    // Overflow gives infinity rather than a failed reading.
    EXPECT_TRUE(std::isinf(pastedNumber("1,5E+400", italian)));
}

}  // namespace
}  // namespace nubo
