/*
 * Checks both conversions from double at the edges of int16_t, int, long long and unsigned.
 * toInteger cuts the fraction toward zero, so 32767.9 gives 32767 and -0.5 gives 0 for unsigned.
 * It gives nullopt for a value whose cut result falls outside the type, and for infinity or NaN.
 * clampToInteger instead pins such values to the type's limits and gives the fallback passed for
 * NaN.
 */
#include "core/checked_cast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace nubo;

TEST(CheckedCast, EdgesOfEachTargetType) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(toInteger<int16_t>(32767.9), int16_t{32767});
    EXPECT_EQ(toInteger<int16_t>(-32768.9), int16_t{-32768});
    EXPECT_EQ(toInteger<int16_t>(32768.0), std::nullopt);
    EXPECT_EQ(toInteger<int16_t>(-32769.0), std::nullopt);
    EXPECT_EQ(toInteger<int>(2147483647.5), 2147483647);
    EXPECT_EQ(toInteger<int>(2147483648.0), std::nullopt);
    EXPECT_EQ(toInteger<int>(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(toInteger<int>(-2147483649.0), std::nullopt);
    EXPECT_EQ(toInteger<int>(inf), std::nullopt);
    EXPECT_EQ(toInteger<int>(nan), std::nullopt);
    // 2^63 is exactly a double and one past the largest long long; 9223372036854774784 is the
    // largest double below it.
    EXPECT_EQ(toInteger<long long>(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(toInteger<long long>(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_EQ(toInteger<unsigned>(-0.5), 0u);
    EXPECT_EQ(toInteger<unsigned>(-1.0), std::nullopt);

    EXPECT_EQ(clampToInteger<int>(1e10), std::numeric_limits<int>::max());
    EXPECT_EQ(clampToInteger<int>(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(clampToInteger<int>(nan, 45), 45);
    EXPECT_EQ(clampToInteger<int>(-7.9), -7);
}
