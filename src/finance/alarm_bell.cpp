// The bell `Sveglia` of the main window: the alarm's timer `Timer2`, the clock
// labels and the ringing.
#include <cmath>

#include "finance/alarm_window.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
// Number of the deletion question, looked up through program_.text.
constexpr int textDeleteAlarm = 29030;
}

// Captions are cleared each time, so a hidden label never shows a stale time; alarmTick refills
// them.
void MainWindow::showAlarmLabels(bool shown) {
    for (const char* name : {"Orologio", "Fissato", "Mancanti"}) {
        control(name).caption.clear();
        control(name).visible = shown;
    }
}

// A bordered Sveglia marks an alarm already set, so a press asks whether to delete it; otherwise
// the press starts setting a new alarm.
void MainWindow::bellKey() {
    program_.playKeySound();
    if (control("Sveglia").border) {
        // One stray click would lose the alarm: it is removed only on yes.
        const std::string& moment = control("Fissato").caption;
        const std::string question = program_.text(textDeleteAlarm) + (moment.empty() ? "" : "\r\n" + moment);
        if (program_.platform().messageBox(question, MsgButtons::YesNo, MsgIcon::Question, caption) == MsgAnswer::Yes)
            cancelAlarm();
        return;
    }
    control("Sveglia").border = true;
    showAlarmLabels(true);
    alarm.alarmMoment = 0;
    program_.alarmWindow().ask(left, top);
    // If alarmOn is still 0 when ask returns, no alarm was set and the border and labels are
    // undone.
    if (!alarm.alarmOn) cancelAlarm();
    alarmTick();
}

void MainWindow::cancelAlarm() {
    control("Sveglia").border = false;
    AlarmWindow& window = program_.alarmWindow();
    if (window.loaded()) window.unload();
    alarm.alarmOn = 0;
    alarm.alarmRecurring = 0;
    control("Timer2").enabled = false;
    showAlarmLabels(false);
    window.clearValues();
}

void MainWindow::setAlarm(double moment, bool recurring) {
    alarm.alarmMoment = moment;
    // -1 is the "on" value, as AlarmState documents.
    alarm.alarmOn = -1;
    alarm.alarmRecurring = recurring ? -1 : 0;
    control("Sveglia").border = true;
    control("Timer2").enabled = true;
}

void MainWindow::restoreAlarm() {
    const SettingsRecords& s = program_.settings;
    // Both the set flag and a stored moment are needed; either missing leaves the alarm off.
    if (!s.alarmSet || !s.alarmTime) return;
    setAlarm(*s.alarmTime, s.alarmRecurring != 0);
    showAlarmLabels(true);
}

void MainWindow::alarmTick() {
    if (!alarm.alarmOn) return;
    Platform& p = program_.platform();
    const double now = serialFromDateTime(p.now());
    const std::string separator = p.regional().timeSeparator;
    const bool usa = state.dateFormatUSA != 0;
    if (now >= alarm.alarmMoment) {
        p.playSound("ringing3.wav");
        p.messageBox(dateTimeText(alarm.alarmMoment, usa, separator) + "\r\n" + dateTimeText(now, usa, separator) +
                         ": Drrriiiiinnn!!! \r",
                     MsgButtons::Ok, MsgIcon::Information, "Nubo!");
        if (!alarm.alarmRecurring) {
            cancelAlarm();
            return;
        }
        // Every day at the same time: the next time still to come, however long the program was closed.
        alarm.alarmMoment += std::floor(now - alarm.alarmMoment) + 1;
    }
    auto write = [this](const char* name, const std::string& text) {
        // Each caption is assigned only when its text changes, so an unchanged label is left
        // alone.
        if (control(name).caption != text) control(name).caption = text;
    };
    write("Fissato", longTimeText(alarm.alarmMoment, separator));
    write("Orologio", longTimeText(now, separator));
    write("Mancanti", remainingText(alarm.alarmMoment - now, separator, program_.text(135)));
}

}  // namespace nubo
