/*
 * Shows the ten memories and the time-value-of-money registers in sixteen name/value label rows.
 * Rows 0–9 are on white; n, i, PV, PMT, FV and the advance-payment count are on light grey. The
 * constructor sets the window properties and defers creating the controls to the first load, so
 * refresh does nothing before then. Each refresh reads the main window's CalcState and formats
 * every value with its formatRegister. Activation redraws and returns activation to the main
 * window. Unloading clears memoriesWindowShown so the memories key knows to reopen it.
 */
#include "rpn/memories_window.h"

#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr Colour white = 0x00FFFFFF, lightGrey = 0x00E0E0E0;
// Row r starts at 45 + 255·r, so row 15 spans 3870 to 4110.
constexpr int rowTop = 45, rowPitch = 255, rowHeight = 240;
// This row holds advanceCount and is hidden outside leasing mode.
constexpr int cashCountRow = 15;
const char* const rowNames[16] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                  "n", "i", "att", "per", "fut", "C/A"};
}  // namespace

MemoriesWindow::MemoriesWindow(Program& program) : Form("Form18"), program_(program) {
    caption = "Memorie";
    fixedBorder = true;
    minButton = false;
    showInTaskbar = false;
    width = 2715;
    height = 4260;
    buildWhenFirstLoaded([this] { build(); });
}

void MemoriesWindow::build() {
    for (int row = 0; row < 16; ++row) {
        int top = rowTop + row * rowPitch;
        Control& name = add(ControlKind::Label, "nome", row, 60, top, 480, rowHeight, rowNames[row]);
        name.font.bold = true;
        name.alignment = Alignment::Center;
        name.verticalCentre = true;  // in line with the value beside it
        Control& value = add(ControlKind::Label, "valore", row, 600, top, 1935, rowHeight);
        value.border = true;
        value.alignment = Alignment::Right;
        value.verticalCentre = true;
        value.backColour = row < 10 ? white : lightGrey;
        value.foreColour = 0;
    }
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        refresh();
        program_.mainWindow().requestActivation();
    });
    on(EventType::GotFocus, "", [this](Event&) { refresh(); });
    on(EventType::Unload, "", [this](Event&) { program_.mainWindow().state.memoriesWindowShown = 0; });
}

void MemoriesWindow::refresh() {
    if (!loaded()) return;  // drawn afresh when the window is opened
    MainWindow& f = program_.mainWindow();
    const CalcState& s = f.state;
    for (int m = 0; m < 10; ++m) control("valore", m).caption = f.formatRegister(s.memories[static_cast<std::size_t>(m)]);
    const double financial[5] = {s.n, s.i, s.PV, s.PMT, s.FV};
    for (int r = 0; r < 5; ++r) control("valore", 10 + r).caption = f.formatRegister(financial[r]);
    // The instalments paid in advance show only in leasing mode.
    bool advance = s.leasingMode != 0;
    control("nome", cashCountRow).visible = advance;
    control("valore", cashCountRow).visible = advance;
    control("valore", cashCountRow).caption = f.formatRegister(s.advanceCount);
    // The window grows by 240 twips, one row height, to uncover the advance-count row.
    height = advance ? 4500 : 4260;
}

}  // namespace nubo
