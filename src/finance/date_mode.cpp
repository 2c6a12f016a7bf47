// Date mode of the main window: typing dates, days between dates, a date plus
// days with its weekday, the date format menu and the calendar window.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/numfmt.h"
#include "finance/dates.h"
#include "finance/calendar_window.h"
#include "rpn/key_tips.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
DateFields fieldsOf(const CalcState::DateSlot& slot) {
    DateFields f;
    f.day = slot.day;
    f.month = slot.month;
    f.year = slot.year;
    return f;
}

CalcState::DateSlot slotOf(const DateFields& f) {
    CalcState::DateSlot slot;
    // A day decoded from a stray value may be any whole number; the slot holds 16 bits.
    slot.day = static_cast<int16_t>(std::clamp(f.day, -32768, 32767));
    slot.month = f.month;
    slot.year = f.year;
    return slot;
}

// Whether the 1-based position of text holds c.
bool charAt(const std::string& text, std::size_t position, char c) {
    return text.size() >= position && text[position - 1] == c;
}

// An entry text with "/" as its second or third character: a date in either mode.
bool slashDate(const std::string& t) { return charAt(t, 2, '/') || charAt(t, 3, '/'); }

// An entry text read as a date rather than as a number of days in date mode,
// where a point cannot be typed: "3.5" keeps X as it was before the point.
bool dateShaped(const std::string& t) {
    return slashDate(t) || charAt(t, 2, '.') || charAt(t, 3, '.') || charAt(t, 2, ',');
}
}  // namespace

bool MainWindow::parseEntryDate(DateCheck check) {
    const bool typing = check == DateCheck::typing;
    CalcState& s = state;
    std::string text = s.entryText;
    ParseResult r = parseDateEntry(text, s.dateFormatUSA != 0, typing);
    // "29/2/2" may become 29/02/2024: a leap day waits for a year of four
    // digits, or for the key that completes the date.
    if (check == DateCheck::flowTyping && r.errorCode == 13 && r.fields.month == 2 && r.fields.day == 29 &&
        r.yearText.size() < 4) {
        r.errorCode = 0;
        r.rejected = false;
    }
    if (!r.parsed) return false;
    if (r.errorCode == 1) {
        // A year of more than four digits: X keeps its value and the key stops.
        s.errorCode = 1;
        showError();
        return true;
    }
    s.dateSlots[2] = slotOf(r.fields);
    s.X = r.value;
    s.dateField1 = r.first;
    s.dateField2 = r.second;
    s.dateFieldYear = r.yearText;
    refreshRegistersWindow();
    // While the date is being typed a month or day out of range is left for the
    // key that completes it: an error now would start a new entry under the user's fingers.
    if (r.errorCode != 0 && !typing) {
        s.dateRejected = 1;
        s.errorCode = static_cast<int16_t>(r.errorCode);
        showError();
        return true;
    }
    return r.rejected;
}

void MainWindow::dateModeKey() {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    Control& keypad = control("Frame1");
    keypad.visible = false;
    leaveCashFlowMode();
    showFinancialKeys();
    s.numberKeyed = 0;
    const bool on = !s.dateMode;
    if (on) {
        s.dateMode = 1;
        s.keypadState = stateDate;
        control("numero_periodi").width = 1000;
        control("numero_periodi").caption = program_.text(67);
        showCalendarLabel();
        control("calend").visible = true;
        for (const char* name : {"interesse", "valore_attuale", "movimenti_periodici", "valore_futuro", "Leasing",
                                 "canoni", "an", "anticipati", "ammortamento"})
            control(name).visible = false;
        control("nom_giorno").caption.clear();
        control("nom_giorno").visible = false;
        control("tasto", 19).visible = true;
    } else {
        s.dateMode = 0;
        s.keypadState = stateNormal;
        s.returnToDateMode = 0;
        control("calend").visible = false;
        control("nom_giorno").visible = false;
        control("numero_periodi").width = 495;
        control("numero_periodi").caption = "n";
        control("tasto", 19).visible = false;
        // The display may still hold a date or a day count: it shows X again.
        resetExponentView();
        showX();
    }
    control("valore_attuale").caption = program_.text(20);
    keypad.visible = true;    applyKeyTips(program_);
}

void MainWindow::showCalendarLabel() {
    using namespace std::chrono;
    DateTime now = program_.platform().now();
    RegionalSettings region = program_.platform().regional();
    year_month_day today{year{now.year}, month{static_cast<unsigned>(now.month)}, day{static_cast<unsigned>(now.day)}};
    unsigned weekday = std::chrono::weekday{sys_days{today}}.c_encoding();  // 0 = Sunday
    std::string dayName = weekday < region.dayNames.size() ? region.dayNames[weekday] : "";
    std::string monthName = now.month >= 1 && static_cast<std::size_t>(now.month) <= region.monthNames.size()
                                ? region.monthNames[static_cast<std::size_t>(now.month - 1)]
                                : "";
    NumberSeparators sep = program_.separators();
    control("calend").caption = dayName + "\r\n" + formatNumber(now.day, "00", sep) + " " + monthName + " " +
                                formatNumber(now.year, "0000", sep);
}

