/*
 * Converts the keypad's formula pages to and from the delimited text of the pages, single-page and
 * range files, and packs their check flags into little-endian 2-byte records. Page indices wrap
 * modulo pageCount everywhere, so any int picks a page. Writers build their text from pageText.
 * Readers split a line-joined text at '@' and fill pages through parsePageText, while the
 * wellFormed checks test the separators on their own, so callers parse first and judge afterwards.
 * Flag records are 1-based: record r takes bytes 2(r-1) and 2(r-1)+1.
 */
#include "files/formula_pages.h"

#include <algorithm>

namespace nubo {

namespace {

constexpr int pageCount = FormulaEvaluator::pageCount;
constexpr int boxCount = FormulaEvaluator::boxCount;

// The buffer grows with zero bytes, so records skipped over read as false; a set flag is 0xFF
// 0xFF, which reads as -1 in 16 bits. record must be at least 1.
void putFlag(std::vector<unsigned char>& bytes, std::size_t record, bool set)
{
    std::size_t at = (record - 1) * 2;
    if (bytes.size() < at + 2)
        bytes.resize(at + 2, 0);
    bytes[at] = set ? 0xFF : 0;
    bytes[at + 1] = set ? 0xFF : 0;
}

// The record is read as a little-endian int16: 0 gives false, -1 or 1 gives true, and any other
// value, record 0 or a record past the end gives nullopt.
std::optional<bool> getFlag(const std::vector<unsigned char>& bytes, std::size_t record)
{
    std::size_t at = (record - 1) * 2;
    if (record == 0 || at + 2 > bytes.size())
        return std::nullopt;
    auto v = static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
    if (v == 0)
        return false;
    if (v == -1 || v == 1)
        return true;
    return std::nullopt;
}

int wrapPage(int p)
{
    // Adding pageCount before the second modulo brings negatives into range: with eleven pages, -1
    // gives 10 and 12 gives 1.
    return ((p % pageCount) + pageCount) % pageCount;
}

}  // namespace

bool storableInPages(const std::string& text)
{
    return text.find_first_of("#|@") == std::string::npos;
}

std::string pageText(const FormulaPage& page)
{
    // A formula "x+1" with every box empty gives "x+1#", then "#|" once per box, then "@".
    std::string out = page.formula + "#";
    for (std::size_t b = 0; b < boxCount; ++b)
        out += page.boxText[b] + "#" + page.storedText[b] + "|";
    return out + "@";
}

void parsePageText(const std::string& text, FormulaPage& page)
{
    // Each '#' closes a box text. Each '|' closes the stored text and moves to the next box,
    // wrapping after the last, so extra groups overwrite from box 0. Text after the final '|' with
    // no separator after it is dropped.
    std::size_t hash = text.find('#');
    page.formula = text.substr(0, hash);
    if (hash == std::string::npos)
        return;
    std::size_t box = 0;
    std::string acc;
    for (std::size_t i = hash + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '#') {
            page.boxText[box] = acc;
            acc.clear();
        } else if (c == '|') {
            page.storedText[box] = acc;
            acc.clear();
            box = (box + 1) % boxCount;
        } else {
            acc += c;
        }
    }
}

bool wellFormedPageText(const std::string& text)
{
    // The separators alone must read "#", eight times "#|", then "@" at the end.
    std::string separators;
    // Only the order of the separators is checked, not the texts between them. Because of the &&,
    // back() is never reached on an empty text, whose separators cannot match.
    for (char c : text)
        if (c == '#' || c == '|' || c == '@')
            separators += c;
    std::string expected = "#";
    for (int b = 0; b < boxCount; ++b)
        expected += "#|";
    return separators == expected + "@" && text.back() == '@';
}

