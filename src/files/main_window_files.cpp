// The main window's file keys: "salva" and "apri" (data files), "sa&lva" and
// "&apri" of the algebraic keypad (formula files), "n&ote", and the rebuild of
// the window from a loaded state.
#include "files/notes_window.h"
#include "files/open_data_dialog.h"
#include "files/open_formulas_dialog.h"
#include "files/save_data_dialog.h"
#include "files/save_formulas_dialog.h"
#include "files/state_file.h"
#include "formula/evaluator.h"
#include "rpn/main_window.h"
#include "rpn/memories_window.h"
#include "rpn/registers_window.h"
#include "shell/program.h"

namespace nubo {

void MainWindow::saveDataFile() {
    focusEnter();
    program_.playKeySound();
    CalcState& s = state;
    s.entryOverflowed = 0;
    // A register key waiting for its digit is abandoned.
    if (s.keypadState >= stateStore && s.keypadState <= stateRecall) {
        if (s.numberKeyed == 2) {
            s.keypadState = stateCashFlow;
            s.numberKeyed = 0;
        } else if (s.returnToDateMode == 1) {
            s.keypadState = stateDate;
            s.returnToDateMode = 0;
        } else {
            s.keypadState = stateNormal;
            s.numberKeyed = 0;
            s.returnToDateMode = 0;
        }
    }
    program_.saveDataDialog().run("*.95d");
}

void MainWindow::loadDataFile() {
    focusEnter();
    state.entryOverflowed = 0;
    abandonPendingRecall();
    program_.playKeySound();
    program_.openDataDialog().run("*.95d");
    rebuildFromState();
}

void MainWindow::saveFormulas() {
    program_.playKeySound();
    setFocus("display");
    program_.saveFormulasDialog().runFor(SaveFormulasDialog::Mode::Formulas);
}

void MainWindow::loadFormulas() {
    program_.playKeySound();
    setFocus("display");
    program_.openFormulasDialog().runFor(OpenFormulasDialog::Mode::Formulas);
}

void MainWindow::notesKey() {
    abandonPendingRecall();
    program_.notesWindow().notesKey();
}

void MainWindow::showAlgebraicPage() {
    // As a page switch: no check flag is cleared by the boxes' Change.
    pageSwitching_ = true;
    FormulaEvaluator& ev = *formula_;
    const FormulaPage& page = ev.pages[static_cast<std::size_t>(ev.currentPage)];
    control("livel").caption = std::to_string(ev.currentPage);
    const bool checked = page.formulaChecked;
    setText(control("display"), page.formula);
    for (int k = 0; k < 8; ++k) setText(control("val_x", k), page.boxText[static_cast<std::size_t>(k)]);
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formulaChecked = checked;
    for (std::size_t k = 0; k < 8; ++k) {
        ev.boxWork[k] = page.boxText[k];
        ev.boxEvaluated[k] = false;
        boxChanged_[k] = false;
    }
    pageSwitching_ = false;
}

void MainWindow::rebuildFromState() {
    StateFile& files = program_.stateFile();
    CalcState& s = state;
    showFinancialKeys();
    applyColours();
    // The leasing keys.
    if (s.leasingMode) control("canoni").caption = (s.advanceCount >= 0 ? " " : "") + std::to_string(s.advanceCount);
    // The windows the state had open.
    if (!s.registersWindowShown && program_.registersWindow().loaded()) program_.registersWindow().unload();
    if (!s.memoriesWindowShown && program_.memoriesWindow().loaded()) program_.memoriesWindow().unload();
    reopenRegisterWindows();
    NotesWindow& notes = program_.notesWindow();
    if (notes.shownFlag()) {
        if (!(notes.loaded() && notes.shown)) notes.placeAndShow();
    } else if (notes.loaded() && notes.shown) {
        notes.hide();
    }
    setAdvance(s.advanceFlag == 1);
    // Cash-flow mode and date mode are entered anew, as their keys do, so every
    // label of the mode follows; the display keeps what the state showed.
    const std::string shownText = control("visualizzatore").caption;
    if (s.cashFlowMode) {
        s.cashFlowMode = 0;
        const int16_t keypad = s.keypadState;
        cashFlowModeKey();
        s.keypadState = keypad;
    } else if (control("Stampa").visible) {
        const int16_t keypad = s.keypadState;
        s.cashFlowMode = 1;
        cashFlowModeKey();
        s.keypadState = keypad;
    }
    control("visualizzatore").caption = shownText;
    if (s.dateMode) {
        // Entered anew, as the key does, so every label of the mode follows.
        s.dateMode = 0;
        const std::string display = control("visualizzatore").caption;
        dateModeKey();
        control("visualizzatore").caption = display;
    } else if (control("calend").visible) {
        // The window was in date mode and the loaded state is not: leave it.
        const int16_t keypad = s.keypadState;
        const std::string display = control("visualizzatore").caption;
        s.dateMode = 1;
        dateModeKey();
        s.keypadState = keypad;
        control("visualizzatore").caption = display;
    }
    control("eex").caption = s.sciDisplay == 1 ? "NOR" : "SCI";
    if (auto captions = files.takePendingCaptions())
        for (std::size_t l = 0; l < captions->size(); ++l) control(stateCaptionLabels[l]).caption = (*captions)[l];
    if (files.displayCaptionLost()) showX();
    const bool usa = s.dateFormatUSA != 0;
    menu("eur").checked = !usa;
    menu("usa").checked = usa;
    control("indica").caption = usa ? "U" : "E";
    control("Command1", 10).caption = usa ? "." : ",";
    showAlgebraicPage();
    setConstantsNaming(formula_->constantsNaming);
    applyAngleUnit();
    menu("piano").checked = program_.alwaysOnTop;
    refreshRegistersWindow();
    refreshMemoriesWindow();
    program_.platform().setMousePointer(MousePointer::Default);
}

}  // namespace nubo
