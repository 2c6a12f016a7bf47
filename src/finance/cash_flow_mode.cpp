// Cash-flow mode of the main window: up to 600 dated movements typed with
// "Data/gg" and "Vers/prel", browsed, cleared, and "r&un" for the closing
// amount, the opening amount or the rate at which they balance.
#include <cmath>

#include "core/numfmt.h"
#include "core/runtime_errors.h"
#include "finance/cash_flows.h"
#include "rpn/key_tips.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
std::size_t at(int k) { return static_cast<std::size_t>(k); }

// Yields -1, 0 or 1, so flowRunKey can compare the first and the last amounts whatever their size.
int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The position counts from 1 and a text too short gives false: charAt("5/3/24", 2, '/') and
// charAt("15/3/24", 3, '/') are both true.
bool charAt(const std::string& text, std::size_t position, char c) {
    return text.size() >= position && text[position - 1] == c;
}

// The number a label shows, 0 when it is empty.
int labelNumber(const Control& label) {
    double v = textToNumber(label.caption);
    // Any other value, such as a negative number or one past 601, also reads as 0, which the step
    // keys treat as no movement shown.
    return v >= 0 && v <= CalcState::maxFlows + 1 ? static_cast<int>(v) : 0;
}
}  // namespace

// Gives the financial keys their cash-flow roles; the caller sets widths and positions first, and
// restoreOrdinaryKeys undoes both.
void MainWindow::showCashFlowCaptions() {
    control("numero_periodi").caption = program_.text(71);
    control("valore_attuale").caption = program_.text(70);
    control("valore_futuro").caption = "i";
    control("anticipati").caption = "r&un";
    control("tasto", 8).caption = program_.text(68);
    control("tasto", 10).caption = program_.text(69);
    control("tasto", 12).caption = "C/T";
    control("Stampa").caption = program_.text(11);
}

// Puts back the widths, positions and captions of the ordinary financial keys, and shows keys 9
// and 11 while hiding key 19.
void MainWindow::restoreOrdinaryKeys() {
    control("numero_periodi").width = 495;
    control("valore_attuale").width = 495;
    control("valore_attuale").left = 1320;
    control("valore_futuro").left = 2520;
    control("valore_futuro").caption = "fut";
    control("tasto", 8).width = 495;
    control("tasto", 10).width = 495;
    control("tasto", 8).caption = "&y^x";
    control("tasto", 10).caption = "/\u00AF&x";
    control("tasto", 12).caption = "Lo&g";
    control("tasto", 9).visible = true;
    control("tasto", 11).visible = true;
    control("tasto", 19).visible = false;
    showFinancialKeys();
}

// Does nothing outside cash-flow mode, so it can be called from any key without undoing an
// ordinary layout twice.
void MainWindow::leaveCashFlowMode() {
    CalcState& s = state;
    if (!s.cashFlowMode) return;
    restoreOrdinaryKeys();
    s.keypadState = stateNormal;
    s.numberKeyed = 0;
    s.cashFlowMode = 0;
    for (const char* name : {"Stampa", "fin_data", "movimento", "fin_n", "controll"}) control(name).visible = false;
    control("numero_periodi").caption = "n";
    control("interesse").visible = true;
    control("valore_attuale").caption = program_.text(20);
    Control& payment = control("movimenti_periodici");
    payment.left = 1920;
    payment.top = 240;
    payment.height = 375;
    payment.caption = program_.text(73);
}

