/*
 * Decides what number a pasted text stands for by matching the whole text against a strict grammar
 * and rebuilding it in the plain '.'-decimal form that textToNumber reads. pastedNumber tries
 * plain separators first, then regional ones, and otherwise reads the leading number.
 */
#include "core/pasted_number.h"

#include <string>

namespace nubo {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<double> readWholeNumber(std::string_view text, const NumberSeparators& sep) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    const std::string_view decimal = sep.decimal, thousands = sep.thousands;
    // An empty decimal mark could never match, and equal marks would be ambiguous, so such
    // settings accept nothing.
    if (decimal.empty() || decimal == thousands) return std::nullopt;
    std::size_t i = 0;
    std::string plain;  // the same number in the plain form, for textToNumber
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
    // Tests at the current i; an empty separator never matches, which is how the plain form
    // refuses grouping.
    auto startsWith = [&](std::string_view s) { return !s.empty() && text.substr(i).starts_with(s); };
    // Integer digits: groups of three after a first group of one to three.
    std::size_t group = 0, groups = 0, digits = 0;
    for (;;) {
        if (i < text.size() && isDigit(text[i])) {
            plain += text[i++];
            ++group;
            ++digits;
        } else if (startsWith(thousands)) {
            // A separator must close a first group of one to three digits, and each later group of
            // exactly three: ",5" and "1,23,456" fail.
            if (group == 0 || group > 3 || (groups > 0 && group != 3)) return std::nullopt;
            i += thousands.size();
            ++groups;
            group = 0;
        } else {
            break;
        }
    }
    // Checks the last group too, so "12,34" fails. With '.' grouping and ',' decimal, "1.234,50"
    // becomes "1234.50", read as 1234.5.
    if (groups > 0 && group != 3) return std::nullopt;
    if (startsWith(decimal)) {
        i += decimal.size();
        plain += '.';
        while (i < text.size() && isDigit(text[i])) {
            plain += text[i++];
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'E';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
        if (i == text.size() || !isDigit(text[i])) return std::nullopt;
        while (i < text.size() && isDigit(text[i])) plain += text[i++];
    }
    if (i != text.size()) return std::nullopt;
    return textToNumber(plain);
}

double pastedNumber(std::string_view text, const NumberSeparators& sep) {
    // Plain wins over regional: with '.' as the thousands separator, "1.500" still reads as 1.5.
    if (!readWholeNumber(text, NumberSeparators{"", "."})) {
        if (std::optional<double> regional = readWholeNumber(text, sep)) return *regional;
    }
    return textToNumber(text);
}

}  // namespace nubo
