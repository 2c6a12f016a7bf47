/*
 * Converts values for the measures window without using any window. Physical kinds go through a
 * table giving each unit's value in the kind's reference unit, and temperatures go through
 * Celsius. Whole numbers between bases go through a 64-bit value capped at largestWhole, and
 * rate-table entries go through two rates parsed from their texts. A bad input is reported by
 * nullopt or by a status.
 */
#include "measures/unit_conversion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace nubo::measures {

namespace {

// Values in the kind's reference unit, in list order. Between two customary
// units the ratio of these values stands for the exact customary ratio to
// within their rounding (12 inches to the foot within 2e-7).
constexpr double lengthValues[] = {
    0.00212, 0.025399978, 0.3047997, 0.9143992, 1.828798, 5.0292, 20.11676, 201.16778, 1609.3426, 1523.999,
    1852, 1853.15, 1853.15, 4452, 5555.55, 1e-15, 1e-10, 1e-9, 1e-6, 0.001, 0.01, 1, 1000};
constexpr double areaValues[] = {0.000645159, 0.0929028, 0.836126, 25.2928, 1011.712, 2589982.4, 4046.8,
                                 100,         3862.6,    5204.7,   10000,   0.0001,   1,         1000000};
constexpr double solidVolumeValues[] = {0.000016387064, 0.0283168466, 0.764554858, 2.832, 0.000001, 1};
constexpr double liquidValues[] = {0.14205, 0.56823, 1.13646, 4.545963, 163.65, 0.1183, 0.4732,
                                   0.9464,  3.7853,  119.22,  238.45,   1,      100};
constexpr double dryValues[] = {0.14205, 0.56823, 1.13646, 4.545963, 9.0917,  36.366, 290.935,
                                2909.35, 0.5506,  1.1012,  8.8096,   35.2383, 1,      100};
// The American quarter is 25 pounds (four make the American hundredweight).
constexpr double massValues[] = {0.000064799, 0.00177185, 0.031103496, 0.373242, 0.0283495, 0.45359243,
                                 6.35029,     12.70059,   11.3398,     50.80235, 45.359,    907.1853,
                                 1016.0471,   0.001,      1,           100,      1000};
constexpr double speedValues[] = {0.514772826, 0.3047997, 0.514772778, 0.447039445, 331.46, 299792458, 1,
                                  0.277777778};
constexpr double workValues[] = {1, 1e-7, 9.80665, 2647800, 2684519.54, 3600000, 4186, 1054.61};
constexpr double powerValues[] = {1, 9.80665, 735.5, 745.69987158, 1.1625};
// The physical atmosphere is 101325 Pa by definition (760 torr of 133.322368 Pa).
constexpr double pressureValues[] = {9.80665, 98066.5, 6894.75729, 1, 0.1, 100000, 100, 133.322368, 101325,
                                     98066.5};

// Each value array has as many entries as its kind's unitCount here (Length 23, Mass 17, Pressure
// 10). Temperature's 5 matches scaleCount and Numbers' 4 matches baseCount.
constexpr std::array<KindInfo, kindCount> kinds{{
    {105, 13000, 23}, {106, 13025, 14}, {107, 13040, 6}, {108, 13050, 13}, {109, 13070, 14},
    {110, 13090, 17}, {111, 13110, 8},  {112, 13120, 5}, {113, 13130, 8},  {114, 13140, 5},
    {115, 13150, 10}, {116, 13160, 4},  {153, 0, 20},    {156, 0, 20},
}};

// Temperature, Numbers, Currencies and Other get an empty span, which makes unitValue refuse every
// unit of them.
std::span<const double> valuesOf(int kind) {
    switch (kind) {
    case Length: return lengthValues;
    case Area: return areaValues;
    case SolidVolume: return solidVolumeValues;
    case LiquidCapacity: return liquidValues;
    case DryCapacity: return dryValues;
    case Mass: return massValues;
    case Speed: return speedValues;
    case Work: return workValues;
    case Power: return powerValues;
    case Pressure: return pressureValues;
    default: return {};
    }
}

// Example: 212 °F gives (212 − 32) × 5 / 9 = 100; 491.67 °R gives 273.15 − 273.15 = 0; 80 °Ré
// gives 100.
std::optional<double> toCelsius(double v, int scale) {
    switch (scale) {
    case Fahrenheit: return (v - 32) * 5 / 9;
    case Celsius: return v;
    case Kelvin: return v - 273.15;
    case Rankine: return v * 5 / 9 - 273.15;
    case Reaumur: return 1.25 * v;
    default: return std::nullopt;
    }
}

// Undoes toCelsius: 0 °C gives 32 °F, 273.15 K, 491.67 °R and 0 °Ré.
std::optional<double> fromCelsius(double c, int scale) {
    switch (scale) {
    case Fahrenheit: return 32 + c * 9 / 5;
    case Celsius: return c;
    case Kelvin: return c + 273.15;
    case Rankine: return 1.8 * (c + 273.15);
    case Reaumur: return 0.8 * c;
    default: return std::nullopt;
    }
}

// 99 is above every radix, so isBaseDigit refuses any character other than 0–9, A–F and a–f.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimBlanks(std::string_view t) {
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    return t;
}

}  // namespace

const KindInfo& kindInfo(int kind) {
    // A kind out of range reads index 0 instead of reading past the array.
    return kinds[static_cast<std::size_t>(kind >= 0 && kind < kindCount ? kind : 0)];
}

