// Number entry and the display of the main window.
#include <cmath>

#include "core/numfmt.h"
#include "rpn/display_format.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr const char* mantissaPattern = "#,##0.############;-#,##0.###########";

// Mantissa times a power of ten, or nullopt when it leaves the double range.
std::optional<double> scaled(double mantissa, double exponent) {
    // Zero returns at once, so a zero mantissa with an exponent where pow overflows to infinity
    // gives 0 rather than 0 × inf = NaN and a refused digit.
    if (mantissa == 0) return 0.0;
    double v = mantissa * std::pow(10.0, exponent);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::string MainWindow::formatForDisplay(double v) {
    // Clearing the flag here ends the forced scientific view that showEntry sets on a long entry,
    // once a value is shown as a result.
    state.entryOverflowed = 0;
    return formatCalculatorValue(v, state.decimals, state.sciDisplay != 0, displayBound(state.decimals),
                                 program_.separators());
}

void MainWindow::showX() { setDisplay(formatForDisplay(state.X)); }

void MainWindow::showEntry() {
    auto point = state.entryText.find('.');
    std::string tail = point == std::string::npos ? std::string() : state.entryText.substr(point + 1);
    const char* sci = state.X > 0 ? "0.00E+0#" : "0.00E-0#";
    if (state.sciDisplay) {
        setDisplay(format(state.X, sci));
    } else if (control("visualizzatore").caption.size() > 23 || state.entryOverflowed) {
        setDisplay(format(state.X, sci));
        state.entryOverflowed = 1;
    } else {
        // The whole part is grouped by format, and the typed fraction digits are appended as
        // typed, so zeros the user typed after the point stay visible.
        setDisplay(format(std::trunc(state.X), "#,##0.") + tail);
    }
}

void MainWindow::setDisplay(const std::string& text) {
    Control& display = control("visualizzatore");
    // Unchanged text returns early so the registers window is not refreshed for nothing; while
    // restoringState_ is set, the refresh is skipped.
    if (display.caption == text) return;
    display.caption = text;
    if (!restoringState_) refreshRegistersWindow();
}

std::string MainWindow::formatRegister(double v) {
    // The windows' fields are narrow: the fixed form is kept below 10^(12 - decimals)
    // (1E+12 already shows as 1.00E+12 with two decimals).
    return formatCalculatorValue(v, state.decimals, state.sciDisplay != 0, 9 - state.decimals, program_.separators());
}

void MainWindow::resetExponentView() {
    control("esponente").caption.clear();
    control("mantissa").caption.clear();
    state.mantissaValue = 0;
    state.exponentValue = 0;
    state.exponentEntry = 0;
    control("esp").caption = "esp";
    control("mantissa").visible = false;
    control("indicatore").visible = false;
    control("esponente").visible = false;
    control("visualizzatore").visible = true;
}

void MainWindow::finishResult() {
    resetExponentView();
    showX();
    // After a result the stack lift is enabled and the next digit starts a new entry, so typing a
    // number pushes the result into Y.
    state.liftDisabled = 0;
    state.startNewEntry = 1;
}

void MainWindow::digitKey(int index) {
    program_.playDigitSound();
    focusEnter();
    // Indices 0..12 of the Command1 keys; any other index is dropped after the sound and focus.
    if (index < 0 || index > 12) return;
    // Modes that await a digit consume it here; only stateNormal falls through to number entry.
    switch (state.keypadState) {
    case stateNormal:
        break;
    case stateDecimals:
        decimalsDigit(index);
        return;
    case stateStore:
    case stateStoreAdd:
    case stateStoreSubtract:
    case stateStoreMultiply:
    case stateStoreDivide:
    case stateRecall:
        memoryDigit(index);
        return;
    case stateDate:
        dateTyping(control("Command1", index).caption);
        return;
    case stateCashFlow:
        cashFlowTyping(control("Command1", index).caption);
        return;
    default:
        // Date and cash-flow entry arrive with their own modes.
        return;
    }
    beginEntry();
    std::string k = control("Command1", index).caption;
    if (state.exponentEntry) {
        exponentDigit(k);
        return;
    }
    // Key 10 is always the decimal point, whatever its caption, so entryText keeps '.' as its
    // point.
    if (index == 10) k = ".";
    std::string text = state.entryText + k;
    double value = textToNumber(text);
    // The whole text is converted, so a digit that would make X infinite is caught before
    // entryText or X change.
    if (!std::isfinite(value)) {
        // Beyond the double range: the digit is refused and the entry stays as it was.
        program_.playErrorSound();
        return;
    }
    state.entryText = text;
    state.X = value;
    state.numberKeyed = 1;
    showEntry();
}

void MainWindow::beginEntry() {
    // Only the first digit lifts the stack; setting liftDisabled stops later digits of the same
    // number from lifting again.
    if (!state.liftDisabled) {
        liftStack();
        state.liftDisabled = 1;
    }
    // A new entry clears the display and text so the digit replaces X instead of being appended to
    // the old number.
    if (state.startNewEntry) {
        setDisplay("");
        state.entryText.clear();
        state.startNewEntry = 0;
        state.liftDisabled = 1;
    }
}

void MainWindow::exponentDigit(const std::string& keyText) {
    Control& exponent = control("esponente");
    std::string caption = exponent.caption;
    auto first = caption.find_first_not_of(' ');
    std::string trimmed = first == std::string::npos ? std::string() : caption.substr(first);
    // Example: the "000" set by exponentKey is longer than two characters, so only "0" is kept,
    // and typing 5 gives "05", exponent 5.
    if (trimmed.size() > 2) caption = caption.substr(caption.size() - 1);
    caption += keyText;
    double e = textToNumber(caption);
    auto x = scaled(state.mantissaValue, e);
    if (!x) {
        // The power of ten would leave the double range: refuse the digit.
        program_.playErrorSound();
        return;
    }
    state.exponentValue = e;
    exponent.caption = format(e, "###;;-###");
    state.X = *x;
    state.numberKeyed = 1;
}

void MainWindow::setExponent(double e) {
    auto x = scaled(state.mantissaValue, e);
    if (!x) {
        program_.playErrorSound();
        return;
    }
    state.exponentValue = e;
    control("esponente").caption = format(e, "00;;-00");
    state.X = *x;
}

void MainWindow::backspaceKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    if (state.keypadState == stateDate) return dateBackspace();
    if (state.keypadState == stateCashFlow) return dateBackspace();  // edits the cash-flow date
    if (state.startNewEntry) return;
    if (state.exponentEntry) {
        std::string caption = control("esponente").caption;
        if (!caption.empty()) caption.pop_back();
        // The shortened caption is applied through setExponent, which rebuilds X from the mantissa
        // and refuses an exponent that would leave the double range.
        setExponent(textToNumber(caption));
        state.liftDisabled = 1;
        return;
    }
    if (!state.entryText.empty()) state.entryText.pop_back();
    state.X = textToNumber(state.entryText);
    state.liftDisabled = 1;
    showEntry();
}

