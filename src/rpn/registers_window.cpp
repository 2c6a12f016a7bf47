/*
 * Shows the stack four levels at a time, plus last x, in label rows. Controls are created on the
 * first load, and refresh does nothing before that. Each refresh reads the main window's CalcState
 * and formats through formatRegister. The "cambia" button flips showUpperStack and redraws, so the
 * same four rows show either T, Z, Y, X or V, U, S, R. Activation redraws and returns activation
 * to the main window. Unloading clears registersWindowShown.
 */
#include "rpn/registers_window.h"

#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr Colour white = 0x00FFFFFF;
// Row tops are 120, 500, 880 and 1260. The last-x row sits at 120 + 4·380 + 80 = 1720, and the
// button sits at 2100.
constexpr int rowTop = 120, rowPitch = 380, rowHeight = 315;
}  // namespace

RegistersWindow::RegistersWindow(Program& program) : Form("Form2"), program_(program) {
    caption = "Registri";
    fixedBorder = true;
    minButton = false;
    showInTaskbar = false;
    width = 2715;
    height = 2805;
    buildWhenFirstLoaded([this] { build(); });
}

void RegistersWindow::build() {
    for (int row = 0; row < 4; ++row) {
        int top = rowTop + row * rowPitch;
        Control& name = add(ControlKind::Label, "nome", row, 120, top, 375, rowHeight);
        name.font.bold = true;
        name.alignment = Alignment::Center;
        name.verticalCentre = true;
        Control& value = add(ControlKind::Label, "registro", row, 540, top, 1935, rowHeight);
        value.border = true;
        value.alignment = Alignment::Right;
        value.verticalCentre = true;
        value.backColour = white;
        value.foreColour = 0;
    }
    int lastTop = rowTop + 4 * rowPitch + 80;
    Control& lastName = add(ControlKind::Label, "ult_nome", -1, 120, lastTop, 735, rowHeight, "Ult   x");
    lastName.font.bold = true;
    lastName.verticalCentre = true;
    Control& last = add(ControlKind::Label, "ult_valore", -1, 900, lastTop, 1575, rowHeight);
    last.border = true;
    last.alignment = Alignment::Right;
    last.backColour = white;
    last.foreColour = 0;
    add(ControlKind::CommandButton, "cambia", -1, 120, lastTop + 380, 735, 300, "cambia");

    on(EventType::MouseDown, "cambia", [this](Event&) {
        program_.playKeySound();
        showUpperStack = !showUpperStack;
        refresh();
    });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        refresh();
        program_.mainWindow().requestActivation();
    });
    on(EventType::Unload, "", [this](Event&) { program_.mainWindow().state.registersWindowShown = 0; });
}

void RegistersWindow::refresh() {
    if (!loaded()) return;  // drawn afresh when the window is opened
    const CalcState& s = program_.mainWindow().state;
    // X is listed last so it is drawn lowest, just above last x. R is the bottom row of the upper
    // half because liftStack moves T into R.
    static const char* lower[4] = {"T", "Z", "Y", "X"};
    static const char* upper[4] = {"V", "U", "S", "R"};
    const double lowerValues[4] = {s.T, s.Z, s.Y, s.X};
    const double upperValues[4] = {s.V, s.U, s.S, s.R};
    for (int row = 0; row < 4; ++row) {
        control("nome", row).caption = showUpperStack ? upper[row] : lower[row];
        control("registro", row).caption =
            program_.mainWindow().formatRegister(showUpperStack ? upperValues[row] : lowerValues[row]);
    }
    control("ult_valore").caption = program_.mainWindow().formatRegister(s.lastX);
}

}  // namespace nubo