std::optional<double> unitValue(int kind, int unit) {
    const std::span<const double> values = valuesOf(kind);
    if (unit < 0 || static_cast<std::size_t>(unit) >= values.size()) return std::nullopt;
    return values[static_cast<std::size_t>(unit)];
}

std::optional<double> convertPhysical(double value, int kind, int from, int to) {
    const std::optional<double> f = unitValue(kind, from), t = unitValue(kind, to);
    if (!f || !t) return std::nullopt;
    // Returning the value itself keeps a same-unit result exact. Otherwise, 2 yards to feet is 2 ×
    // 0.9143992 / 0.3047997 ≈ 6.
    if (from == to) return value;
    return value * *f / *t;
}

std::optional<double> convertTemperature(double value, int from, int to) {
    const std::optional<double> c = toCelsius(value, from);
    // toCelsius giving nullopt checks from, and the range test checks to. Example: −40 °F gives
    // (−72) × 5 / 9 = −40 °C.
    if (!c || to < 0 || to >= scaleCount) return std::nullopt;
    if (from == to) return value;
    return fromCelsius(*c, to);
}

int radixOf(int base) {
    switch (base) {
    case Hexadecimal: return 16;
    case Binary: return 2;
    case Octal: return 8;
    default: return 10;
    }
}

bool isBaseDigit(char c, int base) { return digitValue(c) < radixOf(base); }

BaseResult readWhole(std::string_view text, double decimalValue, int base) {
    BaseResult r;
    if (base == Decimal) {
        // trunc cuts toward zero: 0.9 and −3.7 become 0 and −3, both NoNumber, while 4294967295.9
        // becomes 4294967295 and is still accepted.
        const double whole = std::trunc(decimalValue);
        // Compared as doubles before any conversion: NaN and infinities fail here.
        if (!(whole >= 1)) return r;
        // The comma expression sets the status and returns r in one statement, with value left at
        // 0.
        if (!(whole <= static_cast<double>(largestWhole))) return r.status = BaseResult::TooLarge, r;
        r.value = static_cast<std::uint64_t>(whole);
    } else {
        std::size_t i = 0;
        while (i < text.size() && isBlank(text[i])) ++i;
        bool anyDigit = false;
        const std::uint64_t radix = static_cast<std::uint64_t>(radixOf(base));
        for (; i < text.size() && isBaseDigit(text[i], base); ++i) {
            anyDigit = true;
            // Example in hexadecimal: "FFFFFFFF" reaches exactly 4294967295 and is Ok, and a ninth
            // digit returns TooLarge at once. The value is at most largestWhole before each
            // multiply, so value × 16 + 15 stays far below 2^64.
            r.value = r.value * radix + static_cast<std::uint64_t>(digitValue(text[i]));
            // Stops before the 64-bit value could wrap, whatever the length of the text.
            if (r.value > largestWhole) return r.status = BaseResult::TooLarge, r;
        }
        // Reading stops at the first non-digit, so "1012" in binary reads "101" as 5; "0", "000"
        // or no digit at all give NoNumber with value 0.
        if (!anyDigit || r.value == 0) return r.value = 0, r;
    }
    r.status = BaseResult::Ok;
    return r;
}

std::string writeWhole(std::uint64_t value, int base) {
    static const char digits[] = "0123456789ABCDEF";
    const std::uint64_t radix = static_cast<std::uint64_t>(radixOf(base));
    std::string out;
    // The do–while still writes "0" for 0; each pass puts the lowest digit in front, so 10 in
    // binary builds "0", "10", "010", "1010".
    do {
        out.insert(out.begin(), digits[value % radix]);
        value /= radix;
    } while (value != 0);
    return out;
}

BaseResult convertBase(std::string_view text, double decimalValue, int from, int to) {
    BaseResult r = readWhole(text, decimalValue, from);
    if (r.status != BaseResult::Ok) return r;
    r.text = writeWhole(r.value, to);
    // A refused result keeps the value that was read but clears its text.
    if ((to == Hexadecimal && r.text.size() > 18) || (to == Binary && r.text.size() >= 33)) {
        r.status = BaseResult::TooLarge;
        r.text.clear();
    }
    return r;
}

std::optional<std::string> cleanBaseText(std::string_view text, int base) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::string out;
    for (char c : text) {
        if (!isBaseDigit(c, base)) return std::nullopt;
        // Only a–f need folding, because isBaseDigit has already refused any other letter; " 1f\n"
        // gives "1F" in hexadecimal and nullopt in binary.
        out += c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

RateResult convertByRates(double value, std::optional<double> fromRate, std::optional<double> toRate) {
    auto usable = [](std::optional<double> r) { return r && std::isfinite(*r) && *r > 0; };
    // The from rate is checked first, so with both bad the status is BadFrom. A rate of 0 or
    // below, NaN or infinity is refused, which keeps the division away from 0.
    if (!usable(fromRate)) return {RateResult::BadFrom, 0};
    if (!usable(toRate)) return {RateResult::BadTo, 0};
    // Example: 100 from rate 1000 to rate .5709 gives 100 × .5709 / 1000 = 0.05709.
    const double result = value * *toRate / *fromRate;
    if (!std::isfinite(result)) return {RateResult::Overflow, 0};
    return {RateResult::Ok, result};
}

std::optional<double> rateFromText(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    // std::from_chars takes no leading plus, so one is dropped first. "inf" and "nan" parse here
    // and are refused later by convertByRates, while "1,5" leaves ",5" unread and gives nullopt.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace nubo::measures
