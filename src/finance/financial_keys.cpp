// The time-value-of-money keys of the main window, the payment timing and
// leasing with its instalments paid in advance.
#include <cmath>

#include "core/numfmt.h"
#include "core/checked_cast.h"
#include "finance/tvm.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
// Every enumerator other than the first four, FV included, reaches the final return, so the
// reference is to FV.
double& registerOf(CalcState& s, FinancialRegister r) {
    switch (r) {
    case FinancialRegister::n: return s.n;
    case FinancialRegister::i: return s.i;
    case FinancialRegister::PV: return s.PV;
    case FinancialRegister::PMT: return s.PMT;
    case FinancialRegister::FV: break;
    }
    return s.FV;
}

}  // namespace

// The solver input is a copy of the five registers plus the payment timing, the advance count and
// the leasing switch; the solvers never write back into CalcState.
TvmRegisters tvmRegisters(const CalcState& s) {
    TvmRegisters t;
    t.n = s.n;
    t.i = s.i;
    t.PV = s.PV;
    t.PMT = s.PMT;
    t.FV = s.FV;
    t.advance = s.advanceFlag;
    t.advanceCount = s.advanceCount;
    t.leasing = s.leasingMode != 0;
    return t;
}

void MainWindow::financialKey(FinancialRegister r) {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    double& reg = registerOf(s, r);
    // Store puts X into the register and recall lifts the stack and brings the register into X.
    // Any state other than store, recall or normal ignores the key.
    switch (s.keypadState) {
    case stateStore:
        reg = s.X;
        s.numberKeyed = 0;
        s.keypadState = stateNormal;
        s.startNewEntry = 1;
        showX();
        refreshMemoriesWindow();
        return;
    case stateRecall:
        liftStack();
        s.X = reg;
        s.liftDisabled = 0;
        s.startNewEntry = 1;
        s.keypadState = stateNormal;
        showX();
        return;
    case stateNormal:
        break;
    default:
        return;
    }
    // A number typed just before the key is stored, not computed: typing 5 then the key sets the
    // register to 5.
    if (s.numberKeyed == 1) {
        reg = s.X;
        s.numberKeyed = 0;
        s.liftDisabled = 1;
        s.startNewEntry = 1;
        showX();
        refreshMemoriesWindow();
        return;
    }
    computeFinancial(r);
}

void MainWindow::computeFinancial(FinancialRegister r) {
    CalcState& s = state;
    double& reg = registerOf(s, r);
    // Only n and i are found by searching, so only they show the hourglass, and it is reset before
    // any error is shown.
    const bool search = r == FinancialRegister::n || r == FinancialRegister::i;
    const bool leasingPayment = s.leasingMode && r == FinancialRegister::PMT;
    // PMT must be zeroed before tvmRegisters copies the registers below, or the old payment would
    // enter the leasing solve.
    if (leasingPayment) {
        // The present value stays in Y while the payment is found by linearity.
        s.X = s.PV;
        s.Y = s.PV;
        s.PMT = 0;
    }
    TvmRegisters t = tvmRegisters(s);
    if (search) program_.platform().setMousePointer(MousePointer::Hourglass);
    TvmOutcome out;
    switch (r) {
    case FinancialRegister::n: out = solvePeriods(t, s.decimals); break;
    case FinancialRegister::i: out = solveRate(t, s.decimals); break;
    case FinancialRegister::PV: out = presentValue(t); break;
    case FinancialRegister::PMT: out = payment(t); break;
    case FinancialRegister::FV: out = futureValue(t); break;
    }
    if (search) program_.platform().setMousePointer(MousePointer::Default);

    if (!out.ok()) {
        // A search leaves in its register the last value it tried.
        if (search && (out.errorCode == 18 || out.errorCode == 19 || out.runtimeError)) reg = out.lastTried;
        // Other failures leave the register as it was. For a leasing payment X already holds PV,
        // which is shown before the error.
        if (search) s.numberKeyed = 0;
        s.errorCode = static_cast<int16_t>(out.errorCode);
        s.runtimeErrorNumber = out.runtimeError;
        if (leasingPayment) showX();
        showError();
        refreshMemoriesWindow();
        return;
    }
    // The register keeps the full result while X takes the shown form; the two may differ.
    reg = out.value;
    s.X = out.shown;
    s.numberKeyed = 0;
    s.keypadState = stateNormal;
    s.startNewEntry = 1;
    showX();
    refreshMemoriesWindow();
    // After a payment the next number typed replaces it rather than lifting it into Y.
    s.liftDisabled = (r == FinancialRegister::PMT && !s.leasingMode) ? 1 : 0;
}

void MainWindow::advanceKey() {
    program_.playKeySound();
    focusEnter();
    // In cash-flow mode the same key runs the flows instead of changing the timing.
    if (state.cashFlowMode) return flowRunKey();
    setAdvance(state.advanceKeyState == 1);
}

void MainWindow::setAdvance(bool advance) {
    // advanceKeyState is always the opposite of advanceFlag, so advanceKey calling
    // setAdvance(advanceKeyState == 1) flips the timing on each press.
    state.advanceKeyState = advance ? 0 : 1;
    state.advanceFlag = advance ? 1 : 0;
    control("anticipati").caption = advance ? "POS" : "ANT";
    control("an").caption = advance ? "A" : "P";
}

void MainWindow::leasingKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    bool on = !state.leasingMode;
    state.leasingMode = on ? 1 : 0;
    // Both switching on and switching off clear the count, and the caption below returns to "c/a"
    // until a count is stored again.
    state.advanceCount = 0;
    // Leasing is always switched on with the advance flag off.
    if (on) setAdvance(false);
    control("canoni").caption = "c/a";
    showFinancialKeys();
    refreshMemoriesWindow();
}

void MainWindow::showFinancialKeys() {
    const bool leasing = state.leasingMode != 0;
    for (const char* name : {"interesse", "valore_attuale", "movimenti_periodici", "valore_futuro", "Leasing"})
        control(name).visible = true;
    // In leasing the instalment-count key takes the place of the timing and amortization keys.
    control("canoni").visible = leasing;
    control("anticipati").visible = !leasing;
    control("an").visible = !leasing;
    control("ammortamento").visible = !leasing;
    control("anticipati").caption = state.advanceKeyState ? "ANT" : "POS";
}

void MainWindow::advanceCountKey() {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    // More than 100 instalments, or a negative count, cannot be paid in advance.
    if (s.X > 100 || s.X < 0) {
        s.errorCode = 15;
        showError();
        return;
    }
    switch (s.keypadState) {
    case stateStore:
        s.advanceCount = clampToInteger<int16_t>(std::floor(s.X));  // NaN passes the range check above
        s.X = s.advanceCount;
        s.numberKeyed = 0;
        s.keypadState = stateNormal;
        s.startNewEntry = 1;
        showX();
        break;
    case stateRecall:
        liftStack();
        s.X = s.advanceCount;
        s.liftDisabled = 0;
        s.startNewEntry = 1;
        s.keypadState = stateNormal;
        showX();
        break;
    case stateNormal:
        s.advanceCount = clampToInteger<int16_t>(std::floor(s.X));
        s.X = s.advanceCount;
        s.numberKeyed = 0;
        s.liftDisabled = 1;
        s.startNewEntry = 1;
        showX();
        break;
    default:
        return;
    }
    // The key caption shows the count after each store, recall or direct entry; ignored states
    // returned before reaching it.
    control("canoni").caption = numberToText(s.advanceCount);
    refreshMemoriesWindow();
}

}  // namespace nubo
