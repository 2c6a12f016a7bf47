// The calculator as the formula evaluator sees it: the stack, the memories,
// the error routine, messages and the progress display of the main window.
#pragma once

#include <algorithm>

#include "core/checked_cast.h"
#include "formula/evaluator.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

// Implements FormulaHost over the window's CalcState and the program's platform services; it keeps
// only a reference, so the MainWindow must outlive it.
class MainWindow::FormulaBridge : public FormulaHost {
public:
    explicit FormulaBridge(MainWindow& form) : f_(form) {}
    // The letters are the box constant names; any letter other than X, Y, Z, T, R, S or U reads V.
    double stackValue(char reg) override {
        const CalcState& s = f_.state;
        switch (reg) {
        case 'X': return s.X;
        case 'Y': return s.Y;
        case 'Z': return s.Z;
        case 'T': return s.T;
        case 'R': return s.R;
        case 'S': return s.S;
        case 'U': return s.U;
        default: return s.V;
        }
    }
    // The digit is folded modulo 10 into the ten memories, so 13 reads memory 3.
    double memoryValue(int digit) override { return f_.state.memories[static_cast<std::size_t>(digit % 10)]; }
    // The previous X goes to lastX before being overwritten, as in a keyed operation, and the
    // registers window is redrawn at once; each evaluated flat text calls this.
    void setResult(double value) override {
        f_.state.lastX = f_.state.X;
        f_.state.X = value;
        f_.refreshRegistersWindow();
    }
    // The error code is narrowed to 16 bits before the window shows the error.
    void reportError(int errorCode, int runtimeError) override {
        f_.state.errorCode = static_cast<int16_t>(errorCode);
        f_.state.runtimeErrorNumber = runtimeError;
        f_.showError();
    }
    void checkMessage(const std::string& text) override {
        f_.program_.platform().beep();
        f_.program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, f_.caption);
    }
    std::string text(int baseId) override { return f_.program_.text(baseId); }
    // Seconds since midnight from the wall clock, e.g. 01:02:03.500 gives 3723.5.
    double seconds() override {
        DateTime t = f_.program_.platform().now();
        return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
    }
    void showProgress() override { f_.showProgress(true); }
    void hideProgress() override { f_.showProgress(false); }
    // Both bar widths are rounded to integers and kept at least 15 twips wide, so a zero or
    // negative width still leaves a visible bar.
    void setProgressBars(double phaseTwips, double positionTwips) override {
        f_.control("barra").width = std::max(15, clampToInteger<int>(phaseTwips));
        f_.control("barra1").width = std::max(15, clampToInteger<int>(positionTwips));
    }
    void processEvents() override { f_.program_.platform().processEvents(); }

private:
    MainWindow& f_;
};

}  // namespace nubo
