// The text format of the algebraic keypad's pages: the pages file nubo.fml,
// single-page and range formula files, and their flags files. Pure functions
// over texts and bytes (UTF-8 in memory; the callers convert to and from
// Windows-1252 on disk).
//
// A page text is the formula, "#", then for each box its text, "#", its stored
// text and "|", then "@". The texts cannot hold "#", "|" or "@" (the keypad
// refuses them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formula/evaluator.h"

namespace nubo {

using FormulaPages = std::array<FormulaPage, FormulaEvaluator::pageCount>;

// Longest text file any loader of the program reads.
constexpr std::size_t maxTextFileSize = std::size_t{16} << 20;

// True when the text may be stored in a page file.
bool storableInPages(const std::string& text);

std::string pageText(const FormulaPage& page);
// Formula and box texts from one page text (without its "@"), as far as it
// goes; boxes it does not reach keep their texts. Flags are not touched.
void parsePageText(const std::string& text, FormulaPage& page);
// True when the text is one whole page text as pageText writes it, "@" included.
bool wellFormedPageText(const std::string& text);

// The lines of a file joined, each without its line end.
std::string joinLines(const std::string& fileText);

// The pages file: pages 0..10 on one line.
std::string pagesFileText(const FormulaPages& pages);
// Fills pages from `first` on (wrapping after 10) with the page texts of a
// joined text; returns the number of page texts read.
std::size_t parsePageTexts(const std::string& joined, FormulaPages& pages, int first);
// True when the joined text is exactly eleven whole page texts.
bool wellFormedPagesText(const std::string& joined);

// A single-page file: " 3>" and the page text. Returns the saved page number
// and fills `page`, or nullopt when the number or the page text is unreadable
// (`page` then holds what could be read).
std::string singlePageFileText(const FormulaPages& pages, int page);
std::optional<int> parseSinglePageFile(const std::string& joined, FormulaPage& page);
// A range file: the page texts of pages from..to.
std::string rangeFileText(const FormulaPages& pages, int from, int to);

// File names: ".fml" appended unless present; a range file's name(k).fml
// unless the name already ends with ")" before ".fml".
std::string withExtension(const std::string& name, const std::string& extension);
bool isRangeFileName(const std::string& name);
std::string rangeFileName(const std::string& nameWithExtension, int pageCount);
// The flags file beside a formula file: its last character replaced by "1".
std::string flagsFileName(const std::string& formulaFileName);

// Flags files: 2-byte records of -1 / 0.
std::vector<unsigned char> singlePageFlags(const FormulaPages& pages, int page);
std::vector<unsigned char> rangeFlags(const FormulaPages& pages, int from, int to);
// The flags a single-page (`range` false) or range flags file holds for pages
// first.. as the loader would take them; nullopt entries could not be read.
struct PageFlags {
    std::optional<bool> formula;
    std::array<std::optional<bool>, 8> box, stored;
};
std::vector<PageFlags> readPageFlags(const std::vector<unsigned char>& bytes, bool range, int savedPage, int first);

}  // namespace nubo
