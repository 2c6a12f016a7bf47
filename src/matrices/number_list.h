// Whole values through the clipboard: rows of numbers as text. Pure functions.
#pragma once

#include <string>
#include <vector>

namespace nubo {

// Rows of numbers: each number as the plain number-to-text conversion writes
// it without its leading blank (zero as "0"), tabs between, CR LF after each row.
std::string formatNumberRows(const std::vector<std::vector<double>>& rows);

enum class NumberListStatus { Ok, NotANumber, OutOfRange };
struct NumberList {
    NumberListStatus status = NumberListStatus::Ok;
    std::vector<double> values;
};
// Numbers separated by tabs, blanks, ';' or line ends (CR LF too). A comma
// inside a number is its decimal point. A piece that is not wholly a number
// gives NotANumber; a number beyond the double range gives OutOfRange.
NumberList parseNumberList(const std::string& text);

}  // namespace nubo
