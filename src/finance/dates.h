// Dates of the date mode and of the cash flows: the day count, the encoding of
// a date in one double, the parser of a typed date and the weekday. Pure
// functions, no state.
//
// The day count makes every year divisible by 4 a leap year, with no century
// exception; between 1 March 1900 and 28 February 2100 it agrees with the civil
// calendar, and users rely on exactly this count, so it must not be "fixed".
// The civil (proleptic Gregorian) helpers at the end serve what the platform's
// own calendar would answer: the weekday of 1 January and the calendar window.
#pragma once

#include <string>

namespace nubo {

// A date slot. All fields 0 when cleared; a day or month of 0 is a date still
// being typed.
struct DateFields {
    int day = 0;
    double month = 0;
    double year = 0;
};

// Day number of a date: 1 January 2000 is 730500. The difference of two day
// numbers is the number of days between the dates.
double dayNumber(const DateFields& date);
// Day numbers of 1 January of the year -9999 and of 31 December 9999: the
// dates a year of four digits can show.
constexpr double firstCalendarDayNumber = -3652134;
constexpr double lastCalendarDayNumber = 3652499;
bool isCalendarDayNumber(double n);
// The date of a day number; the exact inverse of dayNumber for valid dates.
// A day number outside the calendar above (or not a number) gives all fields 0.
DateFields dateFromDayNumber(double n);

// One double per date: d + m/100 + y/1e6 (European) or m + d/100 + y/1e6 (USA).
double encodeDate(const DateFields& date, bool usa);
// The integer part is the first field, the next two decimals the second field
// and the next four the year, read after rounding to six decimals.
DateFields decodeDate(double v, bool usa);
// A value with no fraction within six decimals is a number of days, any other
// value is a date.
bool isDayCount(double v);

// The parse of a typed date such as "31/08/1869", "1/8/69" or the partial "31/0".
struct ParseResult {
    // The text has the shape of a date: its second or third character is "/".
    // When false nothing else is set.
    bool parsed = false;
    // 0, or 1 (year text longer than 4 characters, or a year of more than four
    // digits written shorter, such as "1e99": fields and value not set),
    // 12 (month outside 0..12) or 13 (day outside its month).
    int errorCode = 0;
    DateFields fields;
    // The first and second fields as typed, a one-digit field with a leading
    // "0", and the year as typed (the cash-flow display shows them).
    std::string first, second, yearText;
    // first + second / 100 + year / 1e6: the value X takes.
    double value = 0;
    // This parse refused the date (error 12 or 13).
    bool rejected = false;
};
// Leading blanks are ignored. A year of 0 (still being typed) is not checked.
// With skipDayCheck (the user is still typing) only the month is checked.
ParseResult parseDateEntry(const std::string& entryText, bool usa, bool skipDayCheck);

// Weekday of a computed date, 1 = Sunday ... 7 = Saturday: the civil weekday
// of 1 January of its year moved on by its day of the year in the day count.
int weekdayOf(const DateFields& date);

// "dd/mm/yyyy" (European) or "mm/dd/yyyy" (USA). The year has at least four
// digits with fourDigitYear, else only its own digits ("69"; "" for 0).
std::string formatDate(const DateFields& date, bool usa, bool fourDigitYear);

// --- The civil calendar ---
// Days since 1 January 1970 of a civil date; month and day may run over
// (month 13 is January of the next year, day 0 the last day of the month before).
long long civilDayCount(long long year, int month, int day);
struct CivilDate {
    long long year = 1970;
    int month = 1, day = 1;
};
CivilDate civilDateFromDayCount(long long days);
// 1 = Sunday ... 7 = Saturday.
int civilWeekday(long long year, int month, int day);

}  // namespace nubo
