// The calendar window: the month grid, the spinners and boxes, the picked date
// and the stored place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "finance/calendar_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Member order matters: `platform` is declared before `program`, so it is built first and
// `program` gets a live reference to it; the clock and region are set in the body so they are in
// place before `startUp` runs.
struct Calendar {
    explicit Calendar(DateTime today, const char* region = "en") {
        platform.clock = today;
        platform.region = HeadlessPlatform::regionFor(region);
        started = program.startUp();
    }
    HeadlessPlatform platform;
    Program program{platform};
    bool started = false;
};

// A fixed time of day, so only the date changes from row to row.
DateTime day(int y, int m, int d) { return DateTime{y, m, d, 10, 0, 0, 0}; }

// Zero-pads to two digits, the way the grid cells show days: 5 gives "05", 15 gives "15".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Checks every cell against a month that starts in cell `firstCell` and has
// `length` days; `today` is 0 when today is not in the month shown.
void expectGrid(CalendarWindow& f, int firstCell, int length, int lastDayBefore, int today, const std::string& what) {
    for (int i = 0; i < CalendarWindow::cellCount; ++i) {
        const Control& cell = f.control("giorno_ca", i);
        std::string text;
        // Leading and trailing cells keep the outside colour. Only the month's own days get the
        // month or today colour, and a `today` of 0 never matches because `d` starts at 1.
        Colour colour = CalendarWindow::outsideColour;
        if (i < firstCell) {
            // Cells before the 1st show the previous month's tail: with `firstCell` 6 and
            // `lastDayBefore` 31, cell 0 shows 31-6+1+0 = 26 and cell 5 shows 31.
            text = two(lastDayBefore - firstCell + 1 + i);
        } else if (i < firstCell + length) {
            const int d = i - firstCell + 1;
            text = two(d);
            colour = d == today ? CalendarWindow::todayColour : CalendarWindow::monthColour;
        } else {
            // After the month, days restart at 01: for September 2024 (`firstCell` 6, `length`
            // 30), cell 36 shows 36-6-30+1 = 01.
            text = two(i - firstCell - length + 1);
        }
        EXPECT_EQ(cell.caption, text) << what << " cell " << i;
        EXPECT_EQ(cell.backColour, colour) << what << " cell " << i;
    }
}

}  // namespace

TEST(Calendar, OpensOnTodaysMonthWithMondayFirst) {
    struct Row {
        DateTime today;
        const char* month;
        int firstCell, length, lastDayBefore;
    };
    // `firstCell` is the weekday of the 1st counted from Monday, so 6 means a Sunday. December
    // 2024 needs 6+31 = 37 cells, which reaches cell 36 in the sixth row of seven.
    const std::vector<Row> rows = {
        {day(2024, 9, 15), "September", 6, 30, 31},  // starts on a Sunday
        {day(2024, 12, 31), "December", 6, 31, 30},  // Sunday and 31 days: the sixth row
        {day(2024, 1, 1), "January", 0, 31, 31},     // the spinner's first value: drawn at once
        {day(2021, 2, 28), "February", 0, 28, 31},
        {day(2024, 2, 29), "February", 3, 29, 31},
        {day(2023, 10, 4), "October", 6, 31, 30},
    };
    for (const Row& row : rows) {
        Calendar c(row.today);
        ASSERT_TRUE(c.started);
        CalendarWindow f(c.program);
        f.load();
        const std::string what = std::to_string(row.today.year) + "-" + std::to_string(row.today.month);
        EXPECT_EQ(f.control("mese1").caption, row.month) << what;
        // `VScroll1` holds the month number itself, while `VScroll2` holds the offset from today's
        // year, so it opens at 0.
        EXPECT_EQ(f.control("VScroll1").value, row.today.month) << what;
        EXPECT_EQ(f.control("anno_ca").caption, std::to_string(row.today.year)) << what;
        EXPECT_EQ(f.control("VScroll2").value, 0) << what;
        expectGrid(f, row.firstCell, row.length, row.lastDayBefore, row.today.day, what);
    }
}

