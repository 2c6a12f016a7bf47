/*
 * Shows a month grid for a chosen year, using a month box with spinner VScroll1 and a year box
 * with spinner VScroll2. VScroll2 holds an offset from the year read at load, so the year shown is
 * currentYear_ plus its value, kept within 1..9999. redraw() fills the 38 day cells, starting on
 * the Monday on or before the 1st. Typed boxes are read back when they lose focus; an unreadable
 * month or year is replaced by the one last shown, and a message follows. A double click passes
 * the cell's day, the shown month and the year box to onPick, and unloading saves the window's
 * place unless it is minimised.
 */
#include "finance/calendar_window.h"

#include <algorithm>
#include <cmath>

#include "core/checked_cast.h"
#include "core/numfmt.h"
#include "shell/placement.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Layout in twips: a 7-column grid inside the frame, the spinners above it.
constexpr int columnLeft = 90, columnPitch = 435, cellWidth = 405;
constexpr int spinTop = 270, spinHeight = 285, spinWidth = 240;
constexpr int headerTop = 660, headerHeight = 270;
constexpr int cellTop = 975, rowPitch = 300, cellHeight = 270;
constexpr int frameLeft = 60, frameTop = 30, frameWidth = 3195, frameHeight = 2850;
constexpr int gridClientWidth = 3315, gridClientHeight = 3345;
constexpr int exitWidth = 1095, exitHeight = 315, exitTop = 2955;
constexpr int firstYear = 1, lastYear = 9999;

const char* const frameName = "Frame1";

// The first `count` characters of a UTF-8 text (names such as "März" or
// "mié" must not be cut inside a character).
std::string utf8Prefix(const std::string& text, std::size_t count) {
    // Counts lead bytes only, since continuation bytes have 10 in their top two bits, and stops at
    // the lead byte of character count + 1. Example: "März" with count 3 stops at the byte of z
    // and gives "Mär"; a shorter text comes back whole.
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
        if (seen++ == count) break;
    }
    return text.substr(0, end);
}

// Counts characters, not bytes: "März" is 5 bytes and 4 characters.
std::size_t utf8Length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Only ASCII letters are folded; every other byte must match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(prefix[i])) return false;
    return true;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Optional sign, then digits only: "2024", "-5". Texts like "20x" are not years.
