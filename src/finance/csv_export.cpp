/*
 * Turns a table of text fields into CSV text and writes it to disk in one piece. Numbers come out
 * with up to 15 significant digits and the caller's decimal separator, and the field separator is
 * a semicolon whenever that decimal separator is a comma, so decimals never split a field. Each
 * row is quoted only where needed and ends in CRLF. The file is written to a sibling ".tmp" path
 * and then renamed over the target, so a failed write or rename never leaves a half-written
 * target.
 */
#include "finance/csv_export.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace nubo {

std::string csvFieldSeparator(const std::string& decimalSeparator) {
    return decimalSeparator == "," ? ";" : ",";
}

std::string csvNumber(double value, const std::string& decimalSeparator) {
    char buffer[40];
    // A negative zero would print as "-0"; comparing equal to 0 turns it into a plain 0.
    std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value);
    std::string text = buffer;
    auto point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, decimalSeparator);
    return text;
}

std::string csvRow(const std::vector<std::string>& fields, const std::string& separator) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) row += separator;
        const std::string& f = fields[i];
        // A field is quoted only if it holds the separator, a quote or a line break; inner quotes
        // are doubled, so with ";" the field say "a;b" becomes "say ""a;b""".
        if (f.find_first_of(separator + "\"\r\n") == std::string::npos) {
            row += f;
            continue;
        }
        row += '"';
        for (char c : f) {
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    return row + "\r\n";
}

std::filesystem::path csvTarget(const std::string& name, const std::filesystem::path& folder) {
    std::filesystem::path path(name);
    if (!path.has_parent_path()) path = folder / path;
    // A bare name such as "flows" lands in the folder as "flows.csv"; a name with its own folder
    // or extension keeps them.
    if (!path.has_extension()) path += ".csv";
    return path;
}

bool writeFileWhole(const std::filesystem::path& target, const std::string& content, std::string* error) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            if (error) *error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    // The target is replaced only after the whole content was written and flushed; on any failure
    // the temporary file is removed and the reason goes to error when it is given.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

}  // namespace nubo
