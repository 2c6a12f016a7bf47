/*
 * Pure arithmetic for the vector window: conversion between cartesian and spherical triples in a
 * chosen angle unit, plus vector and quaternion sums, products, dot products and inverse. Callers
 * pass stack level 0 as l and the entry as e. No function reports an error itself, so callers test
 * results with isFinite or the empty optional.
 */
#include "vectors/vector_math.h"

#include <algorithm>
#include <cmath>

#include "complex/tool_numbers.h"

namespace nubo {

namespace {
// Below this the z component counts as 0 for the polar angle.
constexpr double polarSnap = 1e-12;
}  // namespace

// The quarter turn is 2·atan(1) in radians and 90 otherwise, so axis directions come out as exact
// multiples of it.
AngleUnit angleUnitFor(bool radians) { return {degreeFactor(radians), radians ? 2 * std::atan(1.0) : 90.0}; }

Vector3 toSpherical(const Vector3& v, const AngleUnit& unit) {
    const double x = v[0], y = v[1], z = v[2];
    if (x == 0 && y == 0 && z == 0) return {0, 0, 0};
    const double r = std::hypot(x, y, z);
    const double quarter = unit.quarterTurn, half = 2 * quarter, full = 4 * quarter;
    double azimuth = 0, polar = 0;
    // On the z axis the azimuth stays 0 and the polar angle is 0 above the origin or a half turn
    // below it.
    if (x == 0 && y == 0) {
        polar = z > 0 ? 0 : half;
    } else {
        // The clamp keeps rounding in z / r inside acos's domain; below polarSnap the angle is set
        // to exactly a quarter turn.
        polar = std::fabs(z) < polarSnap ? quarter : std::acos(std::clamp(z / r, -1.0, 1.0)) / unit.factor;
        if (x == 0) {
            // Points on the y axis get exact quarter turns instead of rounded atan2 results.
            azimuth = y > 0 ? quarter : 3 * quarter;
        } else {
            azimuth = std::atan2(y, x) / unit.factor;
            // atan2 yields values in (-half, half]; x=1, y=-1 in degrees gives -45, moved to 315.
            // If adding the full turn rounds up to exactly a full turn, 0 is used so the azimuth
            // stays below it.
            if (azimuth < 0) azimuth += full;
            if (azimuth >= full) azimuth = 0;
        }
    }
    return {r, azimuth, polar};
}

Vector3 toCartesian(const Vector3& s, const AngleUnit& unit) {
    const double r = s[0], azimuth = s[1] * unit.factor, polar = s[2] * unit.factor;
    return {r * std::sin(polar) * std::cos(azimuth), r * std::sin(polar) * std::sin(azimuth), r * std::cos(polar)};
}

Vector3 addVectors(const Vector3& l, const Vector3& e) { return {l[0] + e[0], l[1] + e[1], l[2] + e[2]}; }
Vector3 subtractVectors(const Vector3& l, const Vector3& e) { return {l[0] - e[0], l[1] - e[1], l[2] - e[2]}; }

// e=(1,0,0) and l=(0,1,0) give (0,0,1).
Vector3 crossProduct(const Vector3& e, const Vector3& l) {
    return {e[1] * l[2] - e[2] * l[1], e[2] * l[0] - e[0] * l[2], e[0] * l[1] - e[1] * l[0]};
}

double dotProduct(const Vector3& l, const Vector3& e) { return l[0] * e[0] + l[1] * e[1] + l[2] * e[2]; }

bool isZero(const Vector3& v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }
bool isFinite(const Vector3& v) { return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); }); }

Quaternion addQuaternions(const Quaternion& l, const Quaternion& e) {
    return {l[0] + e[0], l[1] + e[1], l[2] + e[2], l[3] + e[3]};
}

Quaternion subtractQuaternions(const Quaternion& l, const Quaternion& e) {
    return {l[0] - e[0], l[1] - e[1], l[2] - e[2], l[3] - e[3]};
}

// e=(0,1,0,0) and l=(0,0,1,0), that is i and j, give (0,0,0,1): i·j = k.
Quaternion multiplyQuaternions(const Quaternion& e, const Quaternion& l) {
    const double a = e[0], b = e[1], c = e[2], d = e[3];
    const double ee = l[0], f = l[1], g = l[2], h = l[3];
    return {a * ee - (b * f + c * g + d * h), a * f + b * ee + c * h - d * g, a * g + c * ee + d * f - b * h,
            a * h + d * ee + b * g - c * f};
}

std::optional<Quaternion> inverseQuaternion(const Quaternion& q) {
    double scale = 0;
    for (double v : q) scale = std::max(scale, std::fabs(v));
    // scale is the largest magnitude, 0 only when every component is 0.
    if (scale == 0) return std::nullopt;
    // Exact for ordinary sizes; scaled only where the squares would leave the range.
    if (scale > 1e150 || scale < 1e-150) {
        Quaternion s{};
        double norm = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // After division by scale every component lies in [-1, 1] and norm in [1, 4], so
            // nothing overflows or underflows; dividing s by norm·scale equals dividing q by |q|².
            // Below 1e150 no square leaves the double range, since 1e150 squared is 1e300.
            s[i] = q[i] / scale;
            norm += s[i] * s[i];
        }
        const double divisor = norm * scale;
        return Quaternion{s[0] / divisor, -s[1] / divisor, -s[2] / divisor, -s[3] / divisor};
    }
    const double norm = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    return Quaternion{q[0] / norm, -q[1] / norm, -q[2] / norm, -q[3] / norm};
}

std::optional<Quaternion> divideQuaternions(const Quaternion& l, const Quaternion& e) {
    const std::optional<Quaternion> inverse = inverseQuaternion(e);
    if (!inverse) return std::nullopt;
    return multiplyQuaternions(l, *inverse);
}

double quaternionDot(const Quaternion& l, const Quaternion& e) {
    return l[0] * e[0] + l[1] * e[1] + l[2] * e[2] + l[3] * e[3];
}

bool isFinite(const Quaternion& q) { return std::all_of(q.begin(), q.end(), [](double d) { return std::isfinite(d); }); }

}  // namespace nubo
