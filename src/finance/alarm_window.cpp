/*
 * Builds and runs the modal alarm dialog. The user either types an offset in hours, minutes and
 * seconds ("tra"), or a time plus a day ("alle"), optionally every day. The window turns that
 * input into a serial date-time moment and passes it to the main window's setAlarm. Change
 * handlers on the three boxes keep alarmHours, alarmMinutes and alarmSeconds in step with the text
 * and, in "tra" mode, preview the moment in datallar. close() is the single exit that sets or
 * cancels the alarm; all three values at 0 cancel it, which is why Escape clears them before
 * closing.
 */
#include "finance/alarm_window.h"

#include <cmath>

#include "core/numfmt.h"
#include "finance/alarm_clock.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr const char* frameName = "Frame1";
// More hours than this are not a time anyone waits for; the box is emptied.
constexpr double maxHours = 9999;
}  // namespace

// A fixed, non-resizable dialog with no control box and no taskbar entry; its controls are created
// by build() only on the first load.
AlarmWindow::AlarmWindow(Program& program) : Form("Form17"), program_(program) {
    caption = "Nubo!";
    fixedBorder = true;
    controlBox = false;
    minButton = false;
    dialog = true;
    maxButton = false;
    showInTaskbar = false;
    setClientSize(3060, 2280);
    buildWhenFirstLoaded([this] { build(); });
}

// Creates the controls inside Frame1 and wires every event; the option buttons tra and alle share
// the frame, and tra starts chosen with value 1.
void AlarmWindow::build() {
    add(ControlKind::Frame, frameName, -1, 60, 0, 2940, 1740, "Alarm");
    Control& in = add(ControlKind::OptionButton, "tra", -1, 120, 240, 1215, 255, "", frameName);
    in.value = 1;
    add(ControlKind::OptionButton, "alle", -1, 1440, 240, 1215, 255, "", frameName);
    const char* boxes[3] = {"ore", "minuti", "secondi"};
    const char* units[3] = {"h", "m", "s"};
    for (int b = 0; b < 3; ++b) {
        // Boxes sit 930 apart (ore at 120, minuti at 1050, secondi at 1980), each with its unit
        // label 600 to its right.
        Control& box = add(ControlKind::TextBox, boxes[b], -1, 120 + b * 930, 600, 555, 315, "", frameName);
        box.alignment = Alignment::Right;
        add(ControlKind::Label, std::string("Label") + units[b], -1, 720 + b * 930, 640, 200, 255, units[b], frameName);
    }
    add(ControlKind::TextBox, "datallar", -1, 120, 1020, 2700, 315, "", frameName);
    Control& recurring = add(ControlKind::CheckBox, "ricorre", -1, 120, 1380, 2000, 255, "", frameName);
    recurring.visible = false;
    add(ControlKind::CommandButton, "cancella", -1, 60, 1830, 1395, 375);
    add(ControlKind::CommandButton, "chiudi", -1, 1605, 1830, 1395, 375).isDefault = true;

    // Each load returns to "tra" with empty boxes and today's date shown read-only; alarmHours,
    // alarmMinutes and alarmSeconds are not reset here.
    on(EventType::Load, "", [this](Event&) {
        control("tra").value = 1;
        control("alle").value = 0;
        control("ricorre").value = 0;
        control("ricorre").visible = false;
        control("datallar").visible = true;
        control("datallar").enabled = false;
        for (const char* box : {"ore", "minuti", "secondi"}) control(box).caption.clear();
        showToday();
    });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        control("tra").caption = program_.text(14801);
        control("alle").caption = program_.text(14802);
        control("ricorre").caption = program_.text(14803);
        control("cancella").caption = program_.text(14800);
        control("chiudi").caption = program_.text(1113);
    });
    // In tra mode hours may go up to maxHours; minutes and seconds stop at 59.
    on(EventType::Change, "ore", [this](Event&) { typed("ore", alarmHours, maxHours); });
    on(EventType::Change, "minuti", [this](Event&) { typed("minuti", alarmMinutes, 59); });
    on(EventType::Change, "secondi", [this](Event&) { typed("secondi", alarmSeconds, 59); });
    on(EventType::Click, "tra", [this](Event&) {
        control("ricorre").visible = false;
        control("datallar").visible = true;
        control("datallar").enabled = false;
        showMoment();
    });
    on(EventType::Click, "alle", [this](Event&) {
        // A time of day cannot pass 23 hours, so a larger offset left over from tra mode is
        // dropped along with its text.
        if (alarmHours > 23) {
            alarmHours = 0;
            control("ore").caption.clear();
        }
        showToday();
        control("datallar").enabled = true;
        // With the recurring box ticked the day no longer matters, so the date box stays hidden.
        control("datallar").visible = control("ricorre").value == 0;
        control("ricorre").visible = true;
    });
    on(EventType::Click, "ricorre", [this](Event&) {
        const bool every = control("ricorre").value != 0;
        // -1 marks an every-day alarm; close() only tests whether the flag is nonzero.
        program_.mainWindow().alarm.alarmRecurring = every ? -1 : 0;
        control("datallar").visible = !every;
    });
    on(EventType::Click, "cancella", [this](Event&) {
        program_.playKeySound();
        // Emptying the boxes also runs their Change handlers; clearValues() then zeroes the values
        // in any case, and the main window's alarm is switched off at once rather than on close.
        for (const char* box : {"ore", "minuti", "secondi"}) setText(control(box), "");
        clearValues();
        showToday();
        program_.mainWindow().alarm.alarmOn = 0;
        program_.mainWindow().alarm.alarmRecurring = 0;
        control("ricorre").value = 0;
    });
    on(EventType::Click, "chiudi", [this](Event&) { close(); });
    // Escape leaves the window as a close with no time does: no alarm is set.
    // ("CANCELLA" is no way out: it only empties the boxes.)
    keyPreview = true;
    on(EventType::KeyDown, "", [this](Event& e) {
        // Shift+Escape is not handled here.
        if (e.keyCode != key::Escape || e.shift) return;
        e.consumed = true;
        clearValues();
        close();
    });
}

