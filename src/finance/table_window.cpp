#include "finance/table_window.h"

#include <algorithm>
#include <cmath>

#include "finance/output_dialog.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr const char* sheet = "foglio";
constexpr int barWidth = 255;
constexpr int closeWidth = 1215, closeHeight = 375, closeTop = 60;
// The bar's end for tables that fit it: rows 328 to 348 show there.
constexpr int usualBarEnd = 32700;
// The last row shown is the bar's value, in rows, and this many more.
constexpr int lastRowAfterBar = 21;
// Rows one notch of the wheel scrolls, as text scrolls on the desktop.
constexpr int wheelRows = 3;
}  // namespace

TableWindow::TableWindow(Program& program, OutputSettings& settings)
    : Form("Form27"), program_(program), settings_(settings) {
    fixedBorder = true;
    minButton = false;
    maxButton = false;
    width = 8070;
    height = 6285;
    buildWhenFirstLoaded([this] { build(); });
}

void TableWindow::build() {
    Control& paper = add(ControlKind::PictureBox, sheet, -1, 0, 0, 7680, clientHeight());
    paper.backColour = colourWindow;
    paper.tabStop = false;
    add(ControlKind::CommandButton, "chiudi", -1, 5400, closeTop, closeWidth, closeHeight).isCancel = true;
    Control& bar = add(ControlKind::ScrollBar, "verticale", -1, 7680, 0, barWidth, clientHeight());
    bar.horizontal = false;

    on(EventType::Load, "", [this](Event&) {
        caption = program_.text(14000);
        control("chiudi").caption = program_.text(14001);
        Control& b = control("verticale");
        b.min = 1;
        b.max = usualBarEnd;
        b.smallChange = 100;
        b.largeChange = 2000;
        b.value = 1;
    });
    // The rows follow the wheel and the paging keys wherever the focus is.
    keyPreview = true;
    on(EventType::KeyDown, "", [this](Event& e) {
        if (e.shift & (key::altMask | key::ctrlMask)) return;
        const Control& b = control("verticale");
        int to = b.value;
        switch (e.keyCode) {
        case key::Up: to -= b.smallChange; break;
        case key::Down: to += b.smallChange; break;
        case key::PageUp: to -= b.largeChange; break;
        case key::PageDown: to += b.largeChange; break;
        case key::Home: to = b.min; break;
        case key::End: to = b.max; break;
        default: return;
        }
        e.consumed = true;
        setValue("verticale", -1, to);
    });
    on(EventType::MouseWheel, "", [this](Event& e) {
        e.consumed = true;
        const Control& b = control("verticale");
        setValue("verticale", -1, b.value - e.wheelSteps * wheelRows * b.smallChange);
    });
    on(EventType::Change, "verticale", [this](Event&) { scrolled(); });
    on(EventType::Scroll, "verticale", [this](Event&) { scrolled(); });
    on(EventType::Click, "chiudi", [this](Event&) {
        program_.playKeySound();
        unload();
    });
    on(EventType::Unload, "", [this](Event&) { program_.mainWindow().requestActivation(); });
}

void TableWindow::open() {
    if (!loaded()) load();
    // A row a hundred steps of the bar, as always; a table too long for the
    // bar's usual end gets a longer bar, so that its last row can be reached.
    Control& bar = control("verticale");
    bar.max = std::max(usualBarEnd, (program_.mainWindow().tableRowCount() - lastRowAfterBar) * bar.smallChange);
    bar.value = 1;
    show();
    requestActivation();
    // The plan is drawn as after a move of the bar; the list from its first twenty rows.
    if (settings_.tableKind == 0) scrolled();
    else redraw();
}

void TableWindow::scrolled() {
    const double v = control("verticale").value;
    // Rounded to the nearest row, half to even, as the platform's integer assignment does.
    settings_.firstRow = static_cast<int16_t>(std::nearbyint(v / 100 + 1));
    settings_.lastRow = static_cast<int16_t>(std::nearbyint(v / 100 + 21));
    redraw();
}

void TableWindow::redraw() {
    if (!loaded()) load();
    TabPage page;
    drawTableHeading(page, settings_.tableKind);
    program_.mainWindow().drawTableRows(page);
    paint(page);
}

void TableWindow::drawTableHeading(TabPage& page, int kind) {
    page.newLine().at(5, "Nubo!", true);
    if (kind == 1) caption = program_.text(142);
    else caption = program_.text(14000);
    page.newLine().at(16, settings_.printHeading, true, true);
    const bool plan = kind == 0;
    // The plan is 600 twips wider than first drawn, so that the longest
    // translation of the last column's heading ("KAPITAL RESTBESTAND") is whole.
    width = plan ? 8070 : 6100;
    height = plan ? 6285 : 6300;
    control("verticale").left = plan ? 7680 : 5700;
    control("verticale").height = clientHeight();
    control("chiudi").left = plan ? 5400 : 4000;
    control(sheet).width = control("verticale").left;
    control(sheet).height = clientHeight();
    top = 435;
    left = 285;
    program_.applyAlwaysOnTop(*this);
}

void TableWindow::paint(const TabPage& page) {
    Control& paper = control(sheet);
    paper.drawing.clear();
    FontSpec font;
    font.name = "Times New Roman";
    font.size = 10;
    int y = margin;
    for (const TabLine& line : page.lines()) {
        for (const TabPiece& piece : line.pieces) {
            DrawOp op;
            op.kind = DrawOp::Text;
            op.text = piece.text;
            op.colour = 0;
            op.font = font;
            op.font.bold = piece.bold;
            op.font.underline = piece.underline;
            op.y1 = y;
            const int cells = static_cast<int>(textCells(piece.text));
            if (piece.rightAligned) {
                // Ends at the right edge of its cell, whatever the widths of its characters.
                op.x2 = margin + piece.cell * cellTwips;
                op.x1 = op.x2 - cells * cellTwips;
                op.y2 = y;
            } else {
                op.x1 = margin + (piece.cell - 1) * cellTwips;
            }
            paper.drawing.push_back(op);
        }
        y += lineTwips;
    }
}

}  // namespace nubo
