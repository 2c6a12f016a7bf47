#include "core/numfmt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace nubo {

namespace {

// A non-negative number as decimal digits: value = 0.digits x 10^point.
// `digits` has no leading or trailing zeros and is empty for zero. All
// rounding works on this form, so binary noise below the 15th significant
// digit never decides a rounding (2.675 rounds up like it looks).
struct Decimal {
    std::string digits;
    int point = 0;
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// The 15-significant-digit decimal form of a finite magnitude.
Decimal toDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0) return d;
    // to_chars is exact and locale independent: "d.ddddddddddddddde+xx".
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    const char* p = buf;
    d.digits.reserve(15);
    d.digits += *p++;
    if (*p == '.') ++p;
    while (p < res.ptr && *p != 'e') d.digits += *p++;
    int exponent = 0;
    if (p < res.ptr) {
        ++p;  // 'e'
        if (*p == '+') ++p;
        std::from_chars(p, res.ptr, exponent);
    }
    d.point = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the rest.
void roundDigits(Decimal& d, long keep) {
    if (keep >= static_cast<long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits = "1";
            d.point += 1;
        } else {
            ++d.digits.back();
        }
    }
    stripTrailingZeros(d);
}

// Plain rendering shared by numberToText and the empty-pattern case:
// fixed notation for 1E-4 <= x < 1E+15, otherwise d.dddE+xx.
void appendPlain(std::string& out, const Decimal& d, std::string_view point, bool leadingZero) {
    if (d.digits.empty()) {
        out += '0';
        return;
    }
    const std::string& D = d.digits;
    const int len = static_cast<int>(D.size());
    const int p = d.point;
    if (p >= -3 && p <= 15) {
        if (p <= 0) {
            if (leadingZero) out += '0';
            out += point;
            out.append(static_cast<size_t>(-p), '0');
            out += D;
        } else if (len <= p) {
            out += D;
            out.append(static_cast<size_t>(p - len), '0');
        } else {
            out.append(D, 0, static_cast<size_t>(p));
            out += point;
            out.append(D, static_cast<size_t>(p));
        }
        return;
    }
    out += D[0];
    if (len > 1) {
        out += point;
        out.append(D, 1);
    }
    const int e = p - 1;
    out += 'E';
    out += e < 0 ? '-' : '+';
    const std::string ed = std::to_string(std::abs(e));
    if (ed.size() < 2) out += '0';
    out += ed;
}

// ---- Pattern sections -------------------------------------------------------

enum class TokKind { Literal, Digit, Point, Exponent, Percent, Group, Scale };

// Which part of the number a digit placeholder belongs to.
enum class Zone { Integer, Fraction, Exponent };

struct Token {
    TokKind kind = TokKind::Literal;
    Zone zone = Zone::Integer;
    char ch = 0;    // Digit: '0' or '#'; Exponent: 'E' or 'e'
    char sign = 0;  // Exponent: '+' or '-'
    std::string text;  // Literal
};

struct Section {
    std::vector<Token> tokens;
    int intPlaces = 0;
    int firstIntZero = -1;  // integer place of the first '0': every place from it on shows a digit
    int fracPlaces = 0;
    int lastFracZero = -1;  // index of the last '0' among the decimal places
    int expPlaces = 0;
    int expZeros = 0;
    int percent = 0;  // each '%' multiplies by 100
    int scale = 0;    // each scaling ',' divides by 1000
    bool grouping = false;
    bool scientific = false;
};

// Splits on ';' outside quotes and escapes; missing sections stay empty.
std::array<std::string_view, 3> splitSections(std::string_view pattern) {
    std::array<std::string_view, 3> out{};
    size_t count = 0;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out[count++] = pattern.substr(start, i - start);
            start = i + 1;
            if (count == out.size()) return out;  // a fourth section is ignored
        }
    }
    out[count] = pattern.substr(start);
    return out;
}

