/*
 * Exercises PlacementStore and keepClear. PlacementStore keeps window positions and flags as text
 * settings of application "Nubo", section "posizione", on a HeadlessPlatform. keepClear moves a
 * window off the others on the screen. The tests cover default keys per window, the stored text of
 * positions, which texts read back as numbers, both flag forms, case-blind names, and readPlace
 * moving only a window with no remembered place.
 */
#include "shell/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless_platform.h"

using namespace nubo;

namespace {

// Reads the raw stored text, with "<absent>" as the default so that a missing key differs from an
// empty value.
std::string stored(HeadlessPlatform& platform, const std::string& key)
{
    return platform.getSetting("Nubo", "posizione", key, "<absent>");
}

// defaultsFor matches window names without regard to case and returns null for unknown names and
// for the empty name. On an empty store readPosition returns the fallback it is given, so each
// default position comes through unchanged.
TEST(PlacementStore, EveryWindowOpensAtItsDefaultOnAFirstRun)
{
    struct Row {
        const char* form;
        const char* topKey;
        const char* leftKey;
        float top;
        float left;
    };
    const std::vector<Row> rows = {
        {"form1", "verticale", "orrizzontale", 45, 45},
        {"Form4", "CA_vert", "CA_orr", 150, 0},
        {"Form30", "EQ_vert", "EQ_orr", 150, 0},
        {"Form5", "MAT_vert", "MAT_orr", 150, 0},
        {"Form6", "SIS_vert", "SIS_orr", 150, 0},
        {"Form36", "VE_vert", "VE_orr", 150, 0},
        {"Form31", "CC_vert", "CC_orr", 150, 0},
        {"Form28", "MI_vert", "MI_orr", 150, 0},
        {"Form32", "TA_vert", "TA_orr", 30, 4485},
        {"FORM1", "verticale", "orrizzontale", 45, 45},  // window names in any case
    };
    HeadlessPlatform platform;
    PlacementStore store(platform);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        const PlacementStore::Defaults* d = PlacementStore::defaultsFor(row.form);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->topKey, row.topKey);
        EXPECT_STREQ(d->leftKey, row.leftKey);
        EXPECT_EQ(store.readPosition(d->topKey, d->top), row.top);
        EXPECT_EQ(store.readPosition(d->leftKey, d->left), row.left);
    }
    for (const char* other : {"Form2", "Form35", "form", ""})
        EXPECT_EQ(PlacementStore::defaultsFor(other), nullptr) << other;
}

// Positions are written in the plain number form: a leading space for non-negative values and no
// leading zero. Magnitudes up to 3600000 read back exactly, and anything past that reads as the
// fallback.
TEST(PlacementStore, PositionsRoundTripWithTheirText)
{
    struct Row {
        float value;
        const char* text;  // as stored
    };
    const std::vector<Row> rows = {
        {150.0f, " 150"},   {45.0f, " 45"},       {0.0f, " 0"},
        {4485.0f, " 4485"}, {1234.5f, " 1234.5"}, {-120.0f, "-120"},
        {0.1f, " .1"},      {-0.25f, "-.25"},     {35999.5f, " 35999.5"},
        {3599999.5f, " 3599999.5"},  // needs eight digits to read back exactly
        {-3600000.0f, "-3600000"},
    };
    HeadlessPlatform platform;
    PlacementStore store(platform);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        store.writePosition("verticale", row.value);
        EXPECT_EQ(stored(platform, "verticale"), row.text);
        // -7 is a value no row stores, so a failed read cannot pass unnoticed.
        EXPECT_EQ(store.readPosition("verticale", -7.0f), row.value);
    }
    // Beyond 36000 x 100 twips either way no screen shows the window: no position.
    for (float beyond : {3600000.5f, -3600001.0f, 16777215.0f, 1e20f, -1e38f}) {
        store.writePosition("verticale", beyond);
        EXPECT_EQ(store.readPosition("verticale", -7.0f), -7.0f) << beyond;
    }
}