void MainWindow::showWeekday() {
    int w = weekdayOf(fieldsOf(state.dateSlots[0]));
    control("nom_giorno").caption = program_.text(77 + w);
    control("nom_giorno").visible = true;
}

void MainWindow::showDateSlot(bool paddedYear) {
    setDisplay(formatDate(fieldsOf(state.dateSlots[0]), state.dateFormatUSA != 0, paddedYear));
}

// X as a day count in `pattern`, or as the date it encodes (decoded into slot 0).
void MainWindow::showDateOrCount(const char* pattern) {
    CalcState& s = state;
    if (isDayCount(s.X)) {
        setDisplay(format(std::trunc(s.X), pattern));
    } else {
        s.dateSlots[0] = slotOf(decodeDate(s.X, s.dateFormatUSA != 0));
        showDateSlot(true);
    }
}

void MainWindow::dateTyping(const std::string& keyText) {
    if (appendDateKey(keyText)) applyDateEntry();
}

bool MainWindow::appendDateKey(const std::string& keyText) {
    CalcState& s = state;
    beginEntry();
    if (s.exponentEntry) {
        // A date cannot be typed into an exponent: the key is refused.
        s.errorCode = 0;
        showError();
        return false;
    }
    if (s.entryText == "0" && control("visualizzatore").caption.rfind("0,0", 0) == 0) s.entryText.clear();
    control("nom_giorno").visible = false;

    std::string k = keyText == "," ? "." : keyText;
    if (k == "/") {
        s.returnToDateMode = 1;
        if (s.entryText.size() == 5) {
            // Two two-digit fields are complete: check them before the separator goes in.
            double first = textToNumber(s.entryText.substr(0, 2));
            double second = textToNumber(s.entryText.substr(3, 2));
            double month = s.dateFormatUSA ? first : second;
            double day = s.dateFormatUSA ? second : first;
            int16_t code = month < 1 || month > 12 ? 12 : day < 1 || day > 31 ? 13 : 0;
            if (code) {
                s.errorCode = code;
                showError();
                return false;
            }
        }
    }
    const std::string typed = s.entryText + k;
    const bool date = s.cashFlowMode ? slashDate(typed) : dateShaped(typed);
    if (k != "/" && !date && !std::isfinite(textToNumber(typed))) {
        // A number beyond the double range: the digit is refused, as outside date mode.
        program_.playErrorSound();
        return false;
    }
    s.entryText += k;
    if (s.returnToDateMode || s.entryText.size() < 3) {
        const std::string& t = s.entryText;
        auto firstSlash = t.find('/');
        bool missing = t.size() > 6 &&
                       ((firstSlash == 1 && !charAt(t, 4, '/') && !charAt(t, 5, '/')) ||
                        (firstSlash == 2 && !charAt(t, 5, '/') && !charAt(t, 6, '/')));
        if (s.entryText.size() > 10) s.entryText.resize(10);
        if (missing) {
            s.errorCode = 11;
            showError();
            return false;
        }
    }
    setDisplay(s.entryText);
    return true;
}

void MainWindow::applyDateEntry() {
    CalcState& s = state;
    const std::string& t = s.entryText;
    if (dateShaped(t)) {
        s.dateRejected = 1;  // no day check while the date is being typed
        parseEntryDate(DateCheck::typing);
        s.dateSlots[0] = s.dateSlots[2];
    } else {
        s.X = textToNumber(t);
        refreshRegistersWindow();
    }
}

void MainWindow::daysKey() {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    s.dateRejected = 0;
    if (parseEntryDate(DateCheck::complete)) {
        s.dateRejected = 0;
        return;
    }
    const bool usa = s.dateFormatUSA != 0;
    // Beyond about 1E+302 the six-decimal test of a day count overflows: such a
    // value (or one that is no number) is neither a date nor a count of days.
    auto classifiable = [](double v) { return std::isfinite(v * 1e6); };
    if (!classifiable(s.X) || !classifiable(s.Y)) {
        s.errorCode = 1;
        showError();
        return;
    }
    if (isDayCount(s.X) || isDayCount(s.Y)) {
        double count = isDayCount(s.X) ? s.X : s.Y;
        double n = count + dayNumber(fieldsOf(s.dateSlots[0]));
        if (!isCalendarDayNumber(n)) {
            // A date whose year would need more than four digits (or a count
            // that is no number): refused as a typed five-digit year is.
            s.errorCode = 1;
            showError();
            return;
        }
        s.lastX = s.X;
        s.dateSlots[0] = slotOf(dateFromDayNumber(n));
        s.X = encodeDate(fieldsOf(s.dateSlots[0]), usa);
        showDateSlot(false);  // the year as it is, "69" for the year 69
        showWeekday();
        s.entryText.clear();
    } else {
        s.lastX = s.X;
        s.X = dayNumber(fieldsOf(s.dateSlots[0])) - dayNumber(fieldsOf(s.dateSlots[1]));
        s.dateSlots[0] = s.dateSlots[1];
        setDisplay(format(s.X, "#,##0"));
        s.entryText.clear();
        s.liftDisabled = 0;
    }
}

