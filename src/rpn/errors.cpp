// The error routine of the main window.
#include "core/numfmt.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

std::string MainWindow::runtimeErrorText(int number) const {
    // The run-time library's own messages, which do not follow the program's language.
    switch (number) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 11: return "Division by zero";
    default: return "Application-defined or object-defined error";
    }
}

std::string MainWindow::faultDescription(int number) const {
    constexpr int firstText = 29000;  // + the run-time error number; 29001 for any other
    switch (number) {
    case 5:
    case 6:
    case 7:
    case 11: return program_.text(firstText + number);
    default: return program_.text(firstText + 1);
    }
}

void MainWindow::showError() {
    CalcState& s = state;
    if (s.algebraicMode) return showFormulaError();  // it plays the sound unless it stays silent
    program_.playErrorSound();
    if (s.runtimeErrorNumber != 0) {
        const int number = s.runtimeErrorNumber;
        s.runtimeErrorNumber = 0;
        showUnforeseenErrorBox(number);
        return;
    }
    // A half-typed exponent would hide the message; the error ends it, keeping X.
    if (s.exponentEntry) resetExponentView();
    // Code 0 has no text of its own: the general "Errore" says that the key was refused.
    int code = s.errorCode > 0 ? s.errorCode : 1;
    setDisplay(program_.text(3999 + code));
    s.startNewEntry = 1;
    s.liftDisabled = 1;
    s.errorCode = 0;
}

void MainWindow::reportUnforeseenError(int runtimeError) {
    program_.playErrorSound();
    showUnforeseenErrorBox(runtimeError);
}

void MainWindow::showUnforeseenErrorBox(int runtimeError) {
    std::string text = program_.text(11502) + "\r\n" + program_.text(11501) + numberToText(runtimeError) + ": " +
                       runtimeErrorText(runtimeError);
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Critical, caption);
}

}  // namespace nubo