bool isWholeNumber(const std::string& text) {
    // Reads text[0], so callers must pass nonempty text; a lone sign is not a number.
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    return std::all_of(text.begin() + static_cast<long>(i), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Pads to two digits, e.g. 5 gives "05".
std::string twoDigits(long long n) { return formatNumber(static_cast<double>(n), "00", NumberSeparators{}); }

std::string capitalised(std::string text) {
    // Only an ASCII first letter is raised.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

// The controls are built on the first load.
CalendarWindow::CalendarWindow(Program& program) : Form("Form4"), program_(program) {
    caption = "Calendario";
    minButton = true;
    showInTaskbar = false;
    setClientSize(gridClientWidth, gridClientHeight);
    buildWhenFirstLoaded([this] { build(); });
}

void CalendarWindow::build() {
    add(ControlKind::Frame, frameName, -1, frameLeft, frameTop, frameWidth, frameHeight, "Calendario");
    // The right edge of the last grid column (90 + 6·435 + 405 = 3105) less the spinner width
    // gives 2865.
    const int yearLeft = columnLeft + 6 * columnPitch + cellWidth - spinWidth;  // spinner flush with the grid
    Control& month = add(ControlKind::TextBox, "mese1", -1, columnLeft, spinTop, 1290, spinHeight, "", frameName);
    month.alignment = Alignment::Center;
    Control& monthSpin = add(ControlKind::ScrollBar, "VScroll1", -1, columnLeft + 1290, spinTop, spinWidth,
                             spinHeight, "", frameName);
    monthSpin.horizontal = false;
    monthSpin.min = 1;
    monthSpin.max = 12;
    monthSpin.value = 1;
    Control& year = add(ControlKind::TextBox, "anno_ca", -1, yearLeft - 1020, spinTop, 1020, spinHeight, "",
                        frameName);
    year.alignment = Alignment::Center;
    Control& yearSpin =
        add(ControlKind::ScrollBar, "VScroll2", -1, yearLeft, spinTop, spinWidth, spinHeight, "", frameName);
    yearSpin.horizontal = false;
    // The spinner holds an offset from currentYear_, not a year; the 1..9999 limit is applied in
    // its Change handler.
    yearSpin.min = -32767;
    yearSpin.max = 32767;
    yearSpin.value = 0;

    for (int i = 0; i < 7; ++i) {
        Control& header = add(ControlKind::TextBox, "Text1", i, columnLeft + i * columnPitch, headerTop, cellWidth,
                              headerHeight, "", frameName);
        header.readOnly = true;
        header.tabStop = false;
        header.alignment = Alignment::Center;
        header.backColour = colourButtonFace;
        header.foreColour = colourButtonText;
        header.font.bold = true;
    }
    // Cells run left to right in rows of seven, 300 apart: cell i sits in column i % 7 and row i /
    // 7.
    for (int i = 0; i < cellCount; ++i) {
        Control& cell = add(ControlKind::Label, "giorno_ca", i, columnLeft + (i % 7) * columnPitch,
                            cellTop + (i / 7) * rowPitch, cellWidth, cellHeight, "", frameName);
        cell.border = true;
        cell.alignment = Alignment::Center;
        cell.backColour = outsideColour;
        cell.foreColour = 0;
    }
    // (3315 − 1095) / 2 = 1110 centres the button in the client area.
    Control& exit =
        add(ControlKind::CommandButton, "Command1", -1, (gridClientWidth - exitWidth) / 2, exitTop, exitWidth, exitHeight,
            "Exit");
    exit.isCancel = true;

    // The caption shows today in short form: a three-letter day name, the day, a three-letter
    // month and a two-digit year.
    on(EventType::Load, "", [this](Event&) {
        const DateTime now = program_.platform().now();
        const RegionalSettings region = program_.platform().regional();
        currentYear_ = now.year;
        const int weekday = civilWeekday(now.year, now.month, now.day);
        // A weekday beyond the regional list leaves the name empty.
        const std::string dayName = weekday <= static_cast<int>(region.dayNames.size())
                                        ? utf8Prefix(region.dayNames[static_cast<std::size_t>(weekday - 1)], 3)
                                        : std::string();
        caption = dayName + " " + twoDigits(now.day) + " " + utf8Prefix(monthName(now.month), 3) + " " +
                  twoDigits(((now.year % 100) + 100) % 100);
        // Set directly: a spinner already at this value would send no Change,
        // and the month must be drawn at once either way.
        control("VScroll1").value = now.month;
        // An offset of 0 makes the shown year start at currentYear_ itself.
        control("VScroll2").value = 0;
        setText(control("mese1"), monthName(now.month));
        setText(control("anno_ca"), std::to_string(now.year));
        redraw();
    });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        writeHeaders();
    });
    on(EventType::Change, "VScroll1", [this](Event&) {
        setText(control("mese1"), monthName(control("VScroll1").value));
        redraw();
    });
    on(EventType::Change, "VScroll2", [this](Event&) {
        Control& spin = control("VScroll2");
        // Example: with currentYear_ 2024 and the spinner at 8000, the year 10024 is held at 9999
        // and the spinner is set back to 7975, so later clicks move from there.
        const int year = std::clamp(currentYear_ + spin.value, firstYear, lastYear);
        spin.value = year - currentYear_;
        setText(control("anno_ca"), std::to_string(year));
        redraw();
    });
    on(EventType::LostFocus, "mese1", [this](Event&) { redraw(); });
    on(EventType::LostFocus, "anno_ca", [this](Event&) { setYearFromBox(); });
    on(EventType::DblClick, "giorno_ca", [this](Event& e) {
        if (!onPick) return;
        DateFields picked;
        // The day comes from the cell itself; in grey cells it belongs to a neighbouring month,
        // while the month passed on stays the shown one.
        picked.day = clampToInteger<int>(textToNumber(control("giorno_ca", e.index).caption));
        picked.month = shownMonth_;
        // The year is taken from the box text as it stands.
        picked.year = textToNumber(control("anno_ca").caption);
        onPick(picked);
    });
    on(EventType::Click, "Command1", [this](Event&) { unload(); });
    on(EventType::Unload, "", [this](Event&) {
        // A minimised window has no place worth keeping.
        if (windowState == 1) return;
        program_.placement().writePlace(*this);
    });
}

void CalendarWindow::placeAndShow(PlacementStore& placement) {
    load();
    placement.readPlace(*this);
    show();
}

std::string CalendarWindow::monthName(int month) {
    const RegionalSettings region = program_.platform().regional();
    // A month outside the regional list falls back to its number.
    if (month >= 1 && month <= static_cast<int>(region.monthNames.size()))
        return region.monthNames[static_cast<std::size_t>(month - 1)];
    return std::to_string(month);
}

// Digit-only text must be 1..12. A name matches whole, or by a prefix of three or more characters;
// the first match in regional order wins.
int CalendarWindow::monthFromText(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return 0;
    if (std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const double n = textToNumber(t);
        return n >= 1 && n <= 12 ? static_cast<int>(n) : 0;
    }
    const RegionalSettings region = program_.platform().regional();
    const std::size_t count = std::min<std::size_t>(region.monthNames.size(), 12);
    for (std::size_t m = 0; m < count; ++m) {
        const std::string& name = region.monthNames[m];
        // A whole-name match also covers names shorter than three characters.
        const bool whole = t.size() == name.size() && startsWithNoCase(name, t);
        if (whole || (utf8Length(t) >= 3 && startsWithNoCase(name, t))) return static_cast<int>(m) + 1;
    }
    return 0;
}

void CalendarWindow::setYearFromBox() {
    Control& box = control("anno_ca");
    const std::string t = trimmed(box.caption);
    // For empty or non-numeric text, the last drawn year is put back and then a message is shown.
    if (t.empty() || !isWholeNumber(t)) {
        // Put back the year shown before telling, so the box never keeps a bad text.
        setText(box, std::to_string(shownYear_));
        program_.platform().messageBox(program_.text(4000), MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
        return;
    }
    // Example: 12000 is held at 9999 and 0 at 1.
    const double typed = std::clamp(textToNumber(t), static_cast<double>(firstYear), static_cast<double>(lastYear));
    const int offset = static_cast<int>(typed) - currentYear_;
    // A changed offset goes through the spinner, whose Change handler writes the box and redraws.
    // Otherwise the box is normalised here, e.g. "+2024" becomes "2024".
    if (offset != control("VScroll2").value) {
        setValue("VScroll2", -1, offset);  // its Change writes the box and redraws
        return;
    }
    setText(box, std::to_string(static_cast<int>(typed)));
    redraw();
}

void CalendarWindow::redraw() {
    Control& monthBox = control("mese1");
    // An unreadable month falls back to the one drawn last; the message comes only after the box
    // shows a proper name again.
    int month = monthFromText(monthBox.caption);
    const bool unreadable = month == 0;
    if (unreadable) month = shownMonth_;
    setText(monthBox, monthName(month));  // a number or a short name becomes the full name
    if (unreadable)
        program_.platform().messageBox(program_.text(4011), MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
    control("VScroll1").value = month;  // follows without a Change of its own
    // A readable year box wins over the spinner; otherwise the year comes from the spinner offset.
    int year = currentYear_ + control("VScroll2").value;
    const std::string yearText = trimmed(control("anno_ca").caption);
    if (!yearText.empty() && isWholeNumber(yearText))
        year = static_cast<int>(std::clamp(textToNumber(yearText), static_cast<double>(firstYear),
                                           static_cast<double>(lastYear)));
    shownMonth_ = month;
    shownYear_ = year;

    const DateTime now = program_.platform().now();
    const bool currentMonth = now.year == year && now.month == month;
    const long long first = civilDayCount(year, month, 1);
    int w = civilWeekday(year, month, 1);
    // w runs from 1 for Sunday to 7 for Saturday, and cell i shows day first + i + 2 − w. A
    // Wednesday 1st (w = 4) puts the Monday two days before in cell 0; a Sunday 1st (w = 8) lands
    // in cell 6.
    if (w == 1) w = 8;  // a Sunday closes its week: the grid starts on Monday
    for (int i = 0; i < cellCount; ++i) {
        const CivilDate date = civilDateFromDayCount(first + i + 2 - w);
        Control& cell = control("giorno_ca", i);
        cell.caption = twoDigits(date.day);
        // Days outside the month get outsideColour. Today gets todayColour only when the shown
        // month and year are the current ones.
        if (date.month != month)
            cell.backColour = outsideColour;
        else if (currentMonth && date.day == now.day)
            cell.backColour = todayColour;
        else
            cell.backColour = monthColour;
    }
}

// Maps grid column i to regional index (i + 1) % 7, so column 0 takes index 1 and column 6 takes
// index 0, the Sunday. Each name is cut to two characters and its ASCII first letter raised.
void CalendarWindow::writeHeaders() {
    // The regional week starts on Sunday; the grid on Monday.
    const RegionalSettings region = program_.platform().regional();
    for (int i = 0; i < 7; ++i) {
        const std::size_t day = static_cast<std::size_t>((i + 1) % 7);
        const std::string name = day < region.dayNames.size() ? region.dayNames[day] : std::string();
        setText(control("Text1", i), capitalised(utf8Prefix(utf8Prefix(name, 3), 2)));
    }
}

}  // namespace nubo