void MainWindow::cashFlowModeKey() {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    Control& keypad = control("Frame1");
    keypad.visible = false;
    // Date mode ends, and the ordinary financial keys come back first.
    s.dateMode = 0;
    s.returnToDateMode = 0;
    control("calend").visible = false;
    control("nom_giorno").visible = false;
    // Read before restoreOrdinaryKeys, which changes nothing in the mode flag: the key toggles
    // between entering and leaving the mode.
    const bool on = !s.cashFlowMode;
    restoreOrdinaryKeys();
    if (on) {
        s.keypadState = stateCashFlow;
        s.cashFlowMode = 1;
        for (const char* name : {"an", "movimenti_periodici", "Leasing", "canoni", "interesse", "ammortamento"})
            control(name).visible = false;
        control("tasto", 11).visible = false;
        control("tasto", 9).visible = false;
        for (const char* name : {"fin_data", "movimento", "fin_n", "controll", "Stampa", "anticipati"})
            control(name).visible = true;
        control("tasto", 19).visible = true;
        control("numero_periodi").width = 1200;
        control("valore_attuale").width = 1200;
        control("valore_attuale").left = 1440;
        control("valore_futuro").left = 2710;
        control("tasto", 8).width = 940;
        control("tasto", 10).width = 980;
        showCashFlowCaptions();
    } else {
        leaveCashFlowMode();
        // The display may still hold a date or an amount as typed: it shows X again.
        resetExponentView();
        showX();
    }
    // The keypad frame stays hidden while controls move and change, and the key tips are applied
    // to the final layout.
    keypad.visible = true;    applyKeyTips(program_);
}

void MainWindow::cashFlowTyping(const std::string& keyText) {
    // The entry is reread only when appendDateKey reports true for the key just typed.
    if (appendDateKey(keyText)) applyFlowEntry();
}

void MainWindow::applyFlowEntry() {
    CalcState& s = state;
    const std::string& t = s.entryText;
    // A point is a decimal point here: 10.5 is an amount or a rate, not a date.
    if (!(charAt(t, 2, '/') || charAt(t, 3, '/'))) {
        s.X = textToNumber(t);
        refreshRegistersWindow();
        return;
    }
    // A wrong month or day is said as soon as the year is not 0 ("31/4/2").
    s.dateRejected = 0;
    parseEntryDate(DateCheck::flowTyping);
    // The flag is cleared on both sides, so a rejection seen while typing does not carry over to
    // the next key.
    s.dateRejected = 0;
}

// The target movement is the half-filled one, or the next one when the last was complete; past 600
// it shows error 4 and returns true so the caller stops.
bool MainWindow::flowIndexFull() {
    CalcState& s = state;
    const int k = s.flowHalf ? s.flowIndex : s.flowIndex + 1;
    if (k <= CalcState::maxFlows) return false;
    s.errorCode = 4;
    showError();
    return true;
}

// Two keys make a movement: the first increments flowIndex and marks it half-filled, the second,
// date or amount in either order, completes it.
void MainWindow::advanceFlow() {
    CalcState& s = state;
    if (s.flowHalf) {
        s.flowHalf = 0;  // the movement is complete
    } else {
        ++s.flowIndex;
        s.flowHalf = 1;  // a new movement
    }
    // The control label shows the first character of the flag's text dropped.
    control("controll").caption = numberToText(s.flowHalf).substr(1);
}

std::string MainWindow::flowDateText(int k) {
    const double v = state.flowDate[at(k)];
    // Day counts show as plain numbers, calendar dates in the user's day/month order.
    if (isDayCount(v)) return numberToText(v);
    return formatDate(decodeDate(v, false), state.dateFormatUSA != 0, true);
}

// False when the key must stop; the error has been shown already.
bool MainWindow::beginFlowEntry(bool date) {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    // A pending "Mem" or "Ric" digit is given up: this key belongs to cash-flow mode.
    if (s.keypadState != stateCashFlow) {
        s.keypadState = stateCashFlow;
        s.numberKeyed = 0;
    }
    // The movement the value goes to; from the third on, the one before must
    // already have the other value (its amount for a date, its date for an amount).
    const int k = s.flowHalf ? s.flowIndex : s.flowIndex + 1;
    // Example: with movement 2 lacking its amount, a date for movement 3 gives error 10; an amount
    // for 3 with no date on 2 gives error 9.
    const auto& previous = date ? s.flowAmount : s.flowDate;
    if (k >= 3 && k <= CalcState::maxFlows + 1 && previous[at(k - 1)] == 0) {
        s.errorCode = date ? 10 : 9;
        showError();
        return false;
    }
    return true;
}

