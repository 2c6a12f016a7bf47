#include "files/notes_text.h"

#include <algorithm>

#include "core/form.h"
#include "core/recordfile.h"
#include "files/formula_pages.h"

namespace nubo {

namespace {

// True when the bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool validUtf8(const std::string& s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (len == 0 || i + len > n)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            unsigned char lo = 0x80, hi = 0xBF;
            if (k == 1 && c == 0xE0) lo = 0xA0;
            if (k == 1 && c == 0xED) hi = 0x9F;
            if (k == 1 && c == 0xF0) lo = 0x90;
            if (k == 1 && c == 0xF4) hi = 0x8F;
            if (b < lo || b > hi)
                return false;
        }
        i += len;
    }
    return true;
}

}  // namespace

std::optional<std::string> notesFromFile(const std::string& bytes)
{
    if (bytes.size() > maxTextFileSize)
        return std::nullopt;
    std::string text = bytes;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    if (!validUtf8(text))
        text = cp1252ToUtf8(text);
    // Line by line, each line ended by CR LF (a lone CR or LF ends a line too).
    std::string out = withCrLfLineEnds(text);
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    return out;
}

std::string notesToFile(const std::string& text)
{
    std::string out = text;
    // Empty notes stay an empty file: a lone line end would read back as a
    // blank line that the next save keeps.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r')
        out += "\r\n";
    // Windows-1252 only when it keeps every character (a '?' that was not one
    // means some character had no form there) and reads back as itself: bytes
    // that happen to be valid UTF-8 or begin like a byte-order mark would be
    // read as UTF-8.
    const std::string mark = "\xEF\xBB\xBF";
    std::string narrow = utf8ToCp1252(out);
    const bool ascii = std::all_of(narrow.begin(), narrow.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (std::count(narrow.begin(), narrow.end(), '?') == std::count(out.begin(), out.end(), '?') &&
        cp1252ToUtf8(narrow) == out && (ascii || !validUtf8(narrow)) && narrow.rfind(mark, 0) != 0)
        return narrow;
    // A text that itself begins with the zero-width character of the mark
    // keeps it behind a mark of its own, which the reader drops.
    if (out.rfind(mark, 0) == 0)
        out.insert(0, mark);
    return out;
}

}  // namespace nubo