void addLiteral(Section& s, std::string_view text, Zone zone) {
    if (!s.tokens.empty() && s.tokens.back().kind == TokKind::Literal) {
        s.tokens.back().text += text;
        return;
    }
    Token t;
    t.kind = TokKind::Literal;
    t.zone = zone;
    t.text = text;
    s.tokens.push_back(std::move(t));
}

// A ',' with integer placeholders on both sides groups thousands. Commas
// right after the last integer placeholder (before the point or the end of
// the number) divide by 1000 each. Any other ',' is plain text.
void resolveCommas(Section& s) {
    int firstDigit = -1;
    int lastDigit = -1;
    const int n = static_cast<int>(s.tokens.size());
    for (int i = 0; i < n; ++i) {
        const Token& t = s.tokens[static_cast<size_t>(i)];
        if (t.kind == TokKind::Digit && t.zone == Zone::Integer) {
            if (firstDigit < 0) firstDigit = i;
            lastDigit = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        Token& t = s.tokens[static_cast<size_t>(i)];
        if (t.kind != TokKind::Group) continue;
        if (firstDigit >= 0 && firstDigit < i && i < lastDigit) {
            s.grouping = true;
        } else if (lastDigit >= 0 && i > lastDigit) {
            bool onlyCommasBetween = true;
            for (int j = lastDigit + 1; j < i; ++j) {
                if (s.tokens[static_cast<size_t>(j)].kind != TokKind::Scale) onlyCommasBetween = false;
            }
            if (onlyCommasBetween) {
                t.kind = TokKind::Scale;
                ++s.scale;  // scientific patterns ignore it
            } else {
                t.kind = TokKind::Literal;
                t.text = ",";
            }
        } else {
            t.kind = TokKind::Literal;
            t.text = ",";
        }
    }
}

Section parseSection(std::string_view text) {
    Section s;
    Zone zone = Zone::Integer;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? n : close;
            addLiteral(s, text.substr(i + 1, end - i - 1), zone);
            i = end;
        } else if (c == '\\') {
            if (i + 1 < n) addLiteral(s, text.substr(++i, 1), zone);
        } else if (c == '0' || c == '#') {
            Token t;
            t.kind = TokKind::Digit;
            t.zone = zone;
            t.ch = c;
            const bool zero = c == '0';
            switch (zone) {
            case Zone::Integer:
                if (zero && s.firstIntZero < 0) s.firstIntZero = s.intPlaces;
                ++s.intPlaces;
                break;
            case Zone::Fraction:
                if (zero) s.lastFracZero = s.fracPlaces;
                ++s.fracPlaces;
                break;
            case Zone::Exponent:
                ++s.expPlaces;
                s.expZeros += zero;
                break;
            }
            s.tokens.push_back(t);
        } else if (c == '.' && zone == Zone::Integer) {
            Token t;
            t.kind = TokKind::Point;
            t.zone = zone;
            s.tokens.push_back(t);
            zone = Zone::Fraction;
        } else if ((c == 'E' || c == 'e') && !s.scientific && i + 1 < n &&
                   (text[i + 1] == '+' || text[i + 1] == '-')) {
            Token t;
            t.kind = TokKind::Exponent;
            t.zone = zone;
            t.ch = c;
            t.sign = text[++i];
            s.tokens.push_back(t);
            s.scientific = true;
            zone = Zone::Exponent;
        } else if (c == '%') {
            Token t;
            t.kind = TokKind::Percent;
            t.zone = zone;
            s.tokens.push_back(t);
            ++s.percent;
        } else if (c == ',' && zone == Zone::Integer) {
            Token t;
            t.kind = TokKind::Group;  // decided by resolveCommas
            t.zone = zone;
            s.tokens.push_back(t);
        } else {
            addLiteral(s, text.substr(i, 1), zone);
        }
    }
    resolveCommas(s);
    return s;
}

// Emits the digits of `digits` whose place from the right lies in [lo, hi],
// with a group separator after each place that is a nonzero multiple of 3.
void emitPlaces(std::string& out, const std::string& digits, int hi, int lo, const std::string* groupSep) {
    const int len = static_cast<int>(digits.size());
    for (int r = std::min(hi, len - 1); r >= lo; --r) {
        out += digits[static_cast<size_t>(len - 1 - r)];
        if (groupSep != nullptr && r > 0 && r % 3 == 0) out += *groupSep;
    }
}

