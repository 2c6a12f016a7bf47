// Conversions from a double to an integer type that are defined for every
// double. A plain cast of NaN, an infinity or a value beyond the target's range
// is undefined behaviour, so every such conversion in the program goes
// through one of these.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace nubo {

// Whether `v` truncated towards zero is a value of T.
template <std::integral T>
constexpr bool fitsIn(double v) {
    // Both bounds are exact doubles for every integer type up to 64 bits
    // (for 64 bits the lower one rounds to -2^63, which only excludes -2^63 itself).
    return v > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
           v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

// `v` truncated towards zero, or nullopt when it is NaN or beyond T.
template <std::integral T>
constexpr std::optional<T> toInteger(double v) {
    if (!fitsIn<T>(v)) return std::nullopt;
    return static_cast<T>(v);
}

// `v` truncated towards zero and held within T; NaN gives `ifNaN`.
template <std::integral T>
constexpr T clampToInteger(double v, T ifNaN = 0) {
    if (std::isnan(v)) return ifNaN;
    if (fitsIn<T>(v)) return static_cast<T>(v);
    return v < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace nubo