void MainWindow::flowDateKey() {
    if (!beginFlowEntry(true)) return;
    CalcState& s = state;
    s.startNewEntry = 1;
    s.liftDisabled = 1;
    resetExponentView();
    s.dateRejected = 0;
    if (parseEntryDate(DateCheck::complete)) {
        s.dateRejected = 0;
        return;
    }
    // A slash at the second or third character marks a date, so "15/3/24" is stored as a date and
    // "30" as a day count.
    const bool dated = charAt(s.entryText, 2, '/') || charAt(s.entryText, 3, '/');
    if (flowIndexFull()) return;
    // The date label shows the fields as they were typed, or the day count as a number.
    const std::string typed = dated ? s.dateField1 + "/" + s.dateField2 + "/" + s.dateFieldYear : numberToText(s.X);
    s.entryText.clear();
    setDisplay("");
    control("fin_data").caption = typed;
    advanceFlow();
    const int index = s.flowIndex;
    if (dated) {
        const CalcState::DateSlot& d = s.dateSlots[2];
        // The European encoding: 31/8/2023 becomes 31 + 8/100 + 2023/1000000 = 31.082023.
        s.flowDate[at(index)] = d.day + d.month / 100 + d.year / 1000000;
    } else {
        // A day count is its own gap to the previous movement, so it goes to the gap array too.
        s.flowDate[at(index)] = s.X;
        s.flowGap[at(index)] = s.X;
    }
    control("fin_n").caption = numberToText(index).substr(1);
    s.liftDisabled = 0;
    // A new movement may already hold an amount, as after browsing back; it is shown so the user
    // sees what the date now pairs with.
    if (s.flowHalf) {
        s.X = s.flowAmount[at(index)];
        if (s.X != 0) {
            showX();
            control("movimento").caption = control("visualizzatore").caption;
            setDisplay("");
        } else {
            control("movimento").caption.clear();
        }
    }
    s.returnToDateMode = 0;
    refreshRegistersWindow();
}

void MainWindow::flowAmountKey() {
    if (!beginFlowEntry(false)) return;
    CalcState& s = state;
    if (flowIndexFull()) return;
    s.startNewEntry = 1;
    s.liftDisabled = 1;
    resetExponentView();
    // A date still being typed stays on the display as text rather than being replaced by the
    // amount in X.
    if (charAt(s.entryText, 3, '/')) {
        setDisplay(s.entryText);
    } else {
        showX();
        control("movimento").caption = control("visualizzatore").caption;
        setDisplay("");
    }
    s.entryText.clear();
    advanceFlow();
    const int index = s.flowIndex;
    s.flowAmount[at(index)] = s.X;
    control("fin_n").caption = numberToText(index).substr(1);
    // Shows the stored date of a movement that already has one, and an empty label otherwise.
    if (s.flowHalf) {
        control("fin_data").caption.clear();
        if (s.flowDate[at(index)] != 0) control("fin_data").caption = flowDateText(index);
    }
}

void MainWindow::showFlow(int k) {
    CalcState& s = state;
    control("controll").caption.clear();
    // One index below k with no half pending, so the next date or amount key advances back onto
    // movement k and overwrites it.
    s.flowIndex = static_cast<int16_t>(k - 1);
    s.flowHalf = 0;
    s.entryText = numberToText(s.flowAmount[at(k)]);
    s.X = s.flowAmount[at(k)];
    // What is typed next replaces the amount shown rather than extending it.
    s.startNewEntry = 1;
    s.liftDisabled = 1;
    showX();
    control("movimento").caption = control("visualizzatore").caption;
    control("fin_n").caption = numberToText(k).substr(1);
    control("fin_data").caption = flowDateText(k);
}

