// The keyboard list window: which list it shows, where it opens, how it
// closes, its compact height and how it hands the keyboard back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "rpn/main_window.h"
#include "rpn/keyboard_list_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Each test builds its own fixture. The members are declared in the order they are built: the
// headless platform, then the program on it, then the list window of that program. started begins
// false and is set in the constructor body only after all three exist, so every test asserts it
// before using a window.
struct KeyboardList {
    KeyboardList() { started = program.startUp(); }
    HeadlessPlatform platform;
    Program program{platform};
    KeyboardListWindow list{program};
    bool started = false;

    // Shows exactly one of the main window's two frames, with Frame2 standing for the algebraic
    // keypad. The first test's rows show that the list the window picks depends on this
    // visibility.
    void showAlgebraicKeypad(bool algebraic) {
        program.mainWindow().control("Frame1").visible = !algebraic;
        program.mainWindow().control("Frame2").visible = algebraic;
    }
    // Reads from the same section the window stores its place in. A key that was never saved comes
    // back as "<absent>" rather than an empty string, so a missing save fails the comparison.
    std::string setting(const char* key) { return platform.getSetting("Nubo", "posizione", key, "<absent>"); }
};

// Index k here matches listLines(k) in the line tests, so listNames[k] names the box that must
// hold list k.
const char* const listNames[] = {"List1", "List2", "List3", "List4"};

// The name of the one visible list, "" when none is, "several" when more are.
std::string visibleList(KeyboardListWindow& f) {
    // found stays empty until the first visible box is met. Any further visible box turns it into
    // "several", so a window that shows two lists matches no expected value.
    std::string found;
    for (const char* name : listNames)
        if (f.control(name).visible) found = found.empty() ? name : "several";
    return found;
}

}  // namespace

TEST(KeyboardList, ShowsTheListOfTheLanguageAndKeypad) {
    struct Row {
        const char* language;
        bool algebraic;
        const char* expected;
    };
    // Italian uses List1 and List2. English, German and Spanish share List3 and List4. French and
    // an empty language code show no list with either keypad.
    const std::vector<Row> rows = {
        {"it", false, "List1"}, {"it", true, "List2"}, {"en", false, "List3"}, {"en", true, "List4"},
        {"de", false, "List3"}, {"de", true, "List4"}, {"es", false, "List3"}, {"es", true, "List4"},
        {"fr", false, ""},      {"fr", true, ""},      {"", false, ""},
    };
    // One window opened again and again: each opening must choose afresh.
    KeyboardList k;
    ASSERT_TRUE(k.started);
    // The language and keypad are set before each open and the window is closed after it, so a
    // list left visible by the previous row would make the next row fail.
    for (const Row& row : rows) {
        k.program.languageCode = row.language;
        k.showAlgebraicKeypad(row.algebraic);
        k.list.open();
        EXPECT_EQ(visibleList(k.list), row.expected) << row.language << " algebraic " << row.algebraic;
        k.list.close();
    }
}

