/*
 * Checks both directions of the number-list text: formatNumberRows writes each row's values in the
 * plain form without a leading space, tab-separated and ending every row with CR LF, and
 * parseNumberList reads a list back and reports a status.
 */
#include "matrices/number_list.h"

#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

TEST(NumberList, RowsAreTabSeparatedWithCrLf) {
    EXPECT_EQ(formatNumberRows({{1, 0, -2.5}, {1.0 / 3, 1e20, 0.5}}),
              "1\t0\t-2.5\r\n.333333333333333\t1E+20\t.5\r\n");
    // No rows give an empty text, not a lone line break.
    EXPECT_EQ(formatNumberRows({}), "");
}

// Tabs, spaces, semicolons and line breaks all separate values, and a comma is read as a decimal
// point, so "1,5" is 1.5 and "1,5,5" is not a number.
TEST(NumberList, ParsesSeparatorsAndRefusesOthers) {
    struct Row {
        const char* text;
        NumberListStatus status;
        std::vector<double> values;
    };
    const std::vector<Row> rows = {
        {"1\t2\t3\r\n", NumberListStatus::Ok, {1, 2, 3}},
        {"1,5; -2 ;3e2\n4", NumberListStatus::Ok, {1.5, -2, 300, 4}},
        {"  .5\t-.25  ", NumberListStatus::Ok, {0.5, -0.25}},
        {"", NumberListStatus::Ok, {}},
        {"1\tabc", NumberListStatus::NotANumber, {}},
        {"12x", NumberListStatus::NotANumber, {}},
        {"-", NumberListStatus::NotANumber, {}},
        {"1,5,5", NumberListStatus::NotANumber, {}},
        {"1e", NumberListStatus::NotANumber, {}},
        {"1e999", NumberListStatus::OutOfRange, {}},
        {"1 1.7976931348623157e308", NumberListStatus::OutOfRange, {}},
    };
    // A failing text yields an empty value list, not the numbers read before the bad token, as the
    // "1\tabc" row shows.
    for (const Row& row : rows) {
        const NumberList got = parseNumberList(row.text);
        EXPECT_EQ(got.status, row.status) << row.text;
        EXPECT_EQ(got.values, row.values) << row.text;
    }
}

}  // namespace
}  // namespace nubo