void MainWindow::flowStepKey(int step) {
    const int shown = labelNumber(control("fin_n"));
    // An empty label reads as 0: a step forward then shows movement 1, a step back gives error 15.
    if ((step > 0 && shown >= CalcState::maxFlows) || (step < 0 && shown <= 1)) {
        state.errorCode = 15;
        showError();
        return;
    }
    showFlow(shown + step);
}

void MainWindow::flowPageKey(int keyCode) {
    const int shown = labelNumber(control("fin_n"));
    const CalcState& s = state;
    switch (keyCode) {
    case key::Home: return showFlow(1);
    case key::End: return showFlow(lastCashFlow(s.flowDate));
    // Moves forward up to ten movements, to the last of them that has a date; with shown at 5 and
    // dates up to 12 the target is 12, and with none ahead nothing happens.
    case key::PageUp: {
        int target = 0;
        for (int k = shown + 1; k <= std::min(shown + 10, CalcState::maxFlows); ++k)
            if (s.flowDate[at(k)] != 0) target = k;
        if (target) showFlow(target);
        return;
    }
    // Moves back ten movements, stopping at movement 1.
    case key::PageDown: return showFlow(std::max(shown - 10, 1));
    default: return;
    }
}

// The rate is cleared with the movements, so the next run searches for a rate instead of computing
// an amount.
void MainWindow::clearFlows() {
    CalcState& s = state;
    for (int k = 1; k <= CalcState::maxFlows; ++k) {
        s.flowDate[at(k)] = 0;
        s.flowAmount[at(k)] = 0;
    }
    s.flowIndex = 0;
    s.flowHalf = 0;
    s.dailyRate = 0;
    for (const char* name : {"fin_n", "fin_data", "movimento"}) control(name).caption.clear();
    setDisplay("");
    // The emptied display starts a new entry: a half-typed date must not live on unseen.
    s.entryText.clear();
    s.startNewEntry = 1;
}

void MainWindow::flowRateKey() {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    if (s.keypadState == stateRecall) {
        // After "Ric" the stored daily rate is shown as an annual percentage, compounded over 365
        // days.
        double rate = 100 * (std::pow(1 + s.dailyRate, 365) - 1);
        if (!std::isfinite(rate)) return reportRuntimeError(runtime::overflow);
        if (s.dailyRate != 0) {
            const double scale = std::pow(10.0, s.decimals + 5);
            rate = std::floor(scale * rate + 5) / scale;
        }
        s.X = rate;
        s.keypadState = stateCashFlow;
        s.numberKeyed = 0;
        s.startNewEntry = 1;
        showX();
        refreshRegistersWindow();
        return;
    }
    // Alone, or after "Mem": the annual rate in X becomes the daily rate.
    const double base = 1 + s.X / 100;
    // A base below 0 means a rate under -100 %, whose 365th root has no real value.
    if (base < 0) {
        s.keypadState = stateCashFlow;
        s.numberKeyed = 0;
        return reportRuntimeError(runtime::invalidCall);
    }
    // Example: 10 in X gives 1.1^(1/365) - 1, about 0.000261 a day.
    s.dailyRate = std::pow(base, 1.0 / 365) - 1;
    s.keypadState = stateCashFlow;
    s.numberKeyed = 0;
    showX();
    s.liftDisabled = 1;
    s.startNewEntry = 1;
}