TEST(KeyboardList, ListLinesAreKeyDotsCommand) {
    // The key, a space and the dots always fill 13 characters before the space and the command:
    // "q" gets 11 dots, "Alt+t" gets 7 and "INT o int" gets 3.
    EXPECT_EQ(KeyboardListWindow::dottedLine("q", "calcolatrice"), "q ........... calcolatrice");
    EXPECT_EQ(KeyboardListWindow::dottedLine("Alt+t", "TRI"), "Alt+t ....... TRI");
    // A long key still gets a run of dots.
    EXPECT_EQ(KeyboardListWindow::dottedLine("INT o int", "intero"), "INT o int ... intero");

    // A line and the one that must follow it.
    struct Row {
        int list;
        const char* line;
        const char* next;
    };
    // Each row pins two adjacent lines of one list. This fixes the order of section headings, such
    // as "CALENDARIO" or "TRIGONOMETRIA", and the entry that follows each heading.
    const std::vector<Row> rows = {
        {0, "RIDIMENSIONA", "q ........... calcolatrice"},
        {0, "q ........... calcolatrice", "Q ........... tastiera"},
        {0, "Q ........... tastiera", "Punto ....... Virgola"},
        {0, "Alt+q ....... Equazioni", "Alt+V ....... N.ri complessi."},
        {0, "CALENDARIO", "d ........... D/gg"},
        {0, "NR: COMPLESSI", "Alt+q ....... ridimensiona"},
        {1, "Pg-giu ...... gi\u00f9", "Pg-su ....... su"},
        {1, "OPERATORI", "INT o int ... intero"},
        {1, "pi .......... pi-greco", "e ........... cost. di eulero"},
        {1, "TRIGONOMETRIA", "Sen o sen"},
        {1, "iperboliche inerse", "haS o has"},
        {2, "Q ........... Keyboard", "m ........... Mem"},  // no decimal-point line in English
        {2, "d ........... Date/days.", "p ........... Pay out/in (Ein/Auszahl)"},
        {2, "Alt+a ....... Amm", "FINANZIARIA"},
        {3, "Alt+l ....... load", "Alt+a ....... save"},
        {3, "TRIGONOMETRIA", "Sen o Sin o sin"},
    };
    for (const Row& row : rows) {
        const std::vector<std::string>& lines = KeyboardListWindow::listLines(row.list);
        // find stops at the first equal line, so a line that appears twice is checked only at its
        // first place.
        auto at = std::find(lines.begin(), lines.end(), row.line);
        ASSERT_NE(at, lines.end()) << "list " << row.list << " lacks " << row.line;
        // Guards against the match being the list's last line before at + 1 is dereferenced.
        ASSERT_NE(at + 1, lines.end()) << row.line;
        EXPECT_EQ(*(at + 1), row.next) << "list " << row.list << " after " << row.line;
    }
    // Lists 1 and 3 both end with the same line. Lists 0 and 2 end with the resize key, in Italian
    // and in English.
    const char* const lastLines[] = {"Alt+q ....... ridimensiona", "haCs o hacs", "Alt+q ....... minimize",
                                     "haCs o hacs"};
    for (int list = 0; list < 4; ++list) {
        const std::vector<std::string>& lines = KeyboardListWindow::listLines(list);
        EXPECT_EQ(lines.back(), lastLines[list]) << "list " << list;
        // No line may be empty or contain "; ", so each entry fills exactly one item of its list
        // box.
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty()) << "list " << list;
            EXPECT_EQ(line.find("; "), std::string::npos) << "list " << list << ": " << line;
        }
    }
    // The window's list boxes hold these lines, one per item.
    KeyboardList k;
    ASSERT_TRUE(k.started);
    k.list.open();
    // After open, all four boxes are filled from listLines, the hidden ones as well as the one on
    // show.
    for (int list = 0; list < 4; ++list) EXPECT_EQ(k.list.control(listNames[list]).items, KeyboardListWindow::listLines(list));
}

TEST(KeyboardList, OpensWhereStoredOnTopWithoutTakingTheKeyboard) {
    struct Row {
        const char* top;
        const char* left;
        bool mainOnTop;
        int expectedTop, expectedLeft;
    };
    // With nothing stored, the window opens at 30 and 4515. The stored values are saved under
    // section and key names cased unlike the window's own, and are still found. "abc" falls back
    // to 30 while " 150" with its leading space reads as 150. A stored "0" is kept as 0, and an
    // empty left expects 4485.
    const std::vector<Row> rows = {
        {nullptr, nullptr, false, 30, 4515},  // first run: clear of the main window's edge
        {"1000", "2000", true, 1000, 2000},
        {"abc", " 150", false, 30, 150},      // not a number: that axis falls back
        {"0", "", true, 0, 4485},
    };
    for (const Row& row : rows) {
        // A fresh fixture for each row, so settings saved by one row cannot reach the next.
        KeyboardList k;
        ASSERT_TRUE(k.started);
        if (row.top) k.platform.saveSetting("nubo", "POSIZIONE", "ta_vert", row.top);
        if (row.left) k.platform.saveSetting("Nubo", "posizione", "TA_orr", row.left);
        k.program.alwaysOnTop = row.mainOnTop;
        // Cleared so that the check below proves open itself asks for the main window's
        // activation, which hands the keyboard back to it.
        k.program.mainWindow().activationRequested = false;
        k.list.open();
        const std::string what = std::string(row.top ? row.top : "-") + "/" + (row.left ? row.left : "-");
        EXPECT_TRUE(k.list.shown) << what;
        EXPECT_EQ(k.list.top, row.expectedTop) << what;
        EXPECT_EQ(k.list.left, row.expectedLeft) << what;
        EXPECT_TRUE(k.list.alwaysOnTop) << what;
        // The list window is forced on top, while the main window keeps whatever
        // program.alwaysOnTop says.
        EXPECT_EQ(k.program.mainWindow().alwaysOnTop, row.mainOnTop) << what;
        EXPECT_TRUE(k.program.mainWindow().activationRequested) << what;
        EXPECT_EQ(k.list.height, KeyboardListWindow::fullHeight);
    }
}