// Emits the digits belonging to the k-th of n placeholders (left to right).
// Placeholders align on the right; the first one takes every extra digit.
void emitPlaceholder(std::string& out, const std::string& digits, int k, int n, const std::string* groupSep) {
    const int lo = n - 1 - k;
    const int hi = k == 0 ? std::max(static_cast<int>(digits.size()), n) - 1 : lo;
    emitPlaces(out, digits, hi, lo, groupSep);
}

void padLeft(std::string& digits, int width) {
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
}

// Digits [from, from + count) of d, where index 0 is its first digit; places
// outside the stored digits are zeros.
std::string digitRange(const Decimal& d, long from, long count) {
    std::string out;
    out.reserve(static_cast<size_t>(std::max(count, 0L)));
    const long len = static_cast<long>(d.digits.size());
    for (long i = from; i < from + count; ++i) out += (i >= 0 && i < len) ? d.digits[static_cast<size_t>(i)] : '0';
    return out;
}

void formatSection(Decimal dec, const Section& s, const NumberSeparators& sep, std::string& out) {
    const bool zero = dec.digits.empty();
    if (!zero) dec.point += 2 * s.percent;

    std::string intDigits;   // without leading zeros; empty for an integer part of 0
    std::string fracDigits;  // exactly fracPlaces digits
    std::string expDigits;
    int exponent = 0;
    if (s.scientific) {
        roundDigits(dec, static_cast<long>(s.intPlaces) + s.fracPlaces);
        if (!dec.digits.empty()) {
            exponent = dec.point - s.intPlaces;
            intDigits = digitRange(dec, 0, s.intPlaces);
        }
        fracDigits = digitRange(dec, s.intPlaces, s.fracPlaces);
        if (exponent != 0) expDigits = std::to_string(std::abs(exponent));
        // Without exponent placeholders the exponent still has to show.
        padLeft(expDigits, s.expPlaces == 0 ? 1 : s.expZeros);
    } else {
        if (!zero) dec.point -= 3 * s.scale;
        roundDigits(dec, static_cast<long>(dec.point) + s.fracPlaces);
        if (dec.point > 0 && !dec.digits.empty()) intDigits = digitRange(dec, 0, dec.point);
        fracDigits = digitRange(dec, dec.point, s.fracPlaces);
    }
    padLeft(intDigits, s.firstIntZero < 0 ? 0 : s.intPlaces - s.firstIntZero);

    // Optional decimal places show only up to the last significant digit.
    int lastFrac = s.lastFracZero;
    for (int j = s.fracPlaces - 1; j > lastFrac; --j) {
        if (fracDigits[static_cast<size_t>(j)] != '0') {
            lastFrac = j;
            break;
        }
    }

    const std::string* groupSep = s.grouping ? &sep.thousands : nullptr;
    int intIndex = 0;
    int fracIndex = 0;
    int expIndex = 0;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case TokKind::Literal:
            out += t.text;
            break;
        case TokKind::Digit:
            if (t.zone == Zone::Integer) {
                emitPlaceholder(out, intDigits, intIndex++, s.intPlaces, groupSep);
            } else if (t.zone == Zone::Fraction) {
                if (fracIndex <= lastFrac) out += fracDigits[static_cast<size_t>(fracIndex)];
                ++fracIndex;
            } else {
                emitPlaceholder(out, expDigits, expIndex++, s.expPlaces, nullptr);
            }
            break;
        case TokKind::Point:
            // A pattern like ".00" has no integer places: the digits go here.
            if (s.intPlaces == 0) emitPlaces(out, intDigits, static_cast<int>(intDigits.size()) - 1, 0, groupSep);
            out += sep.decimal;
            break;
        case TokKind::Exponent:
            out += t.ch;
            if (exponent < 0) {
                out += '-';
            } else if (t.sign == '+') {
                out += '+';
            }
            if (s.expPlaces == 0) out += expDigits;
            break;
        case TokKind::Percent:
            out += '%';
            break;
        case TokKind::Group:
        case TokKind::Scale:
            break;
        }
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a text while skipping blanks wherever they are.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    // The next non-blank character, or '\0' at the end.
    char peek() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void next() { ++pos_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// &H and &O literals: values up to FFFF are 16-bit integers and up to
// FFFFFFFF 32-bit ones, so the upper halves of those ranges read as negative
// (&HFFFF is -1, &H8000 is -32768, &HFFFFFFFF is -1). Larger values are kept
// unsigned rather than raising an overflow.
double readRadix(Cursor& in, int base) {
    double value = 0;
    bool any = false;
    for (int d = digitValue(in.peek()); d < base; d = digitValue(in.peek())) {
        value = value * base + d;
        any = true;
        in.next();
    }
    if (!any) return 0;
    if (value <= 65535.0) {
        if (value >= 32768.0) value -= 65536.0;
    } else if (value <= 4294967295.0) {
        if (value >= 2147483648.0) value -= 4294967296.0;
    }
    return value;
}

}  // namespace