// A stored text reads like textToNumber, with hex forms and trailing text allowed. A text holding
// no number at all falls back, even "-&H1F", which textToNumber reads as 0. A number too large for
// a float also falls back.
TEST(PlacementStore, StoredTextsReadAsPositionsOrFallBack)
{
    struct Row {
        const char* text;
        bool number;
        float value;
    };
    const std::vector<Row> rows = {
        {"150", true, 150},      {" 150", true, 150},     {"-45", true, -45},
        {"40000", true, 40000},  {".5", true, 0.5f},      {"1E+3", true, 1000},
        {"&H10", true, 16},      {"12abc", true, 12},     {" 0", true, 0},
        {"abc", false, 0},       {"", false, 0},          {"  ", false, 0},
        {"-", false, 0},         {".", false, 0},         {"&", false, 0},
        {"&Hz", false, 0},       {"-&H1F", false, 0},     {"E5", false, 0},
        {"1E+300", false, 0},    // beyond the range of a single
    };
    const float fallback = 77.0f;
    HeadlessPlatform platform;
    PlacementStore store(platform);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        platform.saveSetting("Nubo", "posizione", "CA_orr", row.text);
        EXPECT_EQ(store.readPosition("CA_orr", fallback), row.number ? row.value : fallback);
    }
}

// Flags accept -1, 1 and 0 with surrounding blanks, and True or False in any case. Any other text,
// and an absent key, returns the fallback. Both fallbacks are tried, so a text that is not a flag
// cannot match by chance.
TEST(PlacementStore, FlagsInEitherFormAndAnyCase)
{
    struct Row {
        const char* text;
        int value;  // 1 set, 0 clear, -1 not a flag
    };
    const std::vector<Row> rows = {
        {"-1", 1},    {"0", 0},      {"1", 1},      {"True", 1},  {"TRUE", 1},
        {"tRuE", 1},  {"False", 0},  {"fALSE", 0},  {" -1", 1},   {" 0 ", 0},
        {"2", -1},    {"-2", -1},    {"yes", -1},   {"", -1},     {"Truer", -1},
        {"0x1", -1},
    };
    HeadlessPlatform platform;
    PlacementStore store(platform);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        platform.saveSetting("Nubo", "posizione", "picm", row.text);
        for (bool fallback : {false, true})
            EXPECT_EQ(store.readFlag("picm", fallback), row.value < 0 ? fallback : row.value == 1);
    }
    EXPECT_TRUE(store.readFlag("absent", true));
    EXPECT_FALSE(store.readFlag("absent", false));
}

// The third argument of writeFlag selects the True/False text over -1/0, and either form reads
// back as the same value.
TEST(PlacementStore, FlagsAreWrittenInTheFormOfTheirKey)
{
    struct Row {
        bool value;
        bool trueFalseForm;
        const char* text;
    };
    const std::vector<Row> rows = {
        {true, false, "-1"}, {false, false, "0"}, {true, true, "True"}, {false, true, "False"}};
    HeadlessPlatform platform;
    PlacementStore store(platform);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        store.writeFlag("pice", row.value, row.trueFalseForm);
        EXPECT_EQ(stored(platform, "pice"), row.text);
        EXPECT_EQ(store.readFlag("pice", !row.value), row.value);
    }
}

// Keys, the application and the section are all compared without regard to case, but a different
// section holds separate values.
TEST(PlacementStore, NamesDifferingOnlyInCaseAreTheSameValue)
{
    HeadlessPlatform platform;
    PlacementStore store(platform);
    store.writePosition("Verticale", 300.0f);
    EXPECT_EQ(store.readPosition("VERTICALE", 45.0f), 300.0f);
    EXPECT_EQ(store.readPosition("orrizzontale", 45.0f), 45.0f);  // other keys untouched

    // Values written under the application and section in another case.
    platform.saveSetting("NUBO", "POSIZIONE", "Pic", "-1");
    EXPECT_TRUE(store.readFlag("pic", false));
    platform.saveSetting("nubo", "Posizione", "ta_VERT", " 30");
    EXPECT_EQ(store.readPosition("TA_vert", 0.0f), 30.0f);

    // Another section is not the placement store.
    platform.saveSetting("Nubo", "altro", "quat", "-1");
    EXPECT_FALSE(store.readFlag("quat", false));
}