TEST(Calendar, SpinnersRedrawOtherMonthsAndYears) {
    Calendar c(day(2024, 9, 15));
    CalendarWindow f(c.program);
    f.load();

    f.setValue("VScroll1", -1, 2);
    EXPECT_EQ(f.control("mese1").caption, "February");
    expectGrid(f, 3, 29, 31, 0, "February 2024");  // no today colour outside today's month

    // 2024-124 = 1900. That year is divisible by 100 but not by 400, so February has 28 days.
    f.setValue("VScroll2", -1, -124);  // the civil calendar: no 29 February 1900
    EXPECT_EQ(f.control("anno_ca").caption, "1900");
    expectGrid(f, 3, 28, 31, 0, "February 1900");

    f.setValue("VScroll2", -1, 0);
    f.setValue("VScroll1", -1, 9);
    expectGrid(f, 6, 30, 31, 15, "back to September 2024");

    // The spinner is clamped to the last drawable year, so its value becomes 9999-2024 = 7975, not
    // 32767.
    f.setValue("VScroll2", -1, 32767);  // beyond the last year the calendar draws
    EXPECT_EQ(f.control("anno_ca").caption, "9999");
    EXPECT_EQ(f.control("VScroll2").value, 9999 - 2024);
    EXPECT_EQ(f.shownYear(), 9999);
}

TEST(Calendar, TypedMonthsAndYearsAreReadWhenTheBoxIsLeft) {
    struct Row {
        const char* region;
        const char* typed;
        // For a refused entry the expected month falls back to 9, today's September.
        int month;           // 0: refused, the month before stays
        const char* shown;
    };
    const std::vector<Row> rows = {
        {"en", "3", 3, "March"},      {"en", " 12 ", 12, "December"}, {"en", "mar", 3, "March"},
        {"en", "SEPT", 9, "September"}, {"en", "june", 6, "June"},    {"en", "13", 0, "September"},
        {"en", "ju", 0, "September"}, {"en", "gennaio", 0, "September"}, {"it", "MAGGIO", 5, "maggio"},
        {"it", "dic", 12, "dicembre"}, {"it", "2", 2, "febbraio"},
    };
    for (const Row& row : rows) {
        Calendar c(day(2024, 9, 15), row.region);
        CalendarWindow f(c.program);
        f.load();
        f.typeText("mese1", -1, row.typed);
        // Moving the focus away from `mese1` is what makes the window read the typed text.
        f.setFocus("anno_ca");
        EXPECT_EQ(f.control("mese1").caption, row.shown) << row.typed;
        EXPECT_EQ(f.control("VScroll1").value, row.month ? row.month : 9) << row.typed;
        EXPECT_EQ(f.shownMonth(), row.month ? row.month : 9) << row.typed;
        if (row.month == 0) {
            ASSERT_FALSE(c.platform.unreadMessages.empty()) << row.typed;
            // A refusal raises the program's text 4011 as its message.
            EXPECT_EQ(c.platform.unreadMessages.front(), c.program.text(4011));
        } else {
            EXPECT_TRUE(c.platform.unreadMessages.empty()) << row.typed;
        }
    }

    Calendar c(day(2024, 9, 15));
    CalendarWindow f(c.program);
    f.load();
    f.typeText("anno_ca", -1, "2000");
    f.setFocus("mese1");
    // The spinner stores the offset from today's year: 2000-2024 = -24.
    EXPECT_EQ(f.control("VScroll2").value, -24);
    EXPECT_EQ(f.shownYear(), 2000);
    expectGrid(f, 4, 30, 31, 0, "September 2000");  // 1 September 2000 was a Friday

    f.typeText("anno_ca", -1, "20x0");
    f.setFocus("mese1");
    EXPECT_EQ(f.control("anno_ca").caption, "2000");
    EXPECT_EQ(f.control("VScroll2").value, -24);
    // The bad year "20x0" adds exactly one message and puts the caption back to the last good
    // year.
    ASSERT_EQ(c.platform.unreadMessages.size(), 1u);

    f.typeText("anno_ca", -1, " 2024");  // back to today's year: the spinner moves to 0
    f.setFocus("mese1");
    EXPECT_EQ(f.control("anno_ca").caption, "2024");
    EXPECT_EQ(f.control("VScroll2").value, 0);
    // In September 2024 `firstCell` is 6, so day 15 sits in cell 6+15-1 = 20. It takes the today
    // colour again once the year is back to 2024.
    EXPECT_EQ(f.control("giorno_ca", 20).backColour, CalendarWindow::todayColour);
}

