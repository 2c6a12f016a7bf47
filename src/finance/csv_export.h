// Tables written as CSV for spreadsheets: the field separator and number form
// follow the regional decimal separator, and the file is replaced whole or
// not at all.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nubo {

// ";" where the decimal separator is ",", else ",".
std::string csvFieldSeparator(const std::string& decimalSeparator);
// Up to 15 significant digits, the regional decimal separator, no thousands
// separator, a leading 0 before the point.
std::string csvNumber(double value, const std::string& decimalSeparator);
// One row: fields quoted when they hold the separator, a quote or a line break.
std::string csvRow(const std::vector<std::string>& fields, const std::string& separator);

// The file the user named: a bare name goes into `folder`, and a name without
// an extension gets ".csv".
std::filesystem::path csvTarget(const std::string& name, const std::filesystem::path& folder);

// Writes `content` to a temporary file beside `target` and renames it over the
// target. False with *error set when the file could not be written; the target
// is then as it was.
bool writeFileWhole(const std::filesystem::path& target, const std::string& content, std::string* error);

}  // namespace nubo