TEST(KeyboardList, ExitClosesStoresThePlaceAndTellsTheMainWindow) {
    KeyboardList k;
    ASSERT_TRUE(k.started);
    int closedByUser = 0;
    // Counts calls so the test can tell a close by the exit key from a close called by the
    // program.
    k.list.onClosedByUser = [&] { ++closedByUser; };
    k.list.open();
    k.list.top = 1234;
    k.list.left = 567;
    // Cleared so that only the exit key's own sound is compared.
    k.platform.sounds.clear();
    ASSERT_TRUE(k.list.mouse("esci", -1, EventType::MouseDown, 1, 0, 0));
    EXPECT_FALSE(k.list.loaded());
    EXPECT_FALSE(k.list.shown);
    EXPECT_EQ(closedByUser, 1);
    EXPECT_EQ(k.platform.sounds, std::vector<std::string>{"tasto.wav"});
    // The place is stored as text with a leading space, as " 1234" and " 567", and the next open
    // reads it back as a number.
    EXPECT_EQ(k.setting("TA_vert"), " 1234");
    EXPECT_EQ(k.setting("TA_orr"), " 567");

    // The next opening finds it there.
    k.list.open();
    EXPECT_EQ(k.list.top, 1234);
    EXPECT_EQ(k.list.left, 567);

    // Closed from the main window's menu: the place is stored, the menu is not told again.
    k.list.left = 800;
    // close() stores the new left as " 800" but leaves onClosedByUser uncalled, so the counter
    // stays at 1.
    k.list.close();
    EXPECT_FALSE(k.list.loaded());
    EXPECT_EQ(k.setting("TA_orr"), " 800");
    EXPECT_EQ(closedByUser, 1);
}

TEST(KeyboardList, CompactHeights) {
    KeyboardList k;
    ASSERT_TRUE(k.started);
    k.list.open();
    // Each call flips compact and the height with it: 700 when compact, 6885 when whole.
    k.list.toggleCompact();
    EXPECT_TRUE(k.list.compact);
    EXPECT_EQ(k.list.height, 700);
    k.list.toggleCompact();
    EXPECT_FALSE(k.list.compact);
    EXPECT_EQ(k.list.height, 6885);

    // The small key does the same after the key sound, and stays within the compact window.
    k.platform.sounds.clear();
    // The small key plays "tasto.wav" first and then shrinks the window, as toggleCompact does.
    ASSERT_TRUE(k.list.clickControl("piccolo"));
    EXPECT_EQ(k.list.height, 700);
    EXPECT_EQ(k.platform.sounds, std::vector<std::string>{"tasto.wav"});
    const Control& key = k.list.control("piccolo");
    // The key's bottom edge must lie inside the compact client area, so it can still be clicked to
    // grow the window back.
    EXPECT_LE(key.top + key.height, k.list.clientHeight());

    // Closed while compact, it reopens whole.
    k.list.close();
    // Opening resets the window to whole whatever its state was when it closed.
    k.list.open();
    EXPECT_FALSE(k.list.compact);
    EXPECT_EQ(k.list.height, 6885);
}

TEST(KeyboardList, TouchingItHandsTheKeyboardBack) {
    struct Row {
        const char* what;
        bool (*act)(KeyboardListWindow&);
    };
    // Every act returns whether its event was taken, and the test asserts that before checking the
    // windows.
    const std::vector<Row> rows = {
        {"click on the window", [](KeyboardListWindow& f) { return f.mouse("", -1, EventType::Click, 1, 100, 100); }},
        {"click on the list", [](KeyboardListWindow& f) { return f.clickControl("List3"); }},
        {"focus on the list",
         [](KeyboardListWindow& f) {
             // The window comes up with the focus on its list; it comes back to it.
             f.setFocus("");
             f.setFocus("List3");
             return true;
         }},
        {"activation",
         [](KeyboardListWindow& f) {
             f.activate();
             return true;
         }},
    };
    for (const Row& row : rows) {
        // Both on-top settings of the main window are tried with every way of touching the list.
        for (bool mainOnTop : {false, true}) {
            KeyboardList k;
            ASSERT_TRUE(k.started);
            k.program.languageCode = "en";
            k.list.open();
            ASSERT_EQ(visibleList(k.list), "List3");
            // Something else moved the windows about since.
            k.program.alwaysOnTop = mainOnTop;
            // Here the main window's on-top flag is set to the opposite of program.alwaysOnTop and
            // the list loses its own. After the act, both must be put right and the main window
            // activated again.
            k.platform.setAlwaysOnTop(k.program.mainWindow(), !mainOnTop);
            k.platform.setAlwaysOnTop(k.list, false);
            k.program.mainWindow().activationRequested = false;
            ASSERT_TRUE(row.act(k.list)) << row.what;
            EXPECT_TRUE(k.list.alwaysOnTop) << row.what;
            EXPECT_EQ(k.program.mainWindow().alwaysOnTop, mainOnTop) << row.what;
            EXPECT_TRUE(k.program.mainWindow().activationRequested) << row.what;
        }
    }
}
