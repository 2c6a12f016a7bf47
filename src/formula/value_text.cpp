#include "formula/value_text.h"

#include <charconv>
#include <cmath>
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

}  // namespace

std::string valueText(double value) {
    std::string text = numberToText(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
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
