// The calendar window `Form4`: one month at a time, Monday first, with
// spinners for the month and the year; a double click on a day hands that
// date to whoever opened the window.
#pragma once

#include <functional>
#include <string>

#include "core/form.h"
#include "finance/dates.h"

namespace nubo {

class PlacementStore;
class Program;

class CalendarWindow : public Form {
public:
    explicit CalendarWindow(Program& program);

    // Loads the window, puts it where the user last left it and shows it.
    void placeAndShow(PlacementStore& placement);

    // Draws the month named or numbered in `mese1` of the year in `anno_ca`;
    // an unreadable month keeps the one shown before.
    void redraw();

    // Called on a double click on a day cell with that cell's day, the month
    // shown (also for the grey cells of the neighbouring months) and the year
    // of `anno_ca`.
    std::function<void(const DateFields&)> onPick;

    // The month and year drawn last.
    int shownMonth() const { return shownMonth_; }
    int shownYear() const { return shownYear_; }

    static constexpr Colour outsideColour = 0x00C8C8C8;  // RGB(200,200,200)
    static constexpr Colour monthColour = 0x00FAFAFA;    // RGB(250,250,250)
    static constexpr Colour todayColour = 0x0064FAFA;    // RGB(250,250,100)
    static constexpr int cellCount = 38;

private:
    void build();
    std::string monthName(int month);
    // 1..12 for a number or a regional month name (any case, or its first
    // three or more letters); 0 when the text is neither.
    int monthFromText(const std::string& text);
    void setYearFromBox();
    void writeHeaders();

    Program& program_;
    int currentYear_ = 2000;  // the year of VScroll2's 0, taken at load
    int shownMonth_ = 1;
    int shownYear_ = 2000;
};

}  // namespace nubo
