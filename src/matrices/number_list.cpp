/*
 * Converts whole values to and from clipboard text. formatNumberRows writes rows as tab-separated
 * lines, each ended by CR LF. parseNumberList splits text on blanks, tabs, ';' and line ends,
 * checks each piece with isWholeNumber, then converts it. One bad piece rejects the whole list.
 */
#include "matrices/number_list.h"

#include <cmath>

#include "complex/tool_numbers.h"
#include "core/numfmt.h"

namespace nubo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits with at most one decimal point (at least one digit),
// optional exponent: the whole piece.
bool isWholeNumber(const std::string& piece) {
    std::size_t i = 0, n = piece.size();
    if (i < n && (piece[i] == '+' || piece[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    // A second '.' stops the scan, so "1.2.3" fails the final check because i has not reached the
    // end.
    for (; i < n; ++i) {
        if (isDigit(piece[i])) ++digits;
        else if (piece[i] == '.' && !point) point = true;
        else break;
    }
    // A piece such as "." or "+" has no digit and fails.
    if (digits == 0) return false;
    // Example: "1.5e-3" passes, while "2e" and "2e+" fail for lack of exponent digits.
    if (i < n && (piece[i] == 'e' || piece[i] == 'E')) {
        ++i;
        if (i < n && (piece[i] == '+' || piece[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < n && isDigit(piece[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == n;
}

}  // namespace

std::string formatNumberRows(const std::vector<std::vector<double>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            std::string text = numberToText(row[i]);
            // Drops a blank that numberToText puts before a number, so the copied text has no
            // leading space.
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            out += text;
        }
        out += "\r\n";
    }
    return out;
}

NumberList parseNumberList(const std::string& text) {
    NumberList list;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t;\r\n", i);
        if (start == std::string::npos) break;
        std::size_t end = text.find_first_of(" \t;\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        const std::size_t comma = piece.find(',');
        // Only the first comma becomes a point: "1,5" reads as 1.5, but "1,5,6" still holds a
        // comma and fails.
        if (comma != std::string::npos) piece[comma] = '.';
        // Any bad piece discards the numbers already read.
        if (!isWholeNumber(piece)) return {NumberListStatus::NotANumber, {}};
        const double value = textToNumber(piece);
        // As in a field: a number whose 15-digit text overflows could not be copied back.
        if (!std::isfinite(throughText(value))) return {NumberListStatus::OutOfRange, {}};
        list.values.push_back(value);
        // Scanning resumes at the separator after the piece.
        i = end;
    }
    return list;
}

}  // namespace nubo
