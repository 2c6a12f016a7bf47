#include "formula/value_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "core/numfmt.h"

namespace nubo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal order of magnitude of the digits [begin, end) with exponent
// `exponent`: the power of ten of the first nonzero digit, plus one. Used only
// to tell an overflow from an underflow when from_chars reports out of range.
long long orderOfMagnitude(std::string_view mantissa, long long exponent) {
    long long order = 0;
    bool seenPoint = false, seenNonZero = false;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (!seenNonZero) {
            if (c != '0') seenNonZero = true;
            if (seenNonZero && !seenPoint) ++order;
            if (!seenNonZero && seenPoint) --order;
        } else if (!seenPoint) {
            ++order;
        }
    }
    return order + exponent;
}

constexpr std::array<double, 23> powersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A positive magnitude as its 15 significant digits: magnitude ~ digits x
// 10^(exponent - 14), digits an integer in [1E14, 1E15), rounded to nearest
// with ties to even on the exact binary value, as the shortest-path
// conversion of the text does. Done in floating point: the magnitude times an
// exact power of ten is split into a rounded product and its exact error
// (fma), which decides the rounding exactly. Only for magnitudes whose power
// of ten is exact (1E-8 <= magnitude < 1E15); false otherwise.
bool fifteenDigits(double magnitude, double& digits, int& exponent) {
    if (!(magnitude >= 1e-8 && magnitude < 1e15)) return false;
    // floor(log10(magnitude)) from the binary exponent (78913 / 2^18 is
    // log10(2) from below), corrected below.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    int e = (binaryExponent * 78913) >> 18;
    for (int tries = 0; tries < 4; ++tries) {
        const int shift = 14 - e;
        if (shift < 0 || shift > 22) return false;
        const double p = powersOfTen[static_cast<std::size_t>(shift)];
        const double hi = magnitude * p;
        const double lo = std::fma(magnitude, p, -hi);  // hi + lo is exactly magnitude x p
        if (hi < 1e14 || (hi == 1e14 && lo < 0)) {
            --e;
            continue;
        }
        if (hi > 1e15 || (hi == 1e15 && lo >= 0)) {
            ++e;
            continue;
        }
        const double whole = static_cast<double>(static_cast<std::int64_t>(hi));  // 1E14 <= hi <= 1E15
        // hi's fraction is a multiple of its last place, which is larger than
        // |lo|: a fraction other than one half decides alone.
        const double half = (hi - whole) - 0.5;
        bool up;
        if (half != 0)
            up = half > 0;
        else if (lo != 0)
            up = lo > 0;
        else
            up = std::fmod(whole, 2.0) != 0;
        digits = up ? whole + 1 : whole;
        exponent = e;
        if (digits == 1e15) {
            digits = 1e14;
            ++exponent;
        }
        return true;
    }
    return false;
}

}  // namespace

std::string valueText(double value) {
    std::string text;
    appendValueText(text, value);
    return text;
}

void appendValueText(std::string& out, double value) {
    double digits = 0;
    int exponent = 0;
    if (value == 0) {
        out += '0';
        return;
    }
    if (!fifteenDigits(std::fabs(value), digits, exponent)) {
        const std::string text = numberToText(value);
        out.append(text, text.front() == ' ' ? 1 : 0);
        return;
    }
    if (value < 0) out += '-';
    // The 15 digits without their trailing zeros.
    char d[15];
    auto n = static_cast<std::uint64_t>(digits);
    for (int i = 14; i >= 0; --i) {
        d[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    int length = 15;
    while (length > 1 && d[length - 1] == '0') --length;
    const int point = exponent + 1;  // digits before the decimal point
    if (point >= -3 && point <= 15) {
        if (point <= 0) {
            out += '.';
            out.append(static_cast<std::size_t>(-point), '0');
            out.append(d, static_cast<std::size_t>(length));
        } else if (length <= point) {
            out.append(d, static_cast<std::size_t>(length));
            out.append(static_cast<std::size_t>(point - length), '0');
        } else {
            out.append(d, static_cast<std::size_t>(point));
            out += '.';
            out.append(d + point, static_cast<std::size_t>(length - point));
        }
        return;
    }
    out += d[0];
    if (length > 1) {
        out += '.';
        out.append(d + 1, static_cast<std::size_t>(length - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int e = std::abs(exponent);
    out += static_cast<char>('0' + e / 10);
    out += static_cast<char>('0' + e % 10);
}

double fifteenDigitValue(double value) {
    double digits = 0;
    int exponent = 0;
    if (value == 0) return 0;
    const double magnitude = std::fabs(value);
    double rounded;
    if (fifteenDigits(magnitude, digits, exponent)) {
        const int shift = 14 - exponent;
        // Both operands exact: one correctly rounded operation, as reading
        // the digits is.
        rounded = shift >= 0 ? digits / powersOfTen[static_cast<std::size_t>(shift)]
                             : digits * powersOfTen[static_cast<std::size_t>(-shift)];
    } else {
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
        for (char* c = text; c != end; ++c)
            if (*c == 'e') *c = 'E';
        rounded = leadingNumber(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    if (rounded == 0) return 0;
    return value < 0 ? -rounded : rounded;
}

std::size_t numberLength(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool anyDigit = false;
    while (i < n && isDigit(text[i])) ++i, anyDigit = true;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, anyDigit = true;
    }
    if (!anyDigit) return 0;
    if (i < n && text[i] == 'E') {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t k = j;
        while (k < n && isDigit(text[k])) ++k;
        if (k > j) i = k;
    }
    return i;
}

double leadingNumber(std::string_view text) {
    const std::size_t length = numberLength(text);
    if (length == 0) return 0;
    std::string_view number = text.substr(0, length);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        const std::size_t e = number.find('E');
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::size_t i = e + 1;
            const bool negativeExponent = number[i] == '-';
            if (number[i] == '+' || number[i] == '-') ++i;
            for (; i < number.size(); ++i)
                if (exponent < 1000000000LL) exponent = exponent * 10 + (number[i] - '0');
            if (negativeExponent) exponent = -exponent;
        }
        const bool huge = orderOfMagnitude(number.substr(0, e == std::string_view::npos ? number.size() : e), exponent) > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (value == 0) return 0;  // never -0
    return negative ? -value : value;
}

}  // namespace nubo