void MainWindow::flowRunKey() {
    Platform& p = program_.platform();
    p.playSound("yes.wav");
    CalcState& s = state;
    control("controll").caption.clear();
    const int m = lastCashFlow(s.flowDate);
    // First and last movements of the same sign, or both 0, cannot balance: error 7.
    if (sign(s.flowAmount[at(m)]) == sign(s.flowAmount[1])) {
        s.errorCode = 7;
        showError();
        return;
    }
    // Calendar dates are turned into day gaps here; day-count lists already hold their gaps.
    if (cashFlowsDated(s.flowDate, m)) recomputeCashFlowGaps(s.flowDate, s.flowGap, m);
    auto finish = [&](double value) {
        s.X = value;
        s.startNewEntry = 1;
        showX();
        refreshRegistersWindow();
    };
    // With a known rate and no closing amount, the closing amount is computed, stored and shown as
    // movement m.
    if (s.dailyRate != 0 && s.flowAmount[at(m)] == 0) {
        CashFlowOutcome g = closingAmount(s.flowAmount, s.flowGap, m, s.dailyRate);
        if (!g.ok()) return reportRuntimeError(g.runtimeError);
        finish(g.value);
        s.flowAmount[at(m)] = g.value;
        control("movimento").caption = control("visualizzatore").caption;
        // Movement m counts as complete, so a further date or amount key starts movement m + 1.
        s.flowIndex = static_cast<int16_t>(m);
        s.flowHalf = 0;
        control("fin_n").caption = numberToText(m).substr(1);
        control("fin_data").caption = flowDateText(m);
        return;
    }
    // Otherwise, with a known rate and no opening amount, the opening amount is computed into
    // movement 1.
    if (s.dailyRate != 0 && s.flowAmount[1] == 0) {
        CashFlowOutcome g = openingAmount(s.flowAmount, s.flowGap, m, s.dailyRate);
        if (!g.ok()) return reportRuntimeError(g.runtimeError);
        s.flowAmount[1] = g.value;
        finish(g.value);
        // Index 0 with no half pending: a following date or amount key goes to movement 1 again.
        s.flowIndex = 0;
        s.flowHalf = 0;
        s.entryText = numberToText(g.value);
        control("movimento").caption = control("visualizzatore").caption;
        control("fin_n").caption = "1";
        control("fin_data").caption = flowDateText(1);
        return;
    }
    p.setMousePointer(MousePointer::Hourglass);
    // The search may take thousands of evaluations; the callback lets the window handle pending
    // events in between.
    CashFlowOutcome r = searchCashFlowRate(s.flowAmount, s.flowGap, m, [&p] { p.processEvents(); });
    p.setMousePointer(MousePointer::Default);
    if (r.runtimeError) return reportRuntimeError(r.runtimeError);
    if (r.errorCode) {
        s.errorCode = static_cast<int16_t>(r.errorCode);
        showError();
        return;
    }
    // The found daily rate is kept, so "Ric" then this key show it and later runs compute amounts
    // with it.
    s.dailyRate = r.dailyRate;
    finish(r.value);
}

}  // namespace nubo

namespace nubo {

void MainWindow::swapShownFlowDates() {
    // "31/08/2023" <-> "08/31/2023": the first two fields change places.
    auto swapped = [](const std::string& t) {
        // Example: "31/08/2023" has slashes at 2 and 5 and becomes "08" + "/" + "31" + "/2023";
        // text without two slashes is returned unchanged.
        const auto first = t.find('/'), second = t.find('/', first + 1);
        if (first == std::string::npos || second == std::string::npos) return t;
        return t.substr(first + 1, second - first - 1) + "/" + t.substr(0, first) + t.substr(second);
    };
    // The digits of the swapped text as the new format's encoding.
    auto encoding = [](const std::string& t) {
        std::string digits;
        for (char c : t)
            if (c >= '0' && c <= '9') digits += c;
        // "08/31/2023" keeps the digits 08312023, which read as 8.312023.
        return textToNumber(digits) / 1000000;
    };
    CalcState& s = state;
    Control& date = control("fin_data");
    if (charAt(date.caption, 3, '/')) date.caption = swapped(date.caption);
    const std::string shown = control("visualizzatore").caption;
    if (charAt(shown, 3, '/')) {
        setDisplay(swapped(shown));
        s.X = encoding(swapped(shown));
    }
    if (charAt(s.entryText, 3, '/')) {
        s.entryText = swapped(s.entryText);
        s.X = encoding(s.entryText);
    }
}

}  // namespace nubo
