/*
 * Implements 3x3 matrix arithmetic and, on a copy scaled by powers of two, the singularity test,
 * the inverse and Cramer's rule. scaled divides each row by the power of two of its largest entry
 * and then each column the same way, keeping the exponents. singularScaled compares the scaled
 * determinant with its largest Sarrus term, and inverseOf and solveByCramer apply the kept
 * exponents to their results to return to the unscaled matrix.
 */
#include "matrices/matrix3.h"

#include <algorithm>
#include <cmath>

namespace nubo {

Matrix3 identityMatrix() {
    Matrix3 m{};
    for (int i = 0; i < 3; ++i) m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
    return m;
}

Matrix3 addMatrices(const Matrix3& y, const Matrix3& x) {
    Matrix3 r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = y[i][j] + x[i][j];
    return r;
}

Matrix3 subtractMatrices(const Matrix3& y, const Matrix3& x) {
    Matrix3 r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = y[i][j] - x[i][j];
    return r;
}

Matrix3 scaleMatrix(const Matrix3& y, double factor) {
    Matrix3 r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = y[i][j] * factor;
    return r;
}

Matrix3 multiplyMatrices(const Matrix3& y, const Matrix3& x) {
    Matrix3 r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = y[i][0] * x[0][j] + y[i][1] * x[1][j] + y[i][2] * x[2][j];
    return r;
}

// Letters name columns and digits name rows: a1 is m[1][0].
double sarrusDeterminant(const Matrix3& m) {
    const double a0 = m[0][0], a1 = m[1][0], a2 = m[2][0];
    const double b0 = m[0][1], b1 = m[1][1], b2 = m[2][1];
    const double c0 = m[0][2], c1 = m[1][2], c2 = m[2][2];
    return a0 * b1 * c2 + b0 * c1 * a2 + c0 * a1 * b2 - c0 * b1 * a2 - c1 * b2 * a0 - c2 * a1 * b0;
}

namespace {

// The Sarrus terms in their order, the last three with their minus sign.
std::array<double, 6> sarrusTerms(const Matrix3& m) {
    const double a0 = m[0][0], a1 = m[1][0], a2 = m[2][0];
    const double b0 = m[0][1], b1 = m[1][1], b2 = m[2][1];
    const double c0 = m[0][2], c1 = m[1][2], c2 = m[2][2];
    return {a0 * b1 * c2, b0 * c1 * a2, c0 * a1 * b2, -(c0 * b1 * a2), -(c1 * b2 * a0), -(c2 * a1 * b0)};
}

// m = diag(2^row)·n·diag(2^column): every entry of n at most 1 in its row,
// every term of n's determinant scaled by the same power of 2, exactly.
struct ScaledMatrix {
    Matrix3 n{};
    std::array<int, 3> row{}, column{};
};

// frexp gives largest = f x 2^e with f in [0.5, 1), so dividing by 2^e brings the largest below 1.
// For 3, -5, 0.25 the largest 5 is 0.625 x 2^3, e is 3 and the row becomes 0.375, -0.625, 0.03125.
// An all-zero or non-finite triple gives 0 and stays unscaled.
int exponentOfLargest(double a, double b, double c) {
    const double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (largest == 0 || !std::isfinite(largest)) return 0;
    int e = 0;
    std::frexp(largest, &e);
    return e;
}

// After the row pass every entry is below 1, so each column exponent is at most 0 and the column
// pass only enlarges. A column whose largest is 0.03125 (0.5 x 2^-4) gets exponent -4 and is
// multiplied by 16.
ScaledMatrix scaled(const Matrix3& m) {
    ScaledMatrix s;
    s.n = m;
    for (std::size_t r = 0; r < 3; ++r) {
        s.row[r] = exponentOfLargest(m[r][0], m[r][1], m[r][2]);
        for (double& v : s.n[r]) v = std::ldexp(v, -s.row[r]);
    }
    for (std::size_t c = 0; c < 3; ++c) {
        s.column[c] = exponentOfLargest(s.n[0][c], s.n[1][c], s.n[2][c]);
        for (auto& r : s.n) r[c] = std::ldexp(r[c], -s.column[c]);
    }
    return s;
}

// With every term zero, as for a zero row, largest is 0 and det 0, so 0 <= 0 makes the matrix
// singular.
bool singularScaled(const Matrix3& n) {
    const std::array<double, 6> t = sarrusTerms(n);
    double largest = 0;
    for (double v : t) largest = std::max(largest, std::fabs(v));
    return std::fabs(sarrusDeterminant(n)) <= singularBound * largest;
}

}  // namespace

bool isSingular(const Matrix3& m) { return singularScaled(scaled(m).n); }

// The value returned is the Sarrus determinant of the unscaled matrix, which can overflow even
// though the scaled test passes.
double determinantOf(const Matrix3& m) { return isSingular(m) ? 0 : sarrusDeterminant(m); }

// Singularity is not checked here; callers pass a matrix that is not singular.
Matrix3 inverseOf(const Matrix3& m) {
    const ScaledMatrix s = scaled(m);
    const Matrix3 inverse = cofactorInverse(s.n, sarrusDeterminant(s.n));
    // m⁻¹ = diag(2^-column)·n⁻¹·diag(2^-row).
    Matrix3 out{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) out[i][j] = std::ldexp(inverse[i][j], -s.column[i] - s.row[j]);
    return out;
}

// d is not checked; a zero d makes the entries infinite or NaN.
Matrix3 cofactorInverse(const Matrix3& m, double d) {
    const double a0 = m[0][0], a1 = m[1][0], a2 = m[2][0];
    const double b0 = m[0][1], b1 = m[1][1], b2 = m[2][1];
    const double c0 = m[0][2], c1 = m[1][2], c2 = m[2][2];
    return Matrix3{{{(b1 * c2 - b2 * c1) / d, (b2 * c0 - b0 * c2) / d, (b0 * c1 - b1 * c0) / d},
                    {(a2 * c1 - a1 * c2) / d, (a0 * c2 - a2 * c0) / d, (a1 * c0 - a0 * c1) / d},
                    {(a1 * b2 - a2 * b1) / d, (a2 * b0 - a0 * b2) / d, (a0 * b1 - a1 * b0) / d}}};
}

// The first-row expansion of the matrix with columns p, q, r; its order of operations differs from
// sarrusDeterminant, so the two can differ in the last bits.
double columnDeterminant(const Column3& p, const Column3& q, const Column3& r) {
    return p[0] * (q[1] * r[2] - q[2] * r[1]) - q[0] * (p[1] * r[2] - p[2] * r[1]) + r[0] * (p[1] * q[2] - p[2] * q[1]);
}

Column3 matrixColumn(const Matrix3& m, int column) {
    const auto c = static_cast<std::size_t>(column);
    return {m[0][c], m[1][c], m[2][c]};
}

bool isFinite(const Matrix3& m) {
    for (const auto& row : m)
        for (double v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

// A singular system returns determinant 0 and xyz left at zero.
SystemSolution solveByCramer(const LinearSystem& s) {
    SystemSolution out;
    Matrix3 m{};
    for (std::size_t r = 0; r < 3; ++r) m[r] = {s.a[r], s.b[r], s.c[r]};
    // The reported determinant is that of the unscaled matrix and can be infinite; the window
    // reports that as overflow.
    out.determinant = sarrusDeterminant(m);
    const ScaledMatrix scaledM = scaled(m);
    if (singularScaled(scaledM.n)) {
        out.singular = true;
        out.determinant = 0;
        return out;
    }
    // Cramer's rule on the scaled system n·y = diag(2^-row)·d, then x = diag(2^-column)·y.
    const Column3 a = matrixColumn(scaledM.n, 0), b = matrixColumn(scaledM.n, 1), c = matrixColumn(scaledM.n, 2);
    Column3 d{};
    for (std::size_t r = 0; r < 3; ++r) d[r] = std::ldexp(s.d[r], -scaledM.row[r]);
    const double det = sarrusDeterminant(scaledM.n);
    const Column3 y = {columnDeterminant(d, b, c) / det, columnDeterminant(a, d, c) / det,
                       columnDeterminant(a, b, d) / det};
    for (std::size_t k = 0; k < 3; ++k) out.xyz[k] = std::ldexp(y[k], -scaledM.column[k]);
    return out;
}

}  // namespace nubo
