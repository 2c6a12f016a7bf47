// The day count, the date encoding, the parser of typed dates and the weekday.
#include "finance/dates.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace nubo;

namespace {

// Builds DateFields in day, month, year order, the same order as the day-first strings the tests
// expect.
DateFields date(int d, int m, int y) {
    DateFields f;
    f.day = d;
    f.month = m;
    f.year = y;
    return f;
}

// Day-first text with the year padded to four digits, so date(1, 2, 69) shows as "01/02/0069" and
// a failure message never hides a short year.
std::string show(const DateFields& f) { return formatDate(f, false, true); }

// Compares only day, month and year; the tests use it in place of an equality operator on
// DateFields.
bool same(const DateFields& a, const DateFields& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

// Month length in the day count's own calendar, where every year divisible by 4 is leap, so
// February 1900 and 2100 get 29 days unlike the civil rule; m must be 1 to 12 to index the table.
int daysInMonthByCount(int m, int y) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && y % 4 == 0 ? 29 : lengths[m - 1];
}

// The date after `f` in the day count's own calendar (every 4th year leap).
DateFields nextDay(DateFields f) {
    const int m = static_cast<int>(f.month);
    const int y = static_cast<int>(f.year);
    // Any day before the month's last simply moves on by one.
    if (f.day < daysInMonthByCount(m, y)) return date(f.day + 1, m, y);
    if (m < 12) return date(1, m + 1, y);
    // 31 December rolls into the next year, so the walk below ends one day past 31/12/9999, on
    // 1/1/10000.
    return date(1, 1, y + 1);
}

}  // namespace

TEST(DayCount, EveryDayFromYear1To9999RoundTripsAndFollowsTheCalendar) {
    // Walking the day numbers must meet every date exactly once, in order.
    const double firstN = dayNumber(date(1, 1, 1));
    // Day numbers are doubles stepped by whole units; the loop covers about 3.65 million days, so
    // every mismatch is counted but only the first is kept as a message.
    const double lastN = dayNumber(date(31, 12, 9999));
    long failures = 0;
    std::string firstFailure;
    DateFields expected = date(1, 1, 1);
    for (double n = firstN; n <= lastN; ++n) {
        const DateFields got = dateFromDayNumber(n);
        // Each number must decode to the successor of the previous date and encode back to itself,
        // which catches a skipped or repeated date as well as a lossy conversion.
        if (!same(got, expected) || dayNumber(got) != n) {
            if (failures++ == 0)
                firstFailure = "day number " + std::to_string(n) + " gave " + show(got) + ", expected " + show(expected);
        }
        expected = nextDay(expected);
    }
    EXPECT_EQ(failures, 0) << firstFailure;
    // One step past the last day must land on 1/1/10000, showing the number range holds exactly as
    // many days as the count's calendar.
    EXPECT_TRUE(same(expected, date(1, 1, 10000))) << show(expected);

    // And the other way round: every (d, m, y), converted and back.
    failures = 0;
    // The reverse walk builds every date from the count's month lengths, so a date the decoder
    // never produces is still caught.
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1, last = daysInMonthByCount(m, y); d <= last; ++d) {
                const DateFields f = date(d, m, y);
                if (!same(dateFromDayNumber(dayNumber(f)), f) && failures++ == 0)
                    firstFailure = show(f) + " came back as " + show(dateFromDayNumber(dayNumber(f)));
            }
    EXPECT_EQ(failures, 0) << firstFailure;
}

TEST(DayCount, AnchorsAndArithmetic) {
    // 730500 = 2000 × 365 + 500 leap days: 1 January of year 0 is day 0, and every fourth year,
    // year 0 included, is leap.
    EXPECT_EQ(dayNumber(date(1, 1, 2000)), 730500);
    // Differences: the second date minus the first.
    EXPECT_EQ(dayNumber(date(31, 12, 2000)) - dayNumber(date(1, 1, 2000)), 365);
    // 28 February, 29 February, 1 March: two days apart, negative because the earlier date is the
    // second operand.
    EXPECT_EQ(dayNumber(date(28, 2, 1900)) - dayNumber(date(1, 3, 1900)), -2);  // 1900 counts as leap
    // 2100 likewise keeps a 29 February in the count.
    EXPECT_EQ(dayNumber(date(1, 3, 2100)) - dayNumber(date(28, 2, 2100)), 2);

    struct Row {
        DateFields start;
        int days;
        const char* result;
        int weekday;  // 1 Sunday .. 7 Saturday
    };
    const std::vector<Row> rows = {
        {date(31, 8, 1869), 0, "31/08/1869", 3},
        {date(31, 1, 2024), 1, "01/02/2024", 5},
        {date(28, 2, 2024), 1, "29/02/2024", 5},
        {date(29, 2, 2024), 1, "01/03/2024", 6},
        {date(31, 7, 2023), 31, "31/08/2023", 5},
        {date(31, 8, 2023), 1, "01/09/2023", 6},
        {date(1, 3, 2024), -1, "29/02/2024", 5},
        {date(31, 12, 1999), 1, "01/01/2000", 7},
        {date(1, 1, 2000), -730134, "01/01/0001", 2},
    };
    for (const Row& row : rows) {
        // Each row adds its days to the start's number and decodes; in the last row 730500 −
        // 730134 = 366 puts 1 January of year 1 at day 366, after the leap year 0, and its weekday
        // 2 is a Monday.
        const DateFields result = dateFromDayNumber(dayNumber(row.start) + row.days);
        EXPECT_EQ(show(result), row.result) << show(row.start) << " + " << row.days;
        EXPECT_EQ(weekdayOf(result), row.weekday) << row.result;
    }
}

