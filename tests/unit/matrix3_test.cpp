#include "matrices/matrix3.h"

#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

const Matrix3 sample{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};

TEST(Matrix3, DeterminantsBySarrus) {
    struct Row {
        Matrix3 m;
        double determinant;
    };
    const std::vector<Row> rows = {
        {identityMatrix(), 1},
        {sample, -3},
        {{{{1, 2, 3}, {1, 2, 3}, {7, 8, 10}}}, 0},        // two equal rows: exactly 0
        {{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, 0},
        {{{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}}, 24},
        {{{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}, -1},
    };
    for (const Row& row : rows) EXPECT_EQ(sarrusDeterminant(row.m), row.determinant);
}

TEST(Matrix3, InverseByCofactorsAndProducts) {
    EXPECT_EQ(cofactorInverse(identityMatrix(), 1), identityMatrix());
    EXPECT_EQ(multiplyMatrices(sample, identityMatrix()), sample);
    EXPECT_EQ(multiplyMatrices(identityMatrix(), sample), sample);
    const Matrix3 inverse = cofactorInverse(sample, sarrusDeterminant(sample));
    const Matrix3 product = multiplyMatrices(sample, inverse);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(product[r][c], r == c ? 1 : 0, 1e-14) << r << c;
    EXPECT_EQ(inverse[0][0], -2.0 / 3);
    EXPECT_EQ(scaleMatrix(sample, 2)[2][2], 20);
    EXPECT_EQ(subtractMatrices(sample, sample), Matrix3{});
    EXPECT_EQ(addMatrices(sample, sample), scaleMatrix(sample, 2));
    EXPECT_FALSE(isFinite(scaleMatrix(sample, 1e308)));
}

TEST(Matrix3, CramerSolvesOrReportsSingular) {
    LinearSystem s;
    s.a = {1, 1, 0};
    s.b = {1, -1, 0};
    s.c = {1, 0, 2};
    s.d = {6, 0, 6};
    SystemSolution solution = solveByCramer(s);
    EXPECT_FALSE(solution.singular);
    EXPECT_EQ(solution.determinant, -4);
    EXPECT_EQ(solution.xyz, (Column3{1.5, 1.5, 3}));

    s.a = {1, 2, 0};  // second equation twice the first
    s.b = {1, 2, 1};
    s.c = {1, 2, 1};
    solution = solveByCramer(s);
    EXPECT_TRUE(solution.singular);
    EXPECT_EQ(solution.determinant, 0);
}

}  // namespace
}  // namespace nubo
