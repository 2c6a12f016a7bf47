/*
 * Implements the shared number helpers. formatComplexValue chooses a fixed or scientific pattern
 * and hands it to formatNumber. readFieldNumber first checks with hasLeadingNumber that a number
 * starts the text, then converts it with textToNumber, and rejects a value whose text round trip
 * through throughText overflows. fieldValue keeps only the value of that read. The angle functions
 * are plain arithmetic.
 */
#include "complex/tool_numbers.h"

#include <algorithm>
#include <cmath>

#include "rpn/display_format.h"

namespace nubo {

std::string formatComplexValue(double value, int decimals, bool scientific, const NumberSeparators& separators) {
    if (!std::isfinite(value)) return {};
    // Zeroing first means a tiny value skips the scientific test below and prints in the fixed
    // pattern as 0.
    if (std::fabs(value) < 1e-10) value = 0;
    const int n = std::clamp(decimals, 0, 9);
    bool useScientific = scientific;
    if (!useScientific && value != 0) {
        // With 2 decimals, q = floor(value / 1e9). 5e12 gives 5000 and stays fixed, while 1e13
        // gives 10000 and turns scientific. The last test also sends 0.01 to scientific, while
        // 0.011 stays fixed.
        const double q = std::floor(value / std::pow(10.0, 11 - n));
        useScientific = q < -9999 || q > 9999 || std::fabs(value) <= std::pow(10.0, -n);
    }
    return formatNumber(value, useScientific ? scientificPattern : fixedPattern(n), separators);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the number reader would find a number at the start of `text`:
// blanks are skipped anywhere, as the reader does, then an optional sign and a
// digit or a point followed by a digit; or an &H / &O literal with a digit.
bool hasLeadingNumber(const std::string& text) {
    size_t i = 0;
    const auto next = [&]() {
        while (i < text.size() && isBlank(text[i])) ++i;
        return i < text.size() ? text[i] : '\0';
    };
    char c = next();
    // After '&', blanks may stand before the radix letter and before the first digit. Each ++i
    // steps past the character that next() returned.
    if (c == '&') {
        ++i;
        const char radix = next();
        ++i;
        const char d = next();
        if (radix == 'H' || radix == 'h') return isDigit(d) || (d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F');
        if (radix == 'O' || radix == 'o') return d >= '0' && d <= '7';
        return false;
    }
    if (c == '+' || c == '-') {
        ++i;
        c = next();
    }
    if (isDigit(c)) return true;
    if (c != '.') return false;
    ++i;
    return isDigit(next());
}

}  // namespace

FieldRead readFieldNumber(const std::string& text) {
    std::string t = text;
    const size_t comma = t.find(',');
    // Only the first comma becomes a point, so any later comma ends the number.
    if (comma != std::string::npos) t[comma] = '.';
    if (!hasLeadingNumber(t)) return {FieldReadKind::Nothing, 0};
    const double v = textToNumber(t);
    if (!std::isfinite(throughText(v))) return {FieldReadKind::OutOfRange, 0};
    return {FieldReadKind::Number, v};
}

double throughText(double v) { return std::isfinite(v) ? textToNumber(numberToText(v)) : v; }

double fieldValue(const std::string& text) { return readFieldNumber(text).value; }

DegreesMinutesSeconds splitDegrees(double angle, double minuteNudge, double secondNudge, double secondsZeroBelow) {
    DegreesMinutesSeconds out;
    if (!std::isfinite(angle)) return out;
    out.degrees = std::floor(angle);
    // For 10.75 this gives 10, 45 and 0. A negative angle keeps positive minutes: -0.5 gives
    // degrees -1 and minutes 30.
    const double m = (angle - out.degrees + minuteNudge) * 60;
    out.minutes = std::floor(m);
    out.seconds = std::floor((m - out.minutes + secondNudge) * 60);
    if (std::fabs(out.seconds) < secondsZeroBelow) out.seconds = 0;
    return out;
}

double joinDegrees(double degrees, double minutes, double seconds) {
    return degrees + minutes / 60 + seconds / 3600;
}

double degreeFactor(bool radians) { return radians ? 1.0 : 4 * std::atan(1.0) / 180; }

}  // namespace nubo
