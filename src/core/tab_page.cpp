/*
 * Builds a page of cell-placed text and flattens it. at and endingIn add pieces to the last line,
 * and open a line first when the page is empty. plainLines turns each piece's cell into a position
 * in a string, pads with blanks, and measures widths in code points rather than bytes.
 */
#include "core/tab_page.h"

namespace nubo {

std::size_t textCells(const std::string& text) {
    std::size_t n = 0;
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so the two bytes of "é" make
    // one cell.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

TabPage& TabPage::newLine() {
    lines_.emplace_back();
    return *this;
}

TabPage& TabPage::at(int cell, const std::string& text, bool bold, bool underline) {
    if (lines_.empty()) newLine();
    lines_.back().pieces.push_back({cell, text, false, bold, underline});
    return *this;
}

TabPage& TabPage::endingIn(int cell, const std::string& text) {
    if (lines_.empty()) newLine();
    lines_.back().pieces.push_back({cell, text, true, false, false});
    return *this;
}

std::vector<std::string> TabPage::plainLines() const {
    std::vector<std::string> out;
    for (const TabLine& line : lines_) {
        std::string text;
        std::size_t used = 0;  // cells already written
        for (const TabPiece& piece : line.pieces) {
            const std::size_t length = textCells(piece.text);
            long start = piece.rightAligned ? piece.cell - static_cast<long>(length) : piece.cell - 1;
            if (start < 0) start = 0;
            std::size_t first = static_cast<std::size_t>(start);
            // Example: "abc" at cell 1 leaves used at 3; "de" at cell 3 would start at index 2, so
            // it moves to 4, one blank after "abc".
            if (first < used) first = used == 0 ? 0 : used + 1;
            text.append(first - used, ' ');
            text += piece.text;
            used = first + length;
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace nubo