TEST(DayCount, WeekdayAgreesWithTheCivilCalendarWhereTheCountsAgree) {
    // From 1 March 1900 to 28 February 2100 both calendars count the same days
    // between two dates. The weekday starts from the civil 1 January and moves
    // on by the count's day of the year, so it agrees from 1901 only: in 1900
    // the count's 29 February shifts March to December by one.
    EXPECT_EQ(weekdayOf(date(28, 2, 1900)), 4);  // Wednesday, as in the civil calendar
    // The count's 29 February 1900 falls on the Thursday, so its 1 March is pushed one day ahead,
    // to Friday.
    EXPECT_EQ(weekdayOf(date(1, 3, 1900)), 6);   // civil Thursday
    DateFields f = date(1, 3, 1900);
    // Both counts are measured from 1 March 1900 and only differences are compared, since the
    // civil count starts at 1970 and the day number at year 0.
    const long long civilStart = civilDayCount(1900, 3, 1);
    const double countStart = dayNumber(f);
    long failures = 0;
    std::string firstFailure;
    // Stops before 29/02/2100, a day the count has and the civil calendar lacks.
    while (!same(f, date(29, 2, 2100))) {
        const int y = static_cast<int>(f.year), m = static_cast<int>(f.month);
        // In 1900 only the day differences are compared; the weekday is skipped there because it
        // runs one ahead from March to December.
        const bool agree = (y == 1900 || weekdayOf(f) == civilWeekday(y, m, f.day)) &&
                           civilDayCount(y, m, f.day) - civilStart == dayNumber(f) - countStart;
        if (!agree && failures++ == 0) firstFailure = show(f);
        f = nextDay(f);
    }
    EXPECT_EQ(failures, 0) << firstFailure;
}

TEST(CivilCalendar, KnownWeekdaysAndRoundTrip) {
    struct Row {
        int y, m, d, weekday;
    };
    const std::vector<Row> rows = {
        {1970, 1, 1, 5}, {2000, 1, 1, 7}, {1900, 3, 1, 5}, {1869, 8, 31, 3},
        {2024, 9, 1, 1}, {1, 1, 1, 2},    {1600, 2, 29, 3}, {9999, 12, 31, 6},
    };
    // 1600 is divisible by 400, so its 29 February exists in the civil calendar.
    for (const Row& r : rows) EXPECT_EQ(civilWeekday(r.y, r.m, r.d), r.weekday) << r.y << "-" << r.m << "-" << r.d;
    // The civil count takes 1 January 1970 as day 0.
    EXPECT_EQ(civilDayCount(1970, 1, 1), 0);
    EXPECT_EQ(civilDayCount(1900, 3, 1) - civilDayCount(1900, 2, 28), 1);  // no 29 February 1900
    EXPECT_EQ(civilDayCount(2024, 13, 1), civilDayCount(2025, 1, 1));     // run-overs
    // Day 0 steps back to the previous month's last day, here 29 February of leap 2024.
    EXPECT_EQ(civilDayCount(2024, 3, 0), civilDayCount(2024, 2, 29));
    // Month 0 is December of the year before.
    EXPECT_EQ(civilDayCount(2024, 0, 1), civilDayCount(2023, 12, 1));

    long failures = 0;
    for (long long n = civilDayCount(1, 1, 1), last = civilDayCount(9999, 12, 31); n <= last; ++n) {
        const CivilDate c = civilDateFromDayCount(n);
        // Each civil day from year 1 to 9999 must decode to fields that count back to it; the day
        // range check rules out an answer that matches only through a run-over such as day 32.
        if (civilDayCount(c.year, c.month, c.day) != n || c.day < 1 || c.day > 31) ++failures;
    }
    EXPECT_EQ(failures, 0);
}

