/*
 * Converts between DateTime and the serial day count that the alarm keeps, formats the clock
 * labels' texts, and parses a typed day. serialDate counts civil days and shifts them by
 * serialEpoch. dateTimeFromSerial reverses this after rounding to the second, and every text
 * function goes through it. parseAlarmDay checks a date by a round trip through the civil calendar
 * before returning its serial.
 */
#include "finance/alarm_clock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "finance/dates.h"

namespace nubo {

namespace {
// 30 December 1899 in days since 1 January 1970.
constexpr long long serialEpoch = -25569;
constexpr double secondsPerDay = 86400;

std::string twoDigits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace

// A map is built on each call; the int16 fields come back as doubles, and an unknown name gives
// nullopt.
std::optional<double> AlarmState::field(const std::string& name) const {
    const std::map<std::string, double> fields = {
        {"alarmMoment", alarmMoment}, {"alarmOn", alarmOn}, {"alarmRecurring", alarmRecurring}};
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

double serialDate(int year, int month, int day) {
    // Subtracting the negative epoch shifts the count: the day with count 0 gets serial 25569.
    return static_cast<double>(civilDayCount(year, month, day) - serialEpoch);
}

double serialFromDateTime(const DateTime& t) {
    double seconds = t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
    return serialDate(t.year, t.month, t.day) + seconds / secondsPerDay;
}

DateTime dateTimeFromSerial(double serial) {
    DateTime t;
    // Non-finite values or magnitudes above 1e7 days return a default DateTime.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e7) return t;
    // Rounding the total seconds first lets 23:59:59.6 roll into the next day as 00:00:00 instead
    // of giving 60 seconds. floor keeps the seconds non-negative for negative serials.
    double total = std::round(serial * secondsPerDay);
    double days = std::floor(total / secondsPerDay);
    double seconds = total - days * secondsPerDay;
    CivilDate d = civilDateFromDayCount(static_cast<long long>(days) + serialEpoch);
    t.year = static_cast<int>(d.year);
    t.month = d.month;
    t.day = d.day;
    int s = static_cast<int>(seconds);
    t.hour = s / 3600;
    t.minute = s / 60 % 60;
    t.second = s % 60;
    return t;
}

std::string longTimeText(double serial, const std::string& separator) {
    DateTime t = dateTimeFromSerial(serial);
    return twoDigits(t.hour) + separator + twoDigits(t.minute) + separator + twoDigits(t.second);
}

std::string dateTimeText(double serial, bool usa, const std::string& separator) {
    DateTime t = dateTimeFromSerial(serial);
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.year);
    std::string first = twoDigits(usa ? t.month : t.day), second = twoDigits(usa ? t.day : t.month);
    return first + "/" + second + "/" + year + " " + longTimeText(serial, separator);
}

std::string remainingText(double days, const std::string& separator, const std::string& daysWord) {
    // This also turns NaN into 0, since NaN > 0 is false.
    if (!(days > 0)) days = 0;
    // Under a day: never rounded up to a whole day, which would read as no time left.
    if (days < 1) return longTimeText(std::min(days, (secondsPerDay - 1) / secondsPerDay), separator);
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", std::floor(days));
    return std::string(whole) + " " + lowerCase(daysWord);
}

std::optional<double> parseAlarmDay(const std::string& text, bool usa) {
    std::vector<int> fields;
    std::string digits;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // The loop runs one step past the end with an implied '/', which closes the last field. No
    // field may have more than four digits.
    for (; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : '/';
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (digits.size() >= 4) return std::nullopt;
            digits += c;
        } else if (c == '/' || c == '.' || c == '-') {
            if (digits.empty()) return std::nullopt;
            fields.push_back(std::stoi(digits));
            digits.clear();
        } else if (c == ' ' && i + 1 >= text.size()) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (fields.size() != 3) return std::nullopt;
    int day = usa ? fields[1] : fields[0], month = usa ? fields[0] : fields[1], year = fields[2];
    // Two-digit years: 0..29 become 2000..2029 and 30..99 become 1930..1999, so "5/3/29" gives
    // 2029 and "5/3/30" gives 1930.
    if (year < 100) year += year < 30 ? 2000 : 1900;
    // Only the lower day bound is checked here; the round trip below catches days past the month's
    // end.
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    // Round trip through the civil calendar: 31/04 or 29/02 of a common year are refused.
    CivilDate back = civilDateFromDayCount(civilDayCount(year, month, day));
    if (back.day != day || back.month != month) return std::nullopt;
    return serialDate(year, month, day);
}

}  // namespace nubo