std::string joinLines(const std::string& fileText)
{
    std::string out;
    out.reserve(fileText.size());
    // Every CR and LF is dropped wherever it occurs, so a page text split across lines joins back
    // together.
    for (char c : fileText)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string pagesFileText(const FormulaPages& pages)
{
    std::string out;
    for (const FormulaPage& p : pages)
        out += pageText(p);
    return out + "\r\n";
}

std::size_t parsePageTexts(const std::string& joined, FormulaPages& pages, int first)
{
    std::size_t count = 0;
    std::size_t start = 0;
    // Splits the text at each '@'; a last piece without '@' is still parsed as a page. For first =
    // 9 and three page texts, pages 9, 10 and 0 are filled and 3 is returned.
    int page = wrapPage(first);
    while (start < joined.size()) {
        std::size_t at = joined.find('@', start);
        std::size_t end = at == std::string::npos ? joined.size() : at;
        parsePageText(joined.substr(start, end - start), pages[static_cast<std::size_t>(page)]);
        ++count;
        page = wrapPage(page + 1);
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return count;
}

bool wellFormedPagesText(const std::string& joined)
{
    std::size_t start = 0;
    int pages = 0;
    // An empty text gives zero pages and fails, and so does anything after the last '@'.
    while (start < joined.size()) {
        std::size_t at = joined.find('@', start);
        if (at == std::string::npos || !wellFormedPageText(joined.substr(start, at - start + 1)))
            return false;
        ++pages;
        start = at + 1;
    }
    return pages == pageCount;
}

std::string singlePageFileText(const FormulaPages& pages, int page)
{
    // The number written is the page as given, while the page text comes from the wrapped page.
    return " " + std::to_string(page) + ">" + pageText(pages[static_cast<std::size_t>(wrapPage(page))]) + "\r\n";
}

std::optional<int> parseSinglePageFile(const std::string& joined, FormulaPage& page)
{
    std::size_t gt = joined.find('>');
    // The number before '>' may have leading spaces, must be one or two digits and at most 10, and
    // '>' must lie within the first nine characters.
    if (gt == std::string::npos || gt > 8)
        return std::nullopt;
    std::string number = joined.substr(0, gt);
    number.erase(0, number.find_first_not_of(' '));
    if (number.empty() || number.size() > 2 || !std::all_of(number.begin(), number.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    int saved = std::stoi(number);
    if (saved > 10)
        return std::nullopt;
    std::string rest = joined.substr(gt + 1);
    // The page is parsed before the well-formed check, so after a failure it already holds the
    // texts read so far.
    parsePageText(rest.substr(0, rest.find('@')), page);
    if (!wellFormedPageText(rest))
        return std::nullopt;
    return saved;
}

std::string rangeFileText(const FormulaPages& pages, int from, int to)
{
    std::string out;
    // With from greater than to, only the line end is written.
    for (int p = from; p <= to; ++p)
        out += pageText(pages[static_cast<std::size_t>(wrapPage(p))]);
    return out + "\r\n";
}

std::string withExtension(const std::string& name, const std::string& extension)
{
    if (name.size() >= extension.size()) {
        std::string tail = name.substr(name.size() - extension.size());
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Only the name's end is lowered, so extension must be given in lower case; "A.FML" with
        // ".fml" is returned unchanged.
        if (tail == extension)
            return name;
    }
    return name + extension;
}

bool isRangeFileName(const std::string& name)
{
    // The character before the four-character extension.
    return name.size() >= 5 && name[name.size() - 5] == ')';
}

std::string rangeFileName(const std::string& nameWithExtension, int pageCount)
{
    if (isRangeFileName(nameWithExtension))
        return nameWithExtension;
    // Expects a four-character extension: "calc.fml" with 3 becomes "calc(3).fml".
    std::string stem = nameWithExtension.substr(0, nameWithExtension.size() - 4);
    return stem + "(" + std::to_string(pageCount) + ")" + nameWithExtension.substr(nameWithExtension.size() - 4);
}

std::string flagsFileName(const std::string& formulaFileName)
{
    if (formulaFileName.empty())
        return formulaFileName;
    std::string out = formulaFileName;
    // "calc.fml" becomes "calc.fm1".
    out.back() = '1';
    return out;
}

std::vector<unsigned char> singlePageFlags(const FormulaPages& pages, int page)
{
    std::vector<unsigned char> bytes;
    const std::size_t p = static_cast<std::size_t>(wrapPage(page));
    // The formula flag is record page+1, the box flags start at 12 + 7·page and the stored flags
    // at 99 + 7·page; for page 2, box 0 is record 26, at bytes 50 and 51.
    putFlag(bytes, p + 1, pages[p].formulaChecked);
    for (std::size_t b = 0; b < boxCount; ++b)
        putFlag(bytes, 12 + 7 * p + b, pages[p].boxChecked[b]);
    for (std::size_t b = 0; b < boxCount; ++b)
        putFlag(bytes, 99 + 7 * p + b, pages[p].storedChecked[b]);
    return bytes;
}

std::vector<unsigned char> rangeFlags(const FormulaPages& pages, int from, int to)
{
    std::vector<unsigned char> bytes;
    const std::size_t f = static_cast<std::size_t>(wrapPage(from));
    // Formula flags are written from the first page to the last page whatever to is. The box and
    // stored records start at the single-page offsets of from and then advance by eight per page.
    // When to wraps below from, t equals from and only that page's boxes are written.
    const std::size_t t = static_cast<std::size_t>(std::max(wrapPage(to), wrapPage(from)));
    for (std::size_t p = f; p < pageCount; ++p)
        putFlag(bytes, p + 1, pages[p].formulaChecked);
    for (std::size_t p = f; p <= t; ++p)
        for (std::size_t b = 0; b < boxCount; ++b)
            putFlag(bytes, 12 + 7 * f + 8 * (p - f) + b, pages[p].boxChecked[b]);
    for (std::size_t p = f; p <= t; ++p)
        for (std::size_t b = 0; b < boxCount; ++b)
            putFlag(bytes, 99 + 7 * f + 8 * (p - f) + b, pages[p].storedChecked[b]);
    return bytes;
}

std::vector<PageFlags> readPageFlags(const std::vector<unsigned char>& bytes, bool range, int savedPage, int first)
{
    std::vector<PageFlags> out;
    const std::size_t s = static_cast<std::size_t>(wrapPage(savedPage));
    const std::size_t n = static_cast<std::size_t>(wrapPage(first));
    // A single-page file is read at the offsets singlePageFlags writes for savedPage, giving one
    // entry.
    if (!range) {
        PageFlags f;
        f.formula = getFlag(bytes, s + 1);
        for (std::size_t b = 0; b < boxCount; ++b) {
            f.box[b] = getFlag(bytes, 12 + 7 * s + b);
            f.stored[b] = getFlag(bytes, 99 + 7 * s + b);
        }
        out.push_back(f);
        return out;
    }
    // A range file gives one entry per page from first to the last page; records beyond the buffer
    // come back as nullopt.
    for (std::size_t p = n; p < pageCount; ++p) {
        PageFlags f;
        f.formula = getFlag(bytes, p + 1);
        for (std::size_t b = 0; b < boxCount; ++b) {
            f.box[b] = getFlag(bytes, 12 + 8 * (p - n) + b);
            f.stored[b] = getFlag(bytes, 99 + 7 * (p - n) + b);
        }
        out.push_back(f);
    }
    return out;
}

}  // namespace nubo
