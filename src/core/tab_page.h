// A page of text laid out in character cells, as the platform's print tab
// does: each line holds pieces that start in a cell (left-aligned) or end in a
// cell (right-aligned). The table window draws the pieces at their cells; the
// printer and the scenario checks read the page as plain lines.
#pragma once

#include <string>
#include <vector>

namespace nubo {

struct TabPiece {
    int cell = 1;            // first cell (left-aligned) or last cell (right-aligned), from 1
    std::string text;        // UTF-8
    bool rightAligned = false;
    bool bold = false;
    bool underline = false;
};

struct TabLine {
    std::vector<TabPiece> pieces;
};

class TabPage {
public:
    // Starts a new line (an empty line when nothing is added to it).
    TabPage& newLine();
    // On the current line: `text` from cell `cell` on.
    TabPage& at(int cell, const std::string& text, bool bold = false, bool underline = false);
    // On the current line: `text` ending in cell `cell`.
    TabPage& endingIn(int cell, const std::string& text);

    const std::vector<TabLine>& lines() const { return lines_; }
    // Each line as text: pieces at their cells, blanks between; a piece that
    // would overlap the text before it follows it after one blank.
    std::vector<std::string> plainLines() const;

private:
    std::vector<TabLine> lines_;
};

// Characters (code points) of a UTF-8 text.
std::size_t textCells(const std::string& text);

}  // namespace nubo
