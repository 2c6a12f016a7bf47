#include "finance/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <string>

#include "core/checked_cast.h"
#include "core/numfmt.h"

namespace nubo {

namespace {

// Days in the months before month m + 1 of a common year.
constexpr int cumulativeDays[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool isLeapByCount(double year) { return std::fmod(year, 4.0) == 0; }

// Field values are typed digits; the bound only keeps a runaway text from an
// out-of-range conversion.
int toDay(double v) { return clampToInteger<int>(std::round(std::clamp(v, -1e9, 1e9))); }

// The whole number with at least `width` digits; a minus sign goes before the zeros.
std::string padded(double value, std::size_t width) {
    const long long n = clampToInteger<long long>(std::round(std::clamp(value, -1e15, 1e15)));
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

double dayNumber(const DateFields& date) {
    const double m = date.month;
    double x = 0;
    double z = date.year - 1;
    if (m > 2) {
        x = std::floor(0.4 * m + 2.3);
        z = date.year;
    }
    return 365 * date.year + 31 * (m - 1) + date.day + std::floor(z / 4) - x;
}

bool isCalendarDayNumber(double n) { return n >= firstCalendarDayNumber && n <= lastCalendarDayNumber; }

DateFields dateFromDayNumber(double n) {
    // Beyond the four-digit years the day of the year below is no small
    // number any more (and not a number at all for an infinity).
    if (!isCalendarDayNumber(n)) return {};
    const double y = std::floor(n / 365.25);
    const int r = static_cast<int>(n - std::floor(365.25 * y));  // 0 to 365 within the calendar
    const bool leap = isLeapByCount(y);
    const int dayOfYear = leap ? r + 1 : r;
    DateFields result;
    result.year = y;
    int before = 0;
    for (int m = 0; m < 12; ++m) {
        const int upTo = cumulativeDays[m] + (leap && m >= 1 ? 1 : 0);
        if (upTo >= dayOfYear || m == 11) {
            result.month = m + 1;
            result.day = dayOfYear - before;
            break;
        }
        before = upTo;
    }
    return result;
}

double encodeDate(const DateFields& date, bool usa) {
    const double first = usa ? date.month : date.day;
    const double second = usa ? date.day : date.month;
    return first + second / 100 + date.year / 1000000;
}

DateFields decodeDate(double v, bool usa) {
    // Rounding the whole value to six decimals first keeps 31.081869, which
    // has no exact binary form, from losing its last year digit.
    // Values this large are day counts, never dates; NaN is neither.
    if (!(std::fabs(v) < 1e12)) return {};
    const auto micro = static_cast<std::int64_t>(std::llround(std::fabs(v) * 1e6));
    const auto first = static_cast<double>(micro / 1000000);
    const std::int64_t rest = micro % 1000000;
    const auto second = static_cast<double>(rest / 10000);
    DateFields d;
    d.year = static_cast<double>(rest % 10000);
    d.day = static_cast<int>(usa ? second : first);
    d.month = usa ? first : second;
    return d;
}

bool isDayCount(double v) { return std::floor(1e6 * v) / 1e6 == std::trunc(v); }

ParseResult parseDateEntry(const std::string& entryText, bool usa, bool skipDayCheck) {
    ParseResult r;
    const std::size_t start = entryText.find_first_not_of(' ');
    const std::string text = start == std::string::npos ? std::string() : entryText.substr(start);
    std::size_t firstLength = 0;
    if (text.size() > 1 && text[1] == '/')
        firstLength = 1;
    else if (text.size() > 2 && text[2] == '/')
        firstLength = 2;
    else
        return r;
    r.parsed = true;

    // The second field has one or two digits and ends at the next "/"; while
    // that "/" is not yet typed the rest of the text is the second field.
    const std::size_t secondStart = firstLength + 1;
    std::string secondText;
    std::string yearText;
    if (text.size() > secondStart + 1 && text[secondStart + 1] == '/') {
        secondText = text.substr(secondStart, 1);
        yearText = text.substr(secondStart + 2);
    } else if (text.size() > secondStart + 2 && text[secondStart + 2] == '/') {
        secondText = text.substr(secondStart, 2);
        yearText = text.substr(secondStart + 3);
    } else {
        secondText = text.substr(secondStart);
    }
    // Four characters can still hold a year of more digits ("1e99", pasted):
    // its value must have four digits as well.
    if (yearText.size() > 4 || !(std::fabs(textToNumber(yearText)) <= 9999)) {
        r.errorCode = 1;
        return r;
    }

    const std::string firstText = text.substr(0, firstLength);
    r.first = firstText.size() == 1 ? "0" + firstText : firstText;
    r.second = secondText.size() == 1 ? "0" + secondText : secondText;
    r.yearText = yearText;
    const double first = textToNumber(firstText);
    const double second = textToNumber(secondText);
    const double year = textToNumber(yearText);
    r.fields.day = toDay(usa ? second : first);
    r.fields.month = usa ? first : second;
    r.fields.year = year;
    r.value = first + second / 100 + year / 1000000;

    if (year == 0) return r;
    const double m = r.fields.month;
    if (m < 0 || m > 12) {
        r.errorCode = 12;
        r.rejected = true;
        return r;
    }
    if (skipDayCheck || m == 0) return r;
    int limit = 32;
    if (m == 4 || m == 6 || m == 9 || m == 11)
        limit = 31;
    else if (m == 2)
        limit = isLeapByCount(year) ? 30 : 29;
    if (r.fields.day < 0 || r.fields.day >= limit) {
        r.errorCode = 13;
        r.rejected = true;
    }
    return r;
}

int weekdayOf(const DateFields& date) {
    const double year = std::floor(date.year);
    DateFields newYear;
    newYear.day = 1;
    newYear.month = 1;
    newYear.year = year;
    const auto dayOfYear = clampToInteger<long long>(dayNumber(date) - dayNumber(newYear)) + 1;
    const long long w = civilWeekday(clampToInteger<long long>(std::clamp(year, -1e9, 1e9)), 1, 1) + dayOfYear - 1;
    const long long rest = ((w % 7) + 7) % 7;
    return rest == 0 ? 7 : static_cast<int>(rest);
}

std::string formatDate(const DateFields& date, bool usa, bool fourDigitYear) {
    const std::string day = padded(date.day, 2);
    const std::string month = padded(date.month, 2);
    // Without the four-digit form a year of 0 shows nothing, as a "####" place would.
    const std::string year = fourDigitYear ? padded(date.year, 4) : date.year == 0 ? std::string() : padded(date.year, 1);
    return (usa ? month + "/" + day : day + "/" + month) + "/" + year;
}

long long civilDayCount(long long year, int month, int day) {
    // Month run-overs move the year; the day is linear in the count.
    year += floorDiv(month - 1, 12);
    const long long m = (month - 1) - 12 * floorDiv(month - 1, 12) + 1;
    const long long y = m <= 2 ? year - 1 : year;
    const long long era = floorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilDateFromDayCount(long long days) {
    const long long z = days + 719468;
    const long long era = floorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    CivilDate c;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
    return c;
}

int civilWeekday(long long year, int month, int day) {
    // 1 January 1970 was a Thursday (5).
    const long long days = civilDayCount(year, month, day);
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

}  // namespace nubo