void MainWindow::dateEnter() {
    CalcState& s = state;
    const std::string& shown = control("visualizzatore").caption;
    if (charAt(shown, 2, '/') || charAt(shown, 3, '/')) {
        s.dateRejected = 0;
        if (parseEntryDate(DateCheck::complete)) {
            s.dateRejected = 0;
            return;
        }
    } else {
        showX();
    }
    s.entryText.clear();
    s.Y = s.X;
    s.dateSlots[1] = s.dateSlots[0];
    s.returnToDateMode = 0;
    s.startNewEntry = 1;
    refreshRegistersWindow();
}

void MainWindow::dateClear() {
    CalcState& s = state;
    control("nom_giorno").visible = false;
    s.X = 0;
    s.dateSlots[0] = {};
    s.entryText.clear();
    s.liftDisabled = 1;
    setDisplay("");
}

void MainWindow::dateExchange() {
    CalcState& s = state;
    control("nom_giorno").visible = false;
    std::swap(s.X, s.Y);
    s.liftDisabled = 0;
    s.startNewEntry = 1;
    if (!isDayCount(s.X)) std::swap(s.dateSlots[0], s.dateSlots[1]);
    else if (isDayCount(s.Y)) s.dateSlots[0] = {};
    if (isDayCount(s.X)) setDisplay(format(std::trunc(s.X), "#,##0"));
    else showDateSlot(true);
}

void MainWindow::dateLastX() {
    CalcState& s = state;
    control("nom_giorno").visible = false;
    s.X = s.lastX;
    s.startNewEntry = 1;
    showDateOrCount("#,###");
    refreshRegistersWindow();
}

void MainWindow::dateChangeSign() {
    CalcState& s = state;
    if (charAt(control("visualizzatore").caption, 3, '/')) return;
    s.X = -s.X;
    s.liftDisabled = 1;
    setDisplay(format(std::floor(s.X), "#,##0"));
}

void MainWindow::dateBackspace() {
    CalcState& s = state;
    control("nom_giorno").visible = false;
    std::string shown = control("visualizzatore").caption;
    if (!shown.empty()) shown.pop_back();
    s.entryText = shown;
    setDisplay(shown);
    if (s.keypadState == stateCashFlow) applyFlowEntry();
    else applyDateEntry();
}

void MainWindow::dateRecalled() {
    CalcState& s = state;
    if (isDayCount(s.X)) {
        setDisplay(format(s.X, "#,###"));
        return;
    }
    s.dateSlots[1] = s.dateSlots[0];
    s.dateSlots[0] = slotOf(decodeDate(s.X, s.dateFormatUSA != 0));
    showDateSlot(true);
    s.entryText.clear();
}

void MainWindow::setDateFormat(bool usa) {
    if (state.cashFlowMode && (state.dateFormatUSA != 0) != usa) swapShownFlowDates();
    menu("eur").checked = !usa;
    menu("usa").checked = usa;
    control("indica").caption = usa ? "U" : "E";
    control("Command1", 10).caption = usa ? "." : ",";
    state.dateFormatUSA = usa ? 1 : 0;
    program_.settings.dateFormat = usa ? 1 : 0;
    program_.writeSettings({DateFormatRecord});
    refreshRegistersWindow();
}

void MainWindow::openCalendar() {
    CalendarWindow& calendar = program_.calendarWindow();
    if (calendar.loaded() && calendar.shown) {
        calendar.requestActivation();
        return;
    }
    calendar.onPick = [this](const DateFields& picked) { pickDate(picked); };
    calendar.placeAndShow(program_.placement());
}

void MainWindow::pickDate(const DateFields& picked) {
    if (!control("Frame1").visible) return;
    CalcState& s = state;
    std::string text = formatDate(picked, s.dateFormatUSA != 0, true);
    s.entryText = text;
    setDisplay(text);
    s.dateSlots[0] = slotOf(picked);
    // Outside the modes that type dates the picked date ends the entry: a digit
    // typed next starts a new number instead of running on after the year.
    if (s.keypadState != stateDate && s.keypadState != stateCashFlow) s.startNewEntry = 1;
}

}  // namespace nubo