// Exposes the three values by name as doubles; indexed lookups (index 0 or above) are not served.
std::optional<Form::StateValue> AlarmWindow::stateField(const std::string& name, int index) const {
    if (index >= 0) return std::nullopt;
    if (name == "alarmHours") return static_cast<double>(alarmHours);
    if (name == "alarmMinutes") return static_cast<double>(alarmMinutes);
    if (name == "alarmSeconds") return static_cast<double>(alarmSeconds);
    return std::nullopt;
}

// The window is placed relative to the main window's top-left corner; after the modal run it is
// unloaded unless closing already did so.
void AlarmWindow::ask(int mainLeft, int mainTop) {
    load();
    left = mainLeft + 300;
    top = mainTop + 800;
    program_.runDialog([this] { program_.platform().runModal(*this); });
    if (loaded()) unload();
}

void AlarmWindow::clearValues() {
    alarmHours = alarmMinutes = alarmSeconds = 0;
}

double AlarmWindow::now() { return serialFromDateTime(program_.platform().now()); }

bool AlarmWindow::inMode() const { return find("tra")->value != 0; }

// Keeps the number only when it lies in 0..limit and is finite. Text that reads as 0 but is not
// "", "0" or "00" counts as unreadable, so the value goes to 0 and the box is emptied. Example:
// "7.6" in minuti stores 8; "75" stores 0 and empties the box.
void AlarmWindow::typed(const char* box, int16_t& value, double limit) {
    Control& c = control(box);
    const std::string text = c.caption;
    const double v = textToNumber(text);
    const bool empty = text.empty() || text == "0" || text == "00";
    if (v < 0 || v > limit || !std::isfinite(v) || (v == 0 && !empty)) {
        value = 0;
        setText(c, "");
    } else {
        value = static_cast<int16_t>(std::nearbyint(v));
    }
    if (inMode()) showMoment();
}

void AlarmWindow::showMoment() {
    // The offset as a fraction of a day: 1 h 30 m 0 s gives (1 + 0.5) / 24 = 0.0625.
    const float fraction = static_cast<float>((alarmHours + alarmMinutes / 60.0 + alarmSeconds / 3600.0) / 24);
    const double moment = now() + fraction;
    setText(control("datallar"),
            dateTimeText(moment, program_.mainWindow().state.dateFormatUSA != 0, program_.platform().regional().timeSeparator));
}

// Shows only the date part of today; the text is cut at its first space, so any time part is
// dropped.
void AlarmWindow::showToday() {
    DateTime t = program_.platform().now();
    const double today = serialDate(t.year, t.month, t.day);
    std::string text = dateTimeText(today, program_.mainWindow().state.dateFormatUSA != 0, ":");
    setText(control("datallar"), text.substr(0, text.find(' ')));
}

// With all three values at 0 any pending alarm is cancelled; otherwise the moment is computed and
// handed to setAlarm together with the recurring flag.
void AlarmWindow::close() {
    program_.playKeySound();
    MainWindow& main = program_.mainWindow();
    if (alarmHours == 0 && alarmMinutes == 0 && alarmSeconds == 0) {
        main.cancelAlarm();
        unload();
        return;
    }
    // The typed offset or time of day in hours, e.g. 7 h 15 m 0 s = 7.25.
    const double hours = alarmHours + alarmMinutes / 60.0 + alarmSeconds / 3600.0;
    double moment = 0;
    if (inMode()) {
        // The offset is taken in single precision, as the alarm always did.
        moment = now() + static_cast<float>(hours / 24);
    } else {
        // In alle mode the typed time is added to midnight of the day in datallar, read up to its
        // first space.
        std::string day = control("datallar").caption;
        day = day.substr(0, day.find(' '));
        std::optional<double> date = parseAlarmDay(day, main.state.dateFormatUSA != 0);
        if (!date) {
            // The window stays open so that the day can be corrected; no alarm is set.
            program_.platform().messageBox(program_.text(21602) + "\r\n" + control("datallar").caption, MsgButtons::Ok,
                                           MsgIcon::Exclamation, "Nubo!");
            return;
        }
        moment = *date + hours / 24;
    }
    main.setAlarm(moment, main.alarm.alarmRecurring != 0);
    unload();
}

}  // namespace nubo