// The encoding packs a date into one decimal, day.mmyyyy or month.ddyyyy in USA order: 31/08/1869
// gives 31.081869, and 1/10/2000 gives 1.102 once the trailing zeros drop.
TEST(DateEncoding, EncodeDecodeAndDayCounts) {
    struct Row {
        DateFields f;
        bool usa;
        double encoded;
    };
    const std::vector<Row> rows = {
        {date(31, 8, 1869), false, 31.081869}, {date(31, 8, 1869), true, 8.311869},
        {date(1, 1, 1), false, 1.010001},      {date(31, 12, 9999), false, 31.129999},
        {date(31, 12, 9999), true, 12.319999}, {date(1, 10, 2000), false, 1.102},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(encodeDate(r.f, r.usa), r.encoded, 1e-12) << show(r.f);
        EXPECT_TRUE(same(decodeDate(r.encoded, r.usa), r.f)) << r.encoded << " gave " << show(decodeDate(r.encoded, r.usa));
        // Encoded dates carry a fraction of at most six decimals, which is how isDayCount tells
        // them from whole day counts; zero and negative whole numbers are counts too.
        EXPECT_FALSE(isDayCount(r.encoded)) << r.encoded;
    }
    for (double days : {0.0, 365.0, -2.0, 730500.0}) EXPECT_TRUE(isDayCount(days)) << days;
    EXPECT_TRUE(isDayCount(5.0000001));  // beyond six decimals: still a count
}

TEST(DateEncoding, Formatting) {
    // The second argument picks USA order and the third pads the year to four digits; a year like
    // 2024 prints the same either way.
    EXPECT_EQ(formatDate(date(31, 8, 1869), false, true), "31/08/1869");
    EXPECT_EQ(formatDate(date(31, 8, 1869), true, true), "08/31/1869");
    EXPECT_EQ(formatDate(date(1, 2, 69), false, true), "01/02/0069");
    EXPECT_EQ(formatDate(date(1, 2, 69), false, false), "01/02/69");
    EXPECT_EQ(formatDate(date(1, 2, 2024), true, false), "02/01/2024");
}

// Error 13 marks a day beyond the month's length in the count's calendar and 12 a month over 12;
// value is the typed date encoded as a decimal even when rejected. Day 0, month 0 or an untyped
// year 0 skip the checks that need them, and skipDayCheck, for text still being typed, drops the
// day check but keeps the month check.
TEST(DateEntry, ParseTable) {
    struct Row {
        const char* text;
        bool usa;
        bool skipDayCheck;
        int error;
        int day;
        double month, year;
        double value;
    };
    const std::vector<Row> rows = {
        {"30/02/2023", false, false, 13, 30, 2, 2023, 30.022023},
        {"29/02/2023", false, false, 13, 29, 2, 2023, 29.022023},
        {"29/02/2024", false, false, 0, 29, 2, 2024, 29.022024},
        {"29/02/2100", false, false, 0, 29, 2, 2100, 29.0221},  // the count's own leap rule
        {"31/04/2024", false, false, 13, 31, 4, 2024, 31.042024},
        {"30/04/2024", false, false, 0, 30, 4, 2024, 30.042024},
        {"32/01/2024", false, false, 13, 32, 1, 2024, 32.012024},
        {"00/05/2024", false, false, 0, 0, 5, 2024, 0.052024},
        {"31/00/2024", false, false, 0, 31, 0, 2024, 31.002024},  // month 0: no day check
        {"31/13/2023", false, false, 12, 31, 13, 2023, 31.132023},
        {"31/13/2", false, true, 12, 31, 13, 2, 31.130002},       // month checked while typing too
        {"31/08/69", false, false, 0, 31, 8, 69, 31.080069},
        {"08/31/1869", true, false, 0, 31, 8, 1869, 8.311869},
        {"31/08/1869", false, false, 0, 31, 8, 1869, 31.081869},
        {"02/30/2024", true, false, 13, 30, 2, 2024, 2.302024},
        {"1/8/2024", false, false, 0, 1, 8, 2024, 1.082024},
        {"  1/12/2024", true, false, 0, 12, 1, 2024, 1.122024},
        {"31/0", false, true, 0, 31, 0, 0, 31.0},                 // still being typed
        {"31/08/1", false, true, 0, 31, 8, 1, 31.080001},
        {"31/04/2", false, true, 0, 31, 4, 2, 31.040002},         // day unchecked while typing
        {"31/04/2", false, false, 13, 31, 4, 2, 31.040002},
        {"31/13", false, false, 0, 31, 13, 0, 31.13},             // year 0: nothing checked
    };
    for (const Row& r : rows) {
        const ParseResult p = parseDateEntry(r.text, r.usa, r.skipDayCheck);
        EXPECT_TRUE(p.parsed) << r.text;
        EXPECT_EQ(p.errorCode, r.error) << r.text;
        // rejected follows the error code exactly: set for 12 and 13, clear for 0.
        EXPECT_EQ(p.rejected, r.error == 12 || r.error == 13) << r.text;
        EXPECT_EQ(p.fields.day, r.day) << r.text;
        EXPECT_EQ(p.fields.month, r.month) << r.text;
        EXPECT_EQ(p.fields.year, r.year) << r.text;
        EXPECT_NEAR(p.value, r.value, 1e-12) << r.text;
    }
}

