/*
 * Tests the vector and quaternion helpers against values worked out by hand. Spherical triples are
 * read as length, azimuth and polar angle, where the polar angle is measured from the +z axis.
 * Each spherical row is checked one way, either exactly or within 1e-12, and then converted back
 * to Cartesian. Other tests check that large and tiny lengths and inverses avoid overflowing their
 * squares, and cover cross and dot products, sums, and Hamilton products.
 */
#include "vectors/vector_math.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

// Checks each of the three components separately, so a failure names the component and the row
// label.
void expectNear(const Vector3& got, const Vector3& want, double tolerance, const std::string& what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " component " << i;
}

TEST(VectorMath, SphericalFormOfAxesAndOctants) {
    struct Row {
        Vector3 cartesian;
        bool radians;
        // Exact rows are compared with EXPECT_EQ, so they assume the code snaps axis cases to
        // exact values rather than leaving rounding error.
        Vector3 spherical;  // exact where the axis rules apply
        bool exact;
    };
    // Builds pi from atan(1) so radian rows such as {5, pi/2, pi/2} are expressed in the same
    // arithmetic.
    const double pi = 4 * std::atan(1.0);
    const std::vector<Row> rows = {
        {{0, 5, 0}, false, {5, 90, 90}, true},
        {{0, 0, -5}, false, {5, 0, 180}, true},
        {{0, 0, 5}, false, {5, 0, 0}, true},
        {{0, -2, 0}, false, {2, 270, 90}, true},
        {{-3, 0, 0}, false, {3, 180, 90}, true},
        {{0, 0, 0}, false, {0, 0, 0}, true},
        {{3, 0, 1e-13}, false, {3, 0, 90}, true},  // a z below 1e-12 is a quarter turn
        {{0, 5, 0}, true, {5, pi / 2, pi / 2}, true},
        {{0, 0, -5}, true, {5, 0, pi}, true},
        {{1, 1, 0}, false, {std::sqrt(2.0), 45, 90}, false},
        {{1, -1, std::sqrt(2.0)}, false, {2, 315, 45}, false},
        {{-1, -1, -std::sqrt(2.0)}, true, {2, 5 * pi / 4, 3 * pi / 4}, false},
    };
    // The zero vector skips the reverse check; every other row must come back within 1e-12. For
    // example, the z of 1e-13 returns as nearly 0, which is still inside that tolerance.
    for (const Row& row : rows) {
        const Vector3 got = toSpherical(row.cartesian, angleUnitFor(row.radians));
        const std::string what = std::to_string(row.cartesian[0]) + "," + std::to_string(row.cartesian[1]) + "," +
                                 std::to_string(row.cartesian[2]);
        if (row.exact) EXPECT_EQ(got, row.spherical) << what;
        else expectNear(got, row.spherical, 1e-12, what);
        // And back.
        if (!isZero(row.cartesian)) expectNear(toCartesian(got, angleUnitFor(row.radians)), row.cartesian, 1e-12, what);
    }
}

TEST(VectorMath, LengthOfLargeVectorsDoesNotOverflowItsSquares) {
    const Vector3 s = toSpherical({3e200, 4e200, 0}, angleUnitFor(false));
    EXPECT_DOUBLE_EQ(s[0], 5e200);
    // The azimuth expected here is atan2(4, 3) in degrees, about 53.13.
    EXPECT_DOUBLE_EQ(s[1], atan2(4.0, 3.0) * 180 / (4 * std::atan(1.0)));
    const Vector3 tiny = toSpherical({3e-200, 0, 4e-200}, angleUnitFor(false));
    EXPECT_DOUBLE_EQ(tiny[0], 5e-200);
    // Beyond the range: the caller sees an infinite length and refuses it.
    const double big = std::numeric_limits<double>::max();
    // The true length is sqrt(2) times the largest double, so no finite result exists and infinity
    // is expected.
    EXPECT_FALSE(std::isfinite(toSpherical({big, big, 0}, angleUnitFor(false))[0]));
}

TEST(VectorMath, ProductsAndSums) {
    EXPECT_EQ(crossProduct({0, 1, 0}, {1, 0, 0}), (Vector3{0, 0, -1}));  // entry x level 0
    EXPECT_EQ(crossProduct({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
    // Worked example: (5*3-6*2, 6*1-4*3, 4*2-5*1) = (3, -6, 3).
    EXPECT_EQ(crossProduct({4, 5, 6}, {1, 2, 3}), (Vector3{3, -6, 3}));
    EXPECT_EQ(dotProduct({1, 2, 3}, {4, 5, 6}), 32);
    EXPECT_EQ(subtractVectors({5, 7, 9}, {1, 2, 3}), (Vector3{4, 5, 6}));
    EXPECT_EQ(addVectors({5, 7, 9}, {1, 2, 3}), (Vector3{6, 9, 12}));
}

TEST(QuaternionMath, HamiltonProductsQuotientsAndInverses) {
    const Quaternion one{1, 0, 0, 0}, i{0, 1, 0, 0}, j{0, 0, 1, 0}, k{0, 0, 0, 1};
    struct Row {
        Quaternion e, l, product;
    };
    const std::vector<Row> rows = {
        {j, i, {0, 0, 0, -1}}, {i, j, k},          {j, k, i},           {k, j, {0, -1, 0, 0}},
        {i, i, {-1, 0, 0, 0}}, {one, k, k},        {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
    };
    // Components are ordered w, x, y, z. The rows show that order matters, since i*j = k but j*i =
    // -k.
    for (const Row& row : rows) EXPECT_EQ(multiplyQuaternions(row.e, row.l), row.product);

    EXPECT_EQ(divideQuaternions({1, 1, 0, 0}, {2, 0, 0, 0}), (Quaternion{0.5, 0.5, 0, 0}));
    const auto inverse = inverseQuaternion({1, 2, 3, 4});
    ASSERT_TRUE(inverse);
    // The inverse is the conjugate divided by the squared norm, and 1 + 4 + 9 + 16 = 30.
    EXPECT_EQ(*inverse, (Quaternion{1.0 / 30, -2.0 / 30, -3.0 / 30, -4.0 / 30}));
    // A zero quaternion has no inverse, so the result tests false, and dividing by zero does the
    // same.
    EXPECT_FALSE(inverseQuaternion({0, 0, 0, 0}));
    EXPECT_FALSE(divideQuaternions({1, 2, 3, 4}, {0, 0, 0, 0}));
    // q.q^-1 = 1 also where the squares would overflow.
    const Quaternion huge{3e200, 0, 4e200, 0};
    const auto hugeInverse = inverseQuaternion(huge);
    ASSERT_TRUE(hugeInverse);
    const Quaternion unit = multiplyQuaternions(huge, *hugeInverse);
    EXPECT_NEAR(unit[0], 1, 1e-15);
    EXPECT_NEAR(unit[2], 0, 1e-15);
    // The dot product here is 5 + 12 + 21 + 32 = 70.
    EXPECT_EQ(quaternionDot({1, 2, 3, 4}, {5, 6, 7, 8}), 70);
}

}  // namespace
}  // namespace nubo
