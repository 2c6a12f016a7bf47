// ENT and the twenty operation keys of the RPN keypad.
#include <cmath>

#include "core/runtime_errors.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

// Every level moves up one. X keeps its value, so it also sits in Y until a new entry replaces it.
// The value pushed out of V is kept in stackSpare.
void MainWindow::liftStack() {
    CalcState& s = state;
    s.stackSpare = s.V;
    s.V = s.U;
    s.U = s.S;
    s.S = s.R;
    s.R = s.T;
    s.T = s.Z;
    s.Z = s.Y;
    s.Y = s.X;
    s.startNewEntry = 1;
}

// This is the same shift as liftStack, but the old V is discarded and startNewEntry is left to
// enterKey.
void MainWindow::enterLift() {
    CalcState& s = state;
    s.V = s.U;
    s.U = s.S;
    s.S = s.R;
    s.R = s.T;
    s.T = s.Z;
    s.Z = s.Y;
    s.Y = s.X;
}

// Each of Y to U takes the level above it, and V keeps its value, so it ends up in both U and V. X
// is untouched because callers write the result there first. With Y = 5 and X = 3, "-" sets X = 2
// and Z moves down into Y.
void MainWindow::drop() {
    CalcState& s = state;
    s.Y = s.Z;
    s.Z = s.T;
    s.T = s.R;
    s.R = s.S;
    s.S = s.U;
    s.U = s.V;
    s.liftDisabled = 0;
    s.startNewEntry = 1;
}

void MainWindow::enterKey() {
    program_.playKeySound();
    focusEnter();
    if (state.keypadState == stateDate) return dateEnter();
    state.entryOverflowed = 0;
    enterLift();
    state.startNewEntry = 1;
    // With lift disabled, the next number typed overwrites the copy of X instead of lifting again.
    state.liftDisabled = 1;
    state.entryText.clear();
    resetExponentView();
    showX();
    refreshRegistersWindow();
}

// Cancels a recall that is waiting for its digit and returns to the cash-flow or date state it
// began in.
void MainWindow::abandonPendingRecall() {
    if (state.keypadState == stateRecall && state.numberKeyed == 2) {
        state.keypadState = stateCashFlow;
        state.numberKeyed = 0;
    }
    if (state.keypadState == stateRecall && state.returnToDateMode == 1) {
        state.keypadState = stateDate;
        state.returnToDateMode = 0;
    }
}

// NaN is reported as invalidCall and infinity as overflow. On true, callers return before writing
// X, so the stack is left unchanged.
bool MainWindow::rejectNonFinite(double result) {
    if (std::isfinite(result)) return false;
    state.errorCode = 0;
    state.runtimeErrorNumber = std::isnan(result) ? runtime::invalidCall : runtime::overflow;
    showError();
    return true;
}

// Unlike showError, this raises a critical message box. It joins program texts 11500 and 11501
// with the runtime error number and its text.
void MainWindow::reportPowerFailure(int runtimeError) {
    program_.playErrorSound();
    std::string text = program_.text(11500) + "\r\n" + program_.text(11501) +
                       numberToText(runtimeError) + ": " + runtimeErrorText(runtimeError);
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Critical, caption);
}

