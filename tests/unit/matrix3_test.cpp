/*
 * These tests check the 3×3 matrix helpers on small exact cases. They cover the Sarrus
 * determinant, the cofactor inverse with products, sums and scaling, Cramer's rule for three
 * equations, and a singularity test judged against the size of the Sarrus terms. inverseOf and
 * determinantOf are compared with the plain helpers to show where they agree and where they differ
 * on very large or very small entries.
 */
#include "matrices/matrix3.h"

#include <vector>

#include <gtest/gtest.h>

namespace nubo {
namespace {

// Its Sarrus determinant is 1·(50−48) − 2·(40−42) + 3·(32−35) = 2 + 4 − 9 = −3.
const Matrix3 sample{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};

TEST(Matrix3, DeterminantsBySarrus) {
    struct Row {
        Matrix3 m;
        double determinant;
    };
    // The rows are the identity (1), the sample (−3), two equal rows (0), rows 1..9 in steps of
    // one (0), the diagonal 2·3·4 = 24, and a swap of two identity rows (−1).
    const std::vector<Row> rows = {
        {identityMatrix(), 1},
        {sample, -3},
        {{{{1, 2, 3}, {1, 2, 3}, {7, 8, 10}}}, 0},        // two equal rows: exactly 0
        {{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, 0},
        {{{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}}, 24},
        {{{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}, -1},
    };
    // EXPECT_EQ is exact here because every term of these integer matrices is an exact double.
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
    // The cofactor of the corner is 5·10 − 6·8 = 2, and 2 / −3 = −2/3.
    EXPECT_EQ(inverse[0][0], -2.0 / 3);
    EXPECT_EQ(scaleMatrix(sample, 2)[2][2], 20);
    EXPECT_EQ(subtractMatrices(sample, sample), Matrix3{});
    EXPECT_EQ(addMatrices(sample, sample), scaleMatrix(sample, 2));
    // 10 · 1e308 exceeds the largest double and becomes infinite, so the scaled matrix is not
    // finite.
    EXPECT_FALSE(isFinite(scaleMatrix(sample, 1e308)));
}

TEST(Matrix3, CramerSolvesOrReportsSingular) {
    LinearSystem s;
    s.a = {1, 1, 0};
    s.b = {1, -1, 0};
    s.c = {1, 0, 2};
    // a, b and c are the columns of the x, y and z coefficients and d is the right-hand side:
    // x+y+z = 6, x−y = 0, 2z = 6. The determinant is 2·(−1−1) = −4 and the solution is (1.5, 1.5,
    // 3).
    s.d = {6, 0, 6};
    SystemSolution solution = solveByCramer(s);
    EXPECT_FALSE(solution.singular);
    EXPECT_EQ(solution.determinant, -4);
    EXPECT_EQ(solution.xyz, (Column3{1.5, 1.5, 3}));

    s.a = {1, 2, 0};  // second equation twice the first
    s.b = {1, 2, 1};
    s.c = {1, 2, 1};
    // The second equation, 2x+2y+2z, is twice the first, so the determinant is 0 and the solution
    // is reported as singular.
    solution = solveByCramer(s);
    EXPECT_TRUE(solution.singular);
    EXPECT_EQ(solution.determinant, 0);
}

// Singular means a determinant within rounding of the largest Sarrus term.
// References: exact rational determinants (fractions.Fraction).
TEST(Matrix3, SingularByARelativeBound) {
    struct Row {
        Matrix3 m;
        bool singular;
    };
    // The first row's third row equals the sum of the first two only up to decimal rounding, and
    // it is still judged singular. The 9.000000000001 row is kept nonsingular because −3e-12 is
    // large next to rounding of its terms. For 1e200 the diagonal product 1e400 is beyond the
    // double range, yet that matrix is not singular either.
    const std::vector<Row> rows = {
        {{{{0.1, 0.3, 0.7}, {0.2, 0.5, 0.9}, {0.3, 0.8, 1.6}}}, true},   // row 3 = row 1 + row 2
        {{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9.000000000001}}}, false},     // det -3E-12
        {{{{1e-200, 0, 0}, {0, 1e-200, 0}, {0, 0, 1}}}, false},         // the product underflows
        {{{{1e200, 0, 0}, {0, 1e200, 0}, {0, 0, 1}}}, false},
        {{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, true},
        {Matrix3{}, true},
        {sample, false},
    };
    for (const Row& row : rows) EXPECT_EQ(isSingular(row.m), row.singular) << row.m[0][0] << " " << row.m[2][2];
    // A matrix judged singular reports a determinant of exactly 0 rather than its rounded Sarrus
    // value.
    EXPECT_EQ(determinantOf(rows[0].m), 0);
    EXPECT_EQ(determinantOf(sample), -3);

    // Scaling by powers of 2 is exact: ordinary inverses keep every bit.
    const Matrix3 decimal{{{0.1, 0.3, 0.7}, {0.2, 0.5, 0.9}, {0.3, 0.8, 1.7}}};
    // For these matrices inverseOf matches the plain cofactor inverse bit for bit.
    for (const Matrix3& m : {sample, decimal, rows[1].m})
        EXPECT_EQ(inverseOf(m), cofactorInverse(m, sarrusDeterminant(m)));
    // The plain Sarrus product of this matrix underflows to 0, yet inverseOf still finds 1e200 on
    // the diagonal.
    const Matrix3 tiny = inverseOf(rows[2].m);
    EXPECT_DOUBLE_EQ(tiny[0][0], 1e200);
    EXPECT_DOUBLE_EQ(tiny[1][1], 1e200);
    EXPECT_EQ(tiny[2][2], 1);
    EXPECT_EQ(tiny[0][1], 0);

    LinearSystem s;
    // The columns here are the rows of the first singular matrix, so the coefficient matrix is its
    // transpose and Cramer reports it as singular with determinant 0.
    s.a = {0.1, 0.2, 0.3};
    s.b = {0.3, 0.5, 0.8};
    s.c = {0.7, 0.9, 1.6};
    s.d = {1, 2, 3};
    const SystemSolution none = solveByCramer(s);
    EXPECT_TRUE(none.singular);
    EXPECT_EQ(none.determinant, 0);
    s.a = {1e-200, 0, 0};
    s.b = {0, 1e-200, 0};
    s.c = {0, 0, 1};
    // The diagonal system gives x = 1/1e-200 = 1e200, y = 2e200 and z = 3, although the plain
    // determinant would underflow.
    const SystemSolution small = solveByCramer(s);
    EXPECT_FALSE(small.singular);
    EXPECT_DOUBLE_EQ(small.xyz[0], 1e200);
    EXPECT_DOUBLE_EQ(small.xyz[1], 2e200);
    EXPECT_EQ(small.xyz[2], 3);
}

}  // namespace
}  // namespace nubo
