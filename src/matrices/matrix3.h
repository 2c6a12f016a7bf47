// 3x3 real matrices and systems of three linear equations: the determinant by
// the rule of Sarrus, the inverse by cofactors and Cramer's rule. Pure
// functions; the terms are summed in a fixed order. A matrix is singular when
// its determinant is no larger than the rounding of its Sarrus terms.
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

// |det| at or below this part of the largest Sarrus term is rounding, not a
// determinant: rows that depend on each other in decimal fractions leave about
// 1e-16 of it, while a genuine determinant computed to three digits leaves 1e-13.
constexpr double singularBound = 1e-14;
// Tested on the matrix scaled by powers of 2 row by row and column by column,
// so that tiny or huge entries do not underflow or overflow the products.
bool isSingular(const Matrix3& m);
// The determinant, 0 for a singular matrix.
double determinantOf(const Matrix3& m);
// The inverse of a matrix that is not singular, by cofactors of the scaled
// matrix: the same values as `cofactorInverse` wherever its products stay in range.
Matrix3 inverseOf(const Matrix3& m);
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
    bool singular = false;  // `isSingular`: no solution computed, determinant 0
    Column3 xyz{};
};
SystemSolution solveByCramer(const LinearSystem& s);

}  // namespace nubo