TEST(DateEntry, FieldTextsShapesAndLongYears) {
    // The day and month texts come back padded to two digits, the year text as typed.
    const ParseResult p = parseDateEntry(" 1/8/69", false, false);
    EXPECT_EQ(p.first, "01");
    EXPECT_EQ(p.second, "08");
    EXPECT_EQ(p.yearText, "69");

    const ParseResult partial = parseDateEntry("12/3", false, true);
    EXPECT_EQ(partial.first, "12");
    EXPECT_EQ(partial.second, "03");
    EXPECT_EQ(partial.yearText, "");

    // A year of more than four digits gives error 1 without rejecting the text; for "08/31/20240"
    // read day first it wins over the month check that month 31 would fail.
    for (const char* text : {"1/8/18690", "31/08/18690", "08/31/20240"}) {
        const ParseResult longYear = parseDateEntry(text, false, false);
        EXPECT_TRUE(longYear.parsed) << text;
        EXPECT_EQ(longYear.errorCode, 1) << text;
        EXPECT_FALSE(longYear.rejected) << text;
    }
    // Not the shape of a date: nothing is read.
    for (const char* text : {"", "3", "3.5", "12345", "123/4/2024", "  12"}) {
        const ParseResult none = parseDateEntry(text, false, false);
        EXPECT_FALSE(none.parsed) << text;
        EXPECT_EQ(none.errorCode, 0) << text;
    }
    // The USA order reads the same date.
    const ParseResult usa = parseDateEntry("08/31/1869", true, false);
    const ParseResult eur = parseDateEntry("31/08/1869", false, false);
    EXPECT_TRUE(same(usa.fields, eur.fields));
    EXPECT_EQ(weekdayOf(eur.fields), 3);
}

// Values far outside the calendar convert to nothing rather than to a wrapped
// or undefined integer (the sanitizers check the conversions).
TEST(Dates, ValuesBeyondTheCalendarGiveNoDate) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One day past either end of the calendar is refused just like the infinities, NaN and huge
    // magnitudes.
    for (double n : {inf, -inf, nan, 1e99, -1e99, nubo::lastCalendarDayNumber + 1, nubo::firstCalendarDayNumber - 1}) {
        EXPECT_FALSE(nubo::isCalendarDayNumber(n)) << n;
        // All-zero fields are the no-date result.
        nubo::DateFields d = nubo::dateFromDayNumber(n);
        EXPECT_EQ(d.day, 0) << n;
        EXPECT_EQ(d.month, 0) << n;
        EXPECT_EQ(d.year, 0) << n;
    }
    nubo::DateFields last = nubo::dateFromDayNumber(nubo::lastCalendarDayNumber);
    EXPECT_EQ(last.day, 31);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.year, 9999);
    // The first calendar day is 1 January of year −9999, so negative years are in range.
    nubo::DateFields first = nubo::dateFromDayNumber(nubo::firstCalendarDayNumber);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.year, -9999);
    // decodeDate also gives day 0 for values it cannot split into a date.
    for (double v : {nan, inf, 1e300}) {
        nubo::DateFields d = nubo::decodeDate(v, false);
        EXPECT_EQ(d.day, 0) << v;
    }
    // A year written in four characters but of more digits is refused as a long one.
    for (const char* text : {"1/1/1e99", "1/1/1e5", "1/1/99999"}) {
        nubo::ParseResult r = nubo::parseDateEntry(text, false, false);
        EXPECT_EQ(r.errorCode, 1) << text;
    }
    // A four-digit year at the top of the range is still accepted.
    EXPECT_EQ(nubo::parseDateEntry("1/1/9999", false, false).errorCode, 0);
}