std::string formatNumber(double value, std::string_view pattern, const NumberSeparators& sep) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    const auto sections = splitSections(pattern);
    std::string_view chosen = sections[0];
    std::string out;
    if (value == 0) {
        if (!sections[2].empty()) chosen = sections[2];
    } else if (value < 0) {
        if (!sections[1].empty()) {
            chosen = sections[1];
        } else {
            out += '-';
        }
    }

    const Decimal dec = toDecimal(std::fabs(value));
    if (chosen.empty()) {
        // No pattern at all: the plain form, with a leading zero.
        appendPlain(out, dec, sep.decimal, true);
        return out;
    }
    formatSection(dec, parseSection(chosen), sep, out);
    return out;
}

std::string numberToText(double value) {
    if (std::isnan(value)) return " nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
    std::string out(1, value < 0 ? '-' : ' ');
    appendPlain(out, toDecimal(std::fabs(value)), ".", false);
    return out;
}

double textToNumber(std::string_view text) {
    Cursor in(text);
    char c = in.peek();
    if (c == '&') {
        in.next();
        c = in.peek();
        in.next();
        if (c == 'H' || c == 'h') return readRadix(in, 16);
        if (c == 'O' || c == 'o') return readRadix(in, 8);
        return 0;
    }

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.next();
    }

    // The number is collected without blanks and handed to from_chars, which
    // rounds correctly whatever the length and ignores the C locale.
    std::string number;
    bool anyDigit = false;
    bool seenPoint = false;
    int64_t magnitude = 0;  // decimal position of the first nonzero digit
    bool seenNonZero = false;
    for (c = in.peek();; c = in.peek()) {
        if (isDigit(c)) {
            anyDigit = true;
            if (c != '0' && !seenNonZero) seenNonZero = true;
            if (seenNonZero && !seenPoint) ++magnitude;
            if (!seenNonZero && seenPoint) --magnitude;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number += c;
        in.next();
    }
    if (!anyDigit) return 0;

    int64_t exponent = 0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        in.next();
        c = in.peek();
        bool negativeExponent = false;
        if (c == '+' || c == '-') {
            negativeExponent = c == '-';
            in.next();
        }
        bool anyExponentDigit = false;
        for (c = in.peek(); isDigit(c); c = in.peek()) {
            anyExponentDigit = true;
            // Saturate: far beyond the double range the exact value no longer matters.
            if (exponent < 100000000) exponent = exponent * 10 + (c - '0');
            in.next();
        }
        if (anyExponentDigit) {
            if (negativeExponent) exponent = -exponent;
            number += 'e';
            number += std::to_string(exponent);
        }
    }

    double result = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        result = magnitude + exponent > 0 ? HUGE_VAL : 0.0;
    }
    if (result == 0) return 0.0;  // never -0
    return negative ? -result : result;
}

}  // namespace nubo