void MainWindow::operationKey(int index) {
    program_.playKeySound();
    focusEnter();
    if (index < 0 || index > 19) return;
    CalcState& s = state;
    int16_t& ks = s.keypadState;
    // Returns the keypad to stateNormal unless the current state is one of those listed.
    auto zeroUnless = [&ks](std::initializer_list<int16_t> keep) {
        for (int16_t k : keep)
            if (ks == k) return;
        ks = stateNormal;
    };
    auto dropAndShow = [this] {
        drop();
        resetExponentView();
        showX();
    };
    auto error = [this](int16_t code) {
        state.errorCode = code;
        showError();
    };

    // In the store state the four arithmetic keys choose the store operation that memoryDigit will
    // perform. pending[] follows the key order -, +, ×, /, so STO then "+" (index 1) gives
    // stateStoreAdd.
    if (index <= 3) {
        if (ks == stateDecimals) {
            // The decimals digit was awaited: the arithmetic is not done.
            ks = stateNormal;
            error(index == 3 ? 1 : 0);
            return;
        }
        if (ks == stateStore) {
            static constexpr int16_t pending[4] = {stateStoreSubtract, stateStoreAdd, stateStoreMultiply,
                                                   stateStoreDivide};
            ks = pending[index];
            return;
        }
    }
    // A pending recall survives only the arithmetic keys and ":".
    if (index >= 4 && index <= 18) abandonPendingRecall();

    switch (index) {
    case 0: {  // "-"
        double r = s.Y - s.X;
        s.lastX = s.X;
        if (rejectNonFinite(r)) return;
        s.X = r;
        dropAndShow();
        zeroUnless({stateDate, stateCashFlow});
        break;
    }
    case 1: {  // "+"
        double r = s.X + s.Y;
        s.lastX = s.X;
        if (rejectNonFinite(r)) return;
        s.X = r;
        dropAndShow();
        break;
    }
    case 2: {  // "X"
        double r = s.Y * s.X;
        s.lastX = s.X;
        if (rejectNonFinite(r)) return;
        s.X = r;
        dropAndShow();
        zeroUnless({stateDate, stateCashFlow});
        break;
    }
    case 3: {  // "/"
        if (s.X == 0) {
            error(1);
            return;
        }
        double r = s.Y / s.X;
        s.lastX = s.X;
        if (rejectNonFinite(r)) return;
        s.X = r;
        dropAndShow();
        break;
    }
    // For example, X = 25 and Y = 200 give 12.5. There is no drop, so the total stays in Y.
    case 4: {  // "%T": percentage of the total
        ks = stateNormal;
        s.lastX = s.X;
        if (s.Y == 0) return error(1);
        double r = 100 * s.X / s.Y;
        if (rejectNonFinite(r)) return;
        s.X = r;
        finishResult();
        break;
    }
    // For example, Y = 80 and X = 100 give 100·20/80 = 25.
    case 5: {  // "D%": percentage difference
        zeroUnless({stateCashFlow});
        s.lastX = s.X;
        if (s.Y == 0) return error(1);
        double r = 100 * (s.X - s.Y) / s.Y;
        if (rejectNonFinite(r)) return;
        s.X = r;
        finishResult();
        break;
    }
    // For example, Y = 200 and X = 15 give 30, and Y keeps the base.
    case 6: {  // "%"
        zeroUnless({stateCashFlow});
        s.lastX = s.X;
        double r = s.Y * s.X / 100;
        if (rejectNonFinite(r)) return;
        s.X = r;
        finishResult();
        break;
    }
    case 7: {  // "1/x"
        s.lastX = s.X;
        if (s.X == 0) return error(1);
        s.X = 1 / s.X;
        finishResult();
        zeroUnless({stateCashFlow});
        break;
    }
    case 8: {  // "y^x"; in cash-flow mode it steps forward through the flows
        if (ks == stateCashFlow) return flowStepKey(1);
        ks = stateNormal;
        s.lastX = s.X;
        double r = std::pow(s.Y, s.X);
        // pow(0, negative) returns infinity, but it is reported as invalidCall rather than
        // overflow. For example, Y = 0 and X = −1 give invalidCall.
        if (!std::isfinite(r) || (s.Y == 0 && s.X < 0)) {
            bool invalid = std::isnan(r) || (s.Y == 0 && s.X < 0);
            return reportPowerFailure(invalid ? runtime::invalidCall : runtime::overflow);
        }
        s.X = r;
        dropAndShow();
        break;
    }
    case 9: {  // "e^x"
        ks = stateNormal;
        s.lastX = s.X;
        double r = std::exp(s.X);
        // Overflow is the only failure here. For example, X = 710 gives infinity.
        if (!std::isfinite(r)) return reportPowerFailure(runtime::overflow);
        s.X = r;
        finishResult();
        break;
    }
    case 10: {  // square root; in cash-flow mode it steps backward
        if (ks == stateCashFlow) return flowStepKey(-1);
        if (s.X < 0) return error(16);
        s.lastX = s.X;
        s.X = std::sqrt(s.X);
        finishResult();
        ks = stateNormal;
        break;
    }
    case 11:    // "Ln"
    case 12: {  // "Log"; in cash-flow mode it clears the flows
        if (index == 12 && ks == stateCashFlow) return clearFlows();
        if (index == 11) zeroUnless({stateCashFlow});
        // Zero reports code 2 and a negative value reports code 14, before lastX is touched.
        if (s.X == 0) return error(2);
        if (s.X < 0) return error(14);
        s.lastX = s.X;
        // Log is computed as ln x / ln 10.
        s.X = index == 11 ? std::log(s.X) : std::log(s.X) / std::log(10.0);
        finishResult();
        if (index == 12) ks = stateNormal;
        break;
    }
    case 13:  // "Can": clear x
        if (ks == stateDate) return dateClear();
        s.X = 0;
        s.entryText = "0";
        s.startNewEntry = 1;
        // The next digit typed replaces this zero without lifting the stack.
        s.liftDisabled = 1;
        resetExponentView();
        showX();
        zeroUnless({stateCashFlow});
        break;
    case 14:  // "x-y"
        if (ks == stateDate) return dateExchange();
        s.stackSpare = s.X;
        s.X = s.Y;
        s.Y = s.stackSpare;
        finishResult();
        zeroUnless({stateCashFlow});
        break;
    // All eight levels rotate, and X wraps round to V through stackSpare.
    case 15:  // "GIU": roll down
        s.stackSpare = s.X;
        s.X = s.Y;
        s.Y = s.Z;
        s.Z = s.T;
        s.T = s.R;
        s.R = s.S;
        s.S = s.U;
        s.U = s.V;
        s.V = s.stackSpare;
        finishResult();
        refreshRegistersWindow();
        zeroUnless({stateDate, stateCashFlow});
        break;
    case 16:  // "ULT": last x
        if (ks == stateDate) return dateLastX();
        s.entryOverflowed = 0;
        // Lifting happens only when lift is enabled. After it, lift is disabled so that typing
        // replaces the recalled value. After ENT, X is simply overwritten.
        if (!s.liftDisabled) {
            liftStack();
            s.liftDisabled = 1;
        }
        s.X = s.lastX;
        finishResult();
        refreshRegistersWindow();
        break;
    case 17:  // "int"
    case 18:  // "fra"
        s.lastX = s.X;
        // trunc rounds towards zero, so −2.7 gives −2 for "int" and −0.7 for "fra". Neither key
        // drops the stack.
        s.X = index == 17 ? std::trunc(s.X) : s.X - std::trunc(s.X);
        showX();
        s.liftDisabled = 0;
        s.startNewEntry = 1;
        break;
    // Index 19 outside date and cash-flow modes does nothing.
    default:  // ":" types the date separator in date mode
        if (ks == stateDate) dateTyping("/");
        else if (ks == stateCashFlow) cashFlowTyping("/");
        break;
    }
}

}  // namespace nubo