TEST(Calendar, CaptionAndHeadersFollowTheRegionalNames) {
    struct Row {
        const char* region;
        const char* caption;
        std::vector<std::string> headers;
    };
    const std::vector<Row> rows = {
        {"en", "Sat 31 Aug 24", {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}},
        {"it", "sab 31 ago 24", {"Lu", "Ma", "Me", "Gi", "Ve", "Sa", "Do"}},
    };
    for (const Row& row : rows) {
        Calendar c(day(2024, 8, 31), row.region);
        // Set on the program before the window is placed, so the new window inherits it.
        c.program.alwaysOnTop = true;
        CalendarWindow f(c.program);
        f.placeAndShow(c.program.placement());
        // The caption is the short weekday, day, short month and two-digit year of today in the
        // region's names.
        EXPECT_EQ(f.caption, row.caption);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(f.control("Text1", i).caption, row.headers[i]) << row.region << i;
        EXPECT_TRUE(f.alwaysOnTop);
        EXPECT_TRUE(f.shown);
    }
}

TEST(Calendar, DoubleClickPicksTheCellsDayInTheMonthShown) {
    Calendar c(day(2024, 9, 15));
    CalendarWindow f(c.program);
    f.load();
    // With no `onPick` set, the double click is still accepted but nothing is recorded.
    EXPECT_TRUE(f.dblClickControl("giorno_ca", 6));  // nobody listening yet: nothing happens

    std::vector<DateFields> picked;
    f.onPick = [&](const DateFields& d) { picked.push_back(d); };
    f.dblClickControl("giorno_ca", 6);
    // Cell 0 shows a grey 26 from August, but the pick uses the shown month, giving 26 September
    // 2024.
    f.dblClickControl("giorno_ca", 0);  // a grey cell of August: still the month shown
    f.setValue("VScroll2", -1, -155);
    f.setValue("VScroll1", -1, 8);
    // 2024-155 = 1869. With August 1869 starting in cell 6, cell 36 is 36-6+1 = 31.
    f.dblClickControl("giorno_ca", 36);  // 31 August 1869 (a Sunday-started month)
    ASSERT_EQ(picked.size(), 3u);
    const int expected[3][3] = {{1, 9, 2024}, {26, 9, 2024}, {31, 8, 1869}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picked[i].day, expected[i][0]) << i;
        EXPECT_EQ(picked[i].month, expected[i][1]) << i;
        EXPECT_EQ(picked[i].year, expected[i][2]) << i;
    }
}

TEST(Calendar, ClosingStoresThePlaceUnlessMinimised) {
    struct Row {
        bool byExit;
        int windowState;
        const char* storedTop;
    };
    // A `windowState` of 1 stores no place, whether the window is closed by the button or
    // unloaded. States 0 and 2 store the top and left, written with a leading blank.
    const std::vector<Row> rows = {
        {true, 0, " 1200"},
        {false, 2, " 1200"},
        {true, 1, "<absent>"},
        {false, 1, "<absent>"},
    };
    for (const Row& row : rows) {
        Calendar c(day(2024, 9, 15));
        CalendarWindow f(c.program);
        f.placeAndShow(c.program.placement());
        EXPECT_EQ(f.top, 150);
        // With nothing stored yet, the defaults are top 150 and left 4515.
        EXPECT_EQ(f.left, 4515);  // first run: beside the main window, not under it
        f.top = 1200;
        f.left = 2400;
        f.windowState = row.windowState;
        if (row.byExit)
            f.clickControl("Command1");
        else
            f.unload();
        EXPECT_FALSE(f.loaded());
        EXPECT_EQ(c.platform.getSetting("Nubo", "posizione", "CA_vert", "<absent>"), row.storedTop);
        // Nothing was stored for these rows, so there is no left value or reopened place to check.
        if (row.windowState == 1) continue;
        EXPECT_EQ(c.platform.getSetting("Nubo", "posizione", "CA_orr", "<absent>"), " 2400");
        CalendarWindow again(c.program);
        again.placeAndShow(c.program.placement());
        EXPECT_EQ(again.top, 1200);
        EXPECT_EQ(again.left, 2400);
    }
}
