// Vectors of three-dimensional space in cartesian and spherical form, and
// quaternions. Pure functions with no window code.
#pragma once

#include <array>
#include <optional>

namespace nubo {

// Cartesian (x, y, z) or spherical (R, azimuth, polar angle), by context.
using Vector3 = std::array<double, 3>;
// s + x.i + y.j + z.k as (s, x, y, z).
using Quaternion = std::array<double, 4>;

// An angle unit: radians per unit, and the size of a quarter turn in the unit
// (90 for degrees, so that axis directions come out exact).
struct AngleUnit {
    double factor;
    double quarterTurn;
};
AngleUnit angleUnitFor(bool radians);

// R = |v| without overflowing the squares; the azimuth in [0, full turn) from
// the x axis in the x-y plane; the polar angle in [0, half turn] from the z axis.
// The zero vector gives (0, 0, 0). R may be infinite for a vector whose length
// lies beyond the double range.
Vector3 toSpherical(const Vector3& v, const AngleUnit& unit);
// x = R.sin(polar).cos(azimuth), y = R.sin(polar).sin(azimuth), z = R.cos(polar).
Vector3 toCartesian(const Vector3& s, const AngleUnit& unit);

Vector3 addVectors(const Vector3& l, const Vector3& e);       // L + E
Vector3 subtractVectors(const Vector3& l, const Vector3& e);  // L - E
Vector3 crossProduct(const Vector3& e, const Vector3& l);     // E x L
double dotProduct(const Vector3& l, const Vector3& e);
bool isZero(const Vector3& v);
bool isFinite(const Vector3& v);

Quaternion addQuaternions(const Quaternion& l, const Quaternion& e);       // L + E
Quaternion subtractQuaternions(const Quaternion& l, const Quaternion& e);  // L - E
// E.L by Hamilton's rules (i^2 = j^2 = k^2 = ijk = -1).
Quaternion multiplyQuaternions(const Quaternion& e, const Quaternion& l);
// (a, -b, -c, -d) / (a^2 + b^2 + c^2 + d^2), scaled so that the squares cannot
// overflow; nullopt for the zero quaternion.
std::optional<Quaternion> inverseQuaternion(const Quaternion& q);
// L.E^-1; nullopt when E is zero.
std::optional<Quaternion> divideQuaternions(const Quaternion& l, const Quaternion& e);
double quaternionDot(const Quaternion& l, const Quaternion& e);
bool isFinite(const Quaternion& q);

}  // namespace nubo