void MainWindow::changeSignKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    int16_t ks = state.keypadState;
    if (ks == stateDate) return dateChangeSign();
    if (ks != stateNormal && ks != stateCashFlow) return;   // a register or decimals digit is awaited
    // During exponent entry the sign key negates the exponent, not the mantissa.
    if (state.exponentEntry) setExponent(-state.exponentValue);
    else state.X = -state.X;
    state.numberKeyed = 1;
    state.liftDisabled = 1;
    setDisplay(formatForDisplay(state.X));
}

void MainWindow::exponentKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    if (!state.exponentEntry) {
        state.exponentEntry = 1;
        control("esp").caption = "nor";
        state.startNewEntry = 0;
        // From here X is recomputed as this mantissa times 10 to the typed exponent.
        state.mantissaValue = state.X;
        control("mantissa").caption = format(state.mantissaValue, mantissaPattern);
        state.exponentValue = 0;
        control("esponente").caption = "000";
        state.entryText.clear();
        control("visualizzatore").visible = false;
        control("mantissa").visible = true;
        control("indicatore").visible = true;
        control("esponente").visible = true;
        return;
    }
    state.exponentEntry = 0;
    control("esp").caption = "esp";
    state.liftDisabled = 1;
    state.startNewEntry = 0;
    setDisplay(numberToText(state.X));
    showEntry();
    for (const char* name : {"finestra1", "mantissa", "indicatore", "esponente"}) control(name).visible = false;
    control("visualizzatore").visible = true;
}

void MainWindow::sciKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    state.sciDisplay = state.sciDisplay ? 0 : 1;
    control("eex").caption = state.sciDisplay ? "NOR" : "SCI";
    showX();
    refreshMemoriesWindow();
}

void MainWindow::decimalsKey() {
    program_.playKeySound();
    focusEnter();
    // The value 2 remembers that decimals were asked for from cash-flow mode, so decimalsDigit
    // returns to that mode.
    if (state.keypadState == stateCashFlow) state.numberKeyed = 2;
    state.keypadState = stateDecimals;
}

void MainWindow::decimalsDigit(int index) {
    // The point key and the other keys above 9 set zero decimals.
    state.decimals = static_cast<int16_t>(index <= 9 ? index : 0);
    state.startNewEntry = 1;
    showX();
    refreshMemoriesWindow();
    if (state.numberKeyed == 2) {
        state.keypadState = stateCashFlow;
        state.numberKeyed = 0;
    } else {
        // Outside cash flow the keypad goes back to date mode when it is on, else to normal entry.
        state.keypadState = state.dateMode ? stateDate : stateNormal;
    }
}

}  // namespace nubo
