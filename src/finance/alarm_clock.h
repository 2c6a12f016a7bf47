// The alarm's moment as the platform's date-time serial (days since
// 30 December 1899, the time as a fraction of a day) and the texts of the
// clock labels. Pure functions, no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform.h"

namespace nubo {

// What the main window keeps of the alarm; the three fields are records 24
// to 26 of the settings file.
struct AlarmState {
    double alarmMoment = 0;
    int16_t alarmOn = 0;         // -1 while an alarm is set
    int16_t alarmRecurring = 0;  // -1 when it rings every day at the same time

    std::optional<double> field(const std::string& name) const;
};

double serialFromDateTime(const DateTime& t);
// Rounded to the nearest second.
DateTime dateTimeFromSerial(double serial);
// The whole days of a serial (its date at midnight).
double serialDate(int year, int month, int day);

// "HH:mm:ss" with the region's time separator, rounded to the nearest second.
std::string longTimeText(double serial, const std::string& separator);
// The date then the long time: "dd/mm/yyyy HH:mm:ss" or "mm/dd/yyyy HH:mm:ss".
std::string dateTimeText(double serial, bool usa, const std::string& separator);
// What is left until the alarm: the long time under one day, else whole days
// and `daysWord` in lower case ("2 giorni").
std::string remainingText(double days, const std::string& separator, const std::string& daysWord);

// A typed day, "dd/mm/yyyy" (or "mm/dd/yyyy" with usa), "d/m/yy" or with "." or
// "-": its serial at midnight, nullopt when it is not a date of the calendar.
std::optional<double> parseAlarmDay(const std::string& text, bool usa);

}  // namespace nubo
