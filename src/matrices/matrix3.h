// 3x3 real matrices and systems of three linear equations: the determinant by
// the rule of Sarrus, the inverse by cofactors and Cramer's rule. Pure
// functions; the terms are summed in a fixed order so that a singular matrix
// gives a determinant of exactly 0 where the windows test for it.
#pragma once

#include <array>

namespace nubo {

// Row r, column c (columns a, b, c are 0, 1, 2).
using Matrix3 = std::array<std::array<double, 3>, 3>;
using Column3 = std::array<double, 3>;

Matrix3 identityMatrix();
Matrix3 addMatrices(const Matrix3& y, const Matrix3& x);
Matrix3 subtractMatrices(const Matrix3& y, const Matrix3& x);  // y - x
Matrix3 scaleMatrix(const Matrix3& y, double factor);
Matrix3 multiplyMatrices(const Matrix3& y, const Matrix3& x);  // y . x
// a0.b1.c2 + b0.c1.a2 + c0.a1.b2 - c0.b1.a2 - c1.b2.a0 - c2.a1.b0, in this order.
double sarrusDeterminant(const Matrix3& m);
// The cofactor inverse with the determinant `d` (not 0).
Matrix3 cofactorInverse(const Matrix3& m, double d);
// p0.(q1.r2 - q2.r1) - q0.(p1.r2 - p2.r1) + r0.(p1.q2 - p2.q1) for three columns.
double columnDeterminant(const Column3& p, const Column3& q, const Column3& r);
Column3 matrixColumn(const Matrix3& m, int column);
// Every cell finite (no overflow or invalid result).
bool isFinite(const Matrix3& m);

// a.x + b.y + c.z = d, three equations.
struct LinearSystem {
    Column3 a{}, b{}, c{}, d{};
};
struct SystemSolution {
    double determinant = 0;
    bool singular = false;  // determinant exactly 0: no solution computed
    Column3 xyz{};
};
SystemSolution solveByCramer(const LinearSystem& s);

}  // namespace nubo
