#include "matrices/matrix3.h"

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

double sarrusDeterminant(const Matrix3& m) {
    const double a0 = m[0][0], a1 = m[1][0], a2 = m[2][0];
    const double b0 = m[0][1], b1 = m[1][1], b2 = m[2][1];
    const double c0 = m[0][2], c1 = m[1][2], c2 = m[2][2];
    return a0 * b1 * c2 + b0 * c1 * a2 + c0 * a1 * b2 - c0 * b1 * a2 - c1 * b2 * a0 - c2 * a1 * b0;
}

Matrix3 cofactorInverse(const Matrix3& m, double d) {
    const double a0 = m[0][0], a1 = m[1][0], a2 = m[2][0];
    const double b0 = m[0][1], b1 = m[1][1], b2 = m[2][1];
    const double c0 = m[0][2], c1 = m[1][2], c2 = m[2][2];
    return Matrix3{{{(b1 * c2 - b2 * c1) / d, (b2 * c0 - b0 * c2) / d, (b0 * c1 - b1 * c0) / d},
                    {(a2 * c1 - a1 * c2) / d, (a0 * c2 - a2 * c0) / d, (a1 * c0 - a0 * c1) / d},
                    {(a1 * b2 - a2 * b1) / d, (a2 * b0 - a0 * b2) / d, (a0 * b1 - a1 * b0) / d}}};
}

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

SystemSolution solveByCramer(const LinearSystem& s) {
    SystemSolution out;
    Matrix3 m{};
    for (std::size_t r = 0; r < 3; ++r) m[r] = {s.a[r], s.b[r], s.c[r]};
    out.determinant = sarrusDeterminant(m);
    if (out.determinant == 0) {
        out.singular = true;
        return out;
    }
    const double d = out.determinant;
    out.xyz = {columnDeterminant(s.d, s.b, s.c) / d, columnDeterminant(s.a, s.d, s.c) / d,
               columnDeterminant(s.a, s.b, s.d) / d};
    return out;
}

}  // namespace nubo