// A Form placed at the given left, top, width and height, in twips.
struct Window : Form {
    Window(const char* name, int l, int t, int w, int h) : Form(name)
    {
        left = l;
        top = t;
        width = w;
        height = h;
    }
};

// Vertically moves the window below each window it overlaps. If it then runs off the screen
// bottom, the window goes above what it overlapped instead, and failing that, beside it.
// Horizontally tries beside first and then below. In the third row, moving below regs to top 3000
// still meets main, so the window ends below main at 6000, and 6000 + 2000 fits in 9000. With no
// room anywhere the window goes below everything (top 9000) even off screen.
TEST(KeepClear, TakesTheFirstFreePlaceOnTheScreen)
{
    // A main window, a column beside it and a window low on the right, on a
    // 15000 x 9000 twips screen.
    const Window main("main", 0, 0, 4000, 6000);
    const Window regs("regs", 4000, 0, 3000, 3000);
    const Window low("low", 10000, 6000, 3000, 3000);
    const ScreenSize screen{15000, 9000};
    struct Row {
        const char* what;
        int left, top, width, height;
        ClearFirst first;
        int wantLeft, wantTop;
    };
    const std::vector<Row> rows = {
        {"covers nothing: stays", 8000, 100, 2000, 2000, ClearFirst::Vertically, 8000, 100},
        {"below the one it covers", 4000, 2000, 3000, 4000, ClearFirst::Vertically, 4000, 3000},
        {"below each it meets on the way", 3000, 2000, 2000, 2000, ClearFirst::Vertically, 3000, 6000},
        {"no room below: above", 9000, 5000, 3000, 3000, ClearFirst::Vertically, 9000, 3000},
        {"no room below or above: beside", 4000, 2500, 3000, 6500, ClearFirst::Vertically, 7000, 2500},
        {"beside first, past each", 0, 150, 3000, 2000, ClearFirst::Horizontally, 7000, 150},
        {"no room beside: below", 0, 150, 9000, 2000, ClearFirst::Horizontally, 0, 6000},
        {"no room anywhere: below all the same", 0, 0, 14000, 8000, ClearFirst::Horizontally, 0, 9000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Window w("w", row.left, row.top, row.width, row.height);
        // The list includes the moved window itself and a null entry, and the expected places show
        // that neither blocks it.
        keepClear(w, {&regs, &main, &low, &w, nullptr}, screen, row.first);
        EXPECT_EQ(w.left, row.wantLeft);
        EXPECT_EQ(w.top, row.wantTop);
    }
}

// windowsToKeepClear supplies the windows to avoid. On a first run the default 150, 0 overlaps
// main, which spans 45 to 4515, so the calendar moves right to 4515. A stored position on either
// axis is used as read, with no move.
TEST(PlacementStore, OnlyAWindowWithNoRememberedPlaceMovesOffOthers)
{
    HeadlessPlatform platform;
    platform.screen = {15000, 9000};
    PlacementStore store(platform);
    const Window main("form1", 45, 45, 4470, 6606);
    store.windowsToKeepClear = [&main] { return std::vector<const Form*>{&main}; };
    Window calendar("Form4", 0, 0, 3405, 3000);

    store.readPlace(calendar);  // first run: default 150, 0 lies under the main window
    EXPECT_EQ(calendar.left, 4515);
    EXPECT_EQ(calendar.top, 150);

    store.writePosition("CA_vert", 900.0f);  // a place the user chose, under the main window
    store.writePosition("CA_orr", 600.0f);
    store.readPlace(calendar);
    EXPECT_EQ(calendar.left, 600);
    EXPECT_EQ(calendar.top, 900);

    platform.saveSetting("Nubo", "posizione", "CA_vert", "abc");  // one axis remembered: kept too
    store.readPlace(calendar);
    EXPECT_EQ(calendar.left, 600);
    // The unreadable top falls back to its default of 150, while the remembered left stays.
    EXPECT_EQ(calendar.top, 150);

    platform.saveSetting("Nubo", "posizione", "CA_orr", "");  // neither readable: as on a first run
    store.readPlace(calendar);
    EXPECT_EQ(calendar.left, 4515);
    EXPECT_EQ(calendar.top, 150);
}

}  // namespace
