/*
 * A small window that stays on top shows one of four fixed keyboard lists: Italian or English, for
 * the RPN or the algebraic keypad. The lists are built once from Group tables, and each key entry
 * becomes a line whose dots line the commands up in one column. The controls are built on the
 * first load. Each load then picks a list from the program's language and from whether the main
 * window's Frame2 is shown. Clicks and focus are handed back to the main window so typing keeps
 * going there. The window's place is read on open and written on unload.
 */
#include "rpn/keyboard_list_window.h"

#include <algorithm>
#include <array>

#include "rpn/main_window.h"
#include "shell/placement.h"
#include "shell/program.h"

namespace nubo {

namespace {

constexpr int windowWidth = 4200;
constexpr int margin = 60;
constexpr int smallKeySize = 195, smallKeyWidth = 160;
constexpr int listTop = 255;
// The exit key sits exitBottomGap above the bottom of the client area, and the lists end one
// margin above the exit key.
constexpr int exitWidth = 1095, exitHeight = 375, exitBottomGap = 90;
// Key and dots fill this many characters before the command: the longest key
// ("INT o int") with its fewest dots, so that every command of every list starts
// in one column of the fixed-width type.
constexpr std::size_t keyColumn = 13;
// A key too long for the column still gets this many dots, which pushes its command to the right.
constexpr std::size_t fewestDots = 3;

// A list as written: optional heading lines, each followed by its entries
// separated by "; ". An entry "key: command" or "names (meaning)" becomes a
// dotted line; any other entry (a function's spellings) stands as it is.
struct Group {
    // An empty heading adds no line.
    const char* heading;
    // Entries are split only at "; ", so a lone ";" stays inside an entry.
    const char* entries;
};

const Group italianRpn[] = {
    {"RIDIMENSIONA", "q: calcolatrice; Q: tastiera"},
    {"", "Punto: Virgola"},
    {"", "m: Mem; r: Ric; Del: Can; s: CaS; Invio: Ent"},
    {"", "Alt+t: TRI; Alt+f: FIN; Alt+c: CAL; Alt+q: Equazioni; Alt+V: N.ri complessi."},
    {"", "Alt+d: dec; Alt+m: mem; Alt+r: reg; Alt+o: note"},
    {"", "U: ULT; G: GIU; x: x-y"},
    {"", "Alt+y: x^y; Alt+e: e^x; Alt+x: /\u00afx; Alt+n: Ln; Alt+g: Log; Alt+/: 1/x"},
    {"", "%: %; D: D%; T: %T"},
    {"", "F1: Guida; F2: Salva; F3: Apri; F4: Copia; F5: Incolla"},
    {"", "n: n; i: i; a: att; p: per; f: fut; Alt+l: Lea"},
    {"", "A: ANT; P: POS; Alt+a: Amm"},
    {"CALENDARIO", "d: D/gg"},
    {"FINANZIARIA", "d: D/gg.; v: Vers/prel; Alt+a: avanti; Alt+i: indietro; i: i; Alt+u: run; Alt+s: S"},
    {"NR: COMPLESSI", "Alt+q: ridimensiona"},
};

const Group englishRpn[] = {
    {"MINIMIZE", "q: Calculator; Q: Keyboard"},
    {"", "m: Mem; r: Rcl; Del: Can; s: CaS; Invio: Ent"},
    {"", "Alt+t: TRI; Alt+f: FIN; Alt+c: CAL; Alt+q: Equations; Alt+V: Complex n."},
    {"", "Alt+d: dec; Alt+m: mem; Alt+r: reg; Alt+o: note"},
    {"", "l: Last; w: Down; x: x-y"},
    {"", "Alt+y: y^x; Alt+e: e^x; Alt+x: /\u00afx; Alt+n: Ln; Alt+g: Log; Alt+/: 1/x"},
    {"", "%: %; D: D%; T: %T"},
    {"", "F1: Help; F2: Save; F3: Load; F4: Copy; F5: Paste"},
    {"", "n: n; i: i; a: act/akt; p: per; f: fut; Alt+l: Lea; c: c/a"},
    {"", "A o P: ANT/POS; Alt+a: Amm"},
    {"FINANZIARIA",
     "d: Date/days.; p: Pay out/in (Ein/Auszahl); Alt+w: Forward; Alt+bi: Backward; i: i; Alt+u: run; Alt+p: P"},
    {"CALENDAR", "d: D/days"},
    {"COMPLEX Nr.", "Alt+q: minimize"},
};

// Both algebraic lists use this string and inverseHyperbolic without change.
constexpr const char* algebraicKeys =
    "Alt+n: RPN; Alt+r: rad; Alt+i: int; Alt+d: der; Alt+g: gra; Alt+s: sis; Alt+v: vet; Alt+m: mat";
constexpr const char* inverseHyperbolic = "haS o has; haC o hac; haT o hat; haCt o hact; haSc o hasc; haCs o hacs";

const Group italianAlgebraic[] = {
    {"MINIMIZZA", "q: Calcolatore; Q: Tastiera"},
    {"", algebraicKeys},
    {"", "Alt+a: apri; Alt+l: salva"},
    {"", "Pg-giu: gi\u00f9; Pg-su: su"},
    {"OPERATORI",
     "INT o int (intero); FRA o fra (frazion.); ABS o abs (assoluto); pi (pi-greco); e (cost. di eulero)"},
    {"TRIGONOMETRIA", "Sen o sen; Cos o cos; Tan o tan; cTa o cta; Sec o sec; Csc o csc"},
    {"Inversi", "aSe o ase; aCo o aco; aTa o ata; aSc o asc; aCsc o acsc"},
    {"Iperboliche", "hSe o hse; hCo o hco; hCt o hct; hSc o hsc; hCs o hcs"},
    {"iperboliche inerse", inverseHyperbolic},
};

const Group englishAlgebraic[] = {
    {"MINIMIZE", "q: Calculator; Q: Keyboard"},
    {"", algebraicKeys},
    {"", "Alt+l: load; Alt+a: save"},
    {"", "Pg-dwn: down; Pg-up: up"},
    {"OPERATOR",
     "INT o int (integer); FRA o fra (fraction); ABS o abs (absolute); pi (pi-greco); e (euler's constant)"},
    {"TRIGONOMETRIA", "Sen o Sin o sin; Cos o cos; Tan o tan; cTa o cta; Sec o sec; Csc o csc"},
    {"Inversi", "aSe o aSi o asi; aCo o aco; aTa o ata; aSc o asc; aCsc o acsc"},
    {"Iperboliche", "hSe o hSi o hsi; hCo o hco; hCt o hct; hSc o hsc; hCs o hcs"},
    {"iperboliche inerse", inverseHyperbolic},
};

// A ": " split takes priority, so "p: Pay out/in (Ein/Auszahl)" keeps the parenthesis in its
// command. Otherwise "INT o int (intero)" becomes key "INT o int" with command "intero"; this
// second form needs the entry to end in ')'.
std::string entryLine(const std::string& entry) {
    if (auto colon = entry.find(": "); colon != std::string::npos)
        return KeyboardListWindow::dottedLine(entry.substr(0, colon), entry.substr(colon + 2));
    if (auto open = entry.find(" ("); open != std::string::npos && entry.back() == ')')
        return KeyboardListWindow::dottedLine(entry.substr(0, open), entry.substr(open + 2, entry.size() - open - 3));
    return entry;
}

template <std::size_t N>
std::vector<std::string> linesOf(const Group (&groups)[N]) {
    std::vector<std::string> lines;
    for (const Group& g : groups) {
        if (*g.heading) lines.emplace_back(g.heading);
        const std::string entries = g.entries;
        // The last entry has no "; " after it. find then gives npos, substr with that length takes
        // the rest, and the loop stops.
        for (std::size_t start = 0;;) {
            const std::size_t end = entries.find("; ", start);
            lines.push_back(entryLine(entries.substr(start, end - start)));
            if (end == std::string::npos) break;
            start = end + 2;
        }
    }
    return lines;
}

// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a multi-byte character
// takes one column.
std::size_t utf8Length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The order matches listLines: 0 Italian RPN, 1 Italian algebraic, 2 English RPN, 3 English
// algebraic.
const char* const listNames[] = {"List1", "List2", "List3", "List4"};

}  // namespace

std::string KeyboardListWindow::dottedLine(const std::string& key, const std::string& command) {
    // used counts the key and its following space. For "m", used is 2 and 2 + 3 < 13, so it gets
    // 11 dots, and 1 + 1 + 11 puts the command's space after 13 characters. "INT o int" gives used
    // 10; 13 is not below 13, so it gets 3 dots and also fills 13.
    const std::size_t used = utf8Length(key) + 1;
    const std::size_t dots = used + fewestDots < keyColumn ? keyColumn - used : fewestDots;
    return key + " " + std::string(dots, '.') + " " + command;
}

const std::vector<std::string>& KeyboardListWindow::listLines(int list) {
    // Built on the first call and kept from then on. at() throws std::out_of_range for an index
    // outside 0 to 3.
    static const std::array<std::vector<std::string>, 4> lists = {
        linesOf(italianRpn), linesOf(italianAlgebraic), linesOf(englishRpn), linesOf(englishAlgebraic)};
    return lists.at(static_cast<std::size_t>(list));
}

KeyboardListWindow::KeyboardListWindow(Program& program) : Form("Form32"), program_(program) {
    caption = "Tastiera";
    minButton = false;
    showInTaskbar = false;
    width = windowWidth;
    height = fullHeight;
    // The controls are added only when the window is first loaded, not here.
    buildWhenFirstLoaded([this] { build(); });
}

void KeyboardListWindow::build() {
    // Laid out for the full height: the window may have been made compact before it was first opened.
    const int clientW = clientWidth(), clientH = clientHeight() + (fullHeight - height);
    // At the very top, so it is still there to press when the window is compact.
    add(ControlKind::CommandButton, "piccolo", -1, clientW - smallKeyWidth - margin, 30, smallKeyWidth,
        smallKeySize, "")
        .tabStop = false;
    const int exitTop = clientH - exitHeight - exitBottomGap;
    for (int i = 0; i < 4; ++i) {
        // All four lists take the same place, from listTop to one margin above the exit key; only
        // one is shown at a time.
        Control& list = add(ControlKind::ListBox, listNames[i], -1, margin, listTop, clientW - 2 * margin,
                            exitTop - listTop - margin);
        list.items = listLines(i);
        // Hidden until showListForLanguage picks one.
        list.visible = false;
        list.backColour = colourWindow;
        list.foreColour = colourWindowText;
        list.readOnly = true;
        list.scrollBars = 2;
        // Fixed-width type keeps the dotted leaders in one column.
        list.font.name = "Courier New";
    }
    add(ControlKind::CommandButton, "esci", -1, (clientW - exitWidth) / 2, exitTop, exitWidth, exitHeight,
        "EXIT");

    on(EventType::Load, "", [this](Event&) {
        // A fresh window is always drawn at its full height.
        compact = false;
        height = fullHeight;
        showListForLanguage();
    });
    // The exit key acts on MouseDown. After the unload, onClosedByUser, when set, lets its owner
    // react.
    on(EventType::MouseDown, "esci", [this](Event&) {
        program_.playKeySound();
        close();
        if (onClosedByUser) onClosedByUser();
    });
    on(EventType::Click, "piccolo", [this](Event&) {
        program_.playKeySound();
        toggleCompact();
    });
    // Nothing here takes typing: whatever the user touches, the keys go on to the main window.
    on(EventType::Click, "", [this](Event&) { giveBackActivation(); });
    on(EventType::Activate, "", [this](Event&) { giveBackActivation(); });
    for (const char* name : listNames) {
        on(EventType::Click, name, [this](Event&) { giveBackActivation(); });
        on(EventType::GotFocus, name, [this](Event&) { giveBackActivation(); });
    }
    // The place is saved on every unload, whatever closed the window, and open reads it back.
    on(EventType::Unload, "", [this](Event&) { program_.placement().writePlace(*this); });
}

void KeyboardListWindow::open() {
    // Loading first builds the controls on the first open. The saved place is then applied, the
    // window is kept on top and shown, and activation goes back to the main window.
    load();
    program_.placement().readPlace(*this);
    program_.platform().setAlwaysOnTop(*this, true);
    show();
    program_.mainWindow().requestActivation();
}

void KeyboardListWindow::close() { unload(); }

void KeyboardListWindow::toggleCompact() {
    compact = !compact;
    // Only the height changes; the "piccolo" key at the top stays in view when the window is
    // compact.
    height = compact ? compactHeight : fullHeight;
}

void KeyboardListWindow::showListForLanguage() {
    const std::string& language = program_.languageCode;
    const bool algebraic = program_.mainWindow().control("Frame2").visible;
    int shown = -1;
    // Only it, en, de and es have a list: de and es use the English ones, and any other language
    // leaves all four hidden.
    if (language == "it")
        shown = algebraic ? 1 : 0;
    else if (language == "en" || language == "de" || language == "es")
        shown = algebraic ? 3 : 2;
    for (int i = 0; i < 4; ++i) control(listNames[i]).visible = i == shown;
    caption = program_.text(35);  // "Tastiera" in the user's language
}

void KeyboardListWindow::giveBackActivation() {
    // The main window's topmost flag is reset to the user's setting and this window is kept on top
    // before activation is requested, so the list stays visible over the main window.
    program_.platform().setAlwaysOnTop(program_.mainWindow(), program_.alwaysOnTop);
    program_.platform().setAlwaysOnTop(*this, true);
    program_.mainWindow().requestActivation();
}

}  // namespace nubo
