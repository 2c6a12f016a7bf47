/*
 * Shows a modal dialog that asks for a heading for the printout and for one of four endings:
 * print, show on screen, write a CSV file, or cancel. The choice is written into the caller's
 * OutputSettings. choose() first marks the outcome as cancelled, then positions and runs the
 * dialog. Each ending button either calls leave(), which copies the heading and the flags and
 * unloads, or sets the cancelled flag and unloads. field() gives the numeric settings by name.
 */
#include "finance/output_dialog.h"

#include <map>

#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

// Only the numeric fields can be looked up; any other name, printHeading included, gives nullopt.
// The map is rebuilt from the current values on every call.
std::optional<double> OutputSettings::field(const std::string& name) const {
    const std::map<std::string, double> fields = {
        {"outputCancelled", outputCancelled}, {"outputToScreen", outputToScreen},
        {"outputToFile", outputToFile},       {"sortByDate", sortByDate},
        {"tableKind", tableKind},             {"firstRow", firstRow},
        {"lastRow", lastRow}};
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

AmortizationOutputDialog::AmortizationOutputDialog(Program& program, OutputSettings& settings)
    : Form("Form25"), program_(program), settings_(settings) {
    caption = "Nubo!";
    fixedBorder = true;
    minButton = false;
    dialog = true;
    maxButton = false;
    showInTaskbar = false;
    setClientSize(4200, 1800);
    buildWhenFirstLoaded([this] { build(); });
}

void AmortizationOutputDialog::build() {
    add(ControlKind::Label, "Label1", -1, 120, 120, 3960, 255);
    add(ControlKind::TextBox, "Intest", -1, 120, 390, 3960, 315);
    add(ControlKind::CheckBox, "ordina", -1, 120, 810, 2400, 285);
    Control& ok = add(ControlKind::CommandButton, "OK", -1, 120, 1260, 915, 375, "&Stampa");
    ok.isDefault = true;
    add(ControlKind::CommandButton, "schermo", -1, 1140, 1260, 915, 375, "&Video");
    add(ControlKind::CommandButton, "csv", -1, 2160, 1260, 915, 375, "CSV");
    Control& cancel = add(ControlKind::CommandButton, "annulla", -1, 3180, 1260, 915, 375);
    cancel.isCancel = true;

    // Runs on every load, so the heading and the sort box start from the last choice made.
    on(EventType::Load, "", [this](Event&) {
        control("Intest").caption = settings_.printHeading;
        control("ordina").value = settings_.sortByDate;
        control("Label1").caption = program_.text(1125);
        control("annulla").caption = program_.text(1126);
        control("ordina").caption = program_.text(1127);
    });
    on(EventType::Activate, "", [this](Event&) { program_.applyAlwaysOnTop(*this); });
    // The arguments are (toScreen, toFile): printing is (0,0), screen is (1,0), CSV is (0,1).
    on(EventType::Click, "OK", [this](Event&) { leave(0, 0); });
    on(EventType::Click, "schermo", [this](Event&) { leave(1, 0); });
    on(EventType::Click, "csv", [this](Event&) { leave(0, 1); });
    on(EventType::Click, "annulla", [this](Event&) {
        settings_.outputCancelled = 1;
        unload();
    });
    // The sort flag is stored as soon as the box is clicked, so it stays even when the dialog is
    // then cancelled.
    on(EventType::Click, "ordina", [this](Event&) {
        if (program_.soundMode == 1) program_.platform().playSound("yes.wav");
        else if (program_.soundMode == 2) program_.platform().beep();
        settings_.sortByDate = static_cast<int16_t>(control("ordina").value ? 1 : 0);
    });
}

void AmortizationOutputDialog::choose() {
    // The close box chooses nothing: it counts as "&Annulla".
    settings_.outputCancelled = 1;
    // Cleared so that a cancel does not leave the CSV flag of an earlier choice set.
    settings_.outputToFile = 0;
    load();
    left = program_.mainWindow().left + 300;
    top = program_.mainWindow().top + 800;
    program_.runDialog([this] { program_.platform().runModal(*this); });
    // The buttons have already unloaded the dialog; only the close box leaves it loaded here.
    if (loaded()) unload();
}

void AmortizationOutputDialog::leave(int toScreen, int toFile) {
    settings_.printHeading = control("Intest").caption;
    settings_.outputToScreen = static_cast<int16_t>(toScreen);
    settings_.outputToFile = static_cast<int16_t>(toFile);
    settings_.outputCancelled = 0;
    unload();
}

}  // namespace nubo
