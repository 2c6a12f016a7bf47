// The complex number window as drawn: the stack display on a dark band, the
// entry fields with their read-only counterparts and copy and paste keys,
// and the keypad frame `Frame3` below them.
#include <string>

#include "complex/complex_window.h"
#include "complex/tool_window_menus.h"
#include "shell/program.h"

namespace nubo {

namespace {

constexpr int formWidth = 6060;
constexpr Colour dark = 0x00202020, green = 0x0000FF00, grey = 0x00E0E0E0, white = 0x00FFFFFF, black = 0;

// Stack rows: level 7 at the top.
constexpr int rowTop = 90, rowPitch = 270, rowHeight = 255;
// Level numbers sit in the band's left margin, from 90 to 330, just left of the X column at 360.
constexpr int numberLeft = 90, numberWidth = 240;
// The two parts of each complex number share a row. The left part runs from 360 to 2940, and the
// right part from 3120 to 5700, so a 180 twip gap separates them.
constexpr int xLeft = 360, yLeft = 3120, columnWidth = 2580;

// Entry rows below the display.
constexpr int fieldTop = 2370, fieldHeight = 315;
// The read-only row starts 45 below the entry fields: 2370 + 315 + 45 = 2730.
constexpr int shownTop = 2730, shownHeight = 285;
// The copy and paste row starts at 2730 + 285 + 45 = 3060 and ends at 3330, just above the keypad
// frame at 3360.
constexpr int copyTop = 3060, copyHeight = 270, copyWidth = 1000;

// Keypad frame: a grid of keys.
constexpr int keyLeft = 60, keyPitchX = 855, keyWidth = 825;
constexpr int keyTop = 90, keyPitchY = 435, keyHeight = 375;
// The frame holds seven key rows. The lowest row starts at keyY(6) = 2700 and ends at 3075, inside
// the frame's 3165.
constexpr int frameHeight = 3165;

// Column 6 starts at 60 + 6 * 855 = 5190 and ends at 6015, within formWidth.
int keyX(int column) { return keyLeft + column * keyPitchX; }
int keyY(int row) { return keyTop + row * keyPitchY; }

// `span` is the number of grid columns the key covers, starting at `column`.
struct Key {
    const char* name;
    int column, row, span;
    const char* caption;
};

// The functions' grid: keys 16..23 share the places of 0, 1, 4, 5, 8, 9, 12, 13.
const char* const functionCaptions[24] = {"sen",  "cos",  "tan",  "cot",  "aSen", "aCos", "aTan", "aCot",
                                          "hSen", "hCos", "hTan", "hCot", "ahSe", "ahCo", "ahtg", "ahCt",
                                          "sec",  "csc",  "aSec", "aCsc", "hSec", "hCsc", "ahSc", "ahCs"};
// Maps a function index to a grid place. Places 0..15 belong to keys 0..15, and keys 16..23 reuse
// eight of them. For example, index 18 gives places[2] = 4. The caller turns a place into column
// place % 4 and row 3 + place / 4. The index must be below 24.
int functionPlace(int index) {
    static const int places[8] = {0, 1, 4, 5, 8, 9, 12, 13};
    return index < 16 ? index : places[index - 16];
}

}  // namespace

void ComplexWindow::buildLayout() {
    caption = "Calcolo con numeri complessi";
    minButton = true;
    showInTaskbar = false;

    // Menus first: the client area is measured below the menu bar.
    addToolWindowMenus(*this, "primo");
    width = formWidth + 2 * borderTwips;
    height = fullHeight;

    // The stack display: a dark band with green digits, row numbers at the left.
    Control& band = add(ControlKind::Label, "schermo", -1, 0, 0, formWidth, 2 * rowTop + 8 * rowPitch);
    band.backColour = dark;
    for (int level = 7; level >= 0; --level) {
        // Level 7 is drawn at the top (top 90), and level 0 at the bottom (top 90 + 7 * 270 =
        // 1980).
        const int top = rowTop + (7 - level) * rowPitch;
        // The labels are named Label3 for level 7 through Label10 for level 0, and each shows its
        // level's digit.
        Control& number = add(ControlKind::Label, "Label" + std::to_string(10 - level), -1, numberLeft, top,
                              numberWidth, rowHeight, std::to_string(level));
        number.backColour = dark;
        number.foreColour = grey;
        for (const char* column : {"x", "y"}) {
            const bool left = column[0] == 'x';
            // Names run from stac0x to stac7y. toRecords and fromRecords look the labels up by
            // these names, so the two files must agree on them.
            Control& c = add(ControlKind::Label, "stac" + std::to_string(level) + column, -1, left ? xLeft : yLeft,
                             top, columnWidth, rowHeight);
            c.backColour = dark;
            c.foreColour = green;
            c.alignment = Alignment::Right;
            c.font.bold = true;
        }
    }

    // Entry fields of both modes share the places; the mode shows one set.
    for (const char* name : {"vettore", "angolo", "reale", "immaginario"}) {
        // vettore and reale take the left column, and angolo and immaginario the right.
        const bool left = std::string(name) == "vettore" || std::string(name) == "reale";
        Control& c = add(ControlKind::TextBox, name, -1, left ? xLeft : yLeft, fieldTop, columnWidth, fieldHeight);
        c.alignment = Alignment::Right;
        c.backColour = white;
        c.foreColour = black;
    }
    // Degrees, minutes and seconds in place of the angle.
    const struct {
        const char* name;
        int left, width;
        const char* caption;
    } dms[] = {{"gradi", yLeft, 900, ""},          {"Label12", yLeft + 900, 150, "°"},
               {"primi", yLeft + 1050, 630, ""},    {"Label13", yLeft + 1680, 150, "'"},
               {"secondi", yLeft + 1830, 600, ""},  {"Label14", yLeft + 2430, 150, "\""}};
    // The six pieces add up to 900 + 150 + 630 + 150 + 600 + 150 = 2580, exactly the width of the
    // angle field they stand in for.
    for (const auto& d : dms) {
        // An empty caption marks a text field. The other pieces are labels that show a degree,
        // minute or second sign.
        const bool field = d.caption[0] == '\0';
        Control& c = add(field ? ControlKind::TextBox : ControlKind::Label, d.name, -1, d.left, fieldTop, d.width,
                         fieldHeight, d.caption);
        // The pieces start hidden, so the angle field is what shows at first.
        c.visible = false;
        if (field) {
            c.alignment = Alignment::Right;
            c.backColour = white;
            c.foreColour = black;
        } else {
            c.alignment = Alignment::Center;
            c.font.bold = true;
        }
    }
    // The other form of X, read only.
    for (const char* name : {"ics", "ips", "vet", "ang"}) {
        // ics and vet take the left column, and ips and ang the right. Like the entry fields, the
        // two pairs occupy the same places.
        const bool left = std::string(name) == "ics" || std::string(name) == "vet";
        Control& c = add(ControlKind::Label, name, -1, left ? xLeft : yLeft, shownTop, columnWidth, shownHeight);
        c.backColour = grey;
        c.foreColour = black;
        c.border = true;
        c.alignment = Alignment::Right;
    }
    for (int k = 1; k <= 4; ++k) {
        // Odd k goes to the left column and even k to the right, so copia1 and copia3 share a
        // place, as do copia2 and copia4. Each paste key sits 30 to the right of its copy key: on
        // the left, copy spans 360..1360 and paste 1390..2390.
        const int left = k % 2 == 1 ? xLeft : yLeft;
        add(ControlKind::CommandButton, "copia" + std::to_string(k), -1, left, copyTop, copyWidth, copyHeight, "copia");
        add(ControlKind::CommandButton, "incolla" + std::to_string(k), -1, left + copyWidth + 30, copyTop, copyWidth,
            copyHeight, "incolla");
    }

    // The keypad.
    add(ControlKind::Frame, "Frame3", -1, 0, keypadTop, formWidth, frameHeight);
    const Key keys[] = {
        {"somma", 0, 0, 1, "+"},        {"differenza", 1, 0, 1, "-"}, {"moltiplicazione", 2, 0, 1, "x"},
        {"divisione", 3, 0, 1, "/"},    {"inverso", 4, 0, 1, "1/x"},  {"quadrato", 5, 0, 1, "x^2"},
        {"radice", 6, 0, 1, "\xE2\x88\x9Ax"},
        {"potenza", 0, 1, 1, "y^x"},    {"epot", 1, 1, 1, "e^x"},     {"logNat", 2, 1, 1, "Ln"},
        {"log10", 3, 1, 1, "Log"},      {"x_y", 4, 1, 1, "x-y"},      {"giu", 5, 1, 1, "giu"},
        {"ultimo", 6, 1, 1, "ULT"},
        {"entra", 0, 2, 2, "entra"},    {"display", 2, 2, 2, "can.display"}, {"mem", 4, 2, 1, "Mem"},
        {"ric", 5, 2, 1, "Ric"},        {"altro", 6, 2, 1, "altre..."},
        {"mem_a", 4, 3, 1, "A"},        {"mem_b", 5, 3, 1, "B"},      {"esci", 6, 3, 1, "&esci"},
        {"mem_c", 4, 4, 1, "C"},        {"mem_d", 5, 4, 1, "D"},      {"piccolo", 6, 4, 1, "&q"},
    };
    // Width covers `span` keys and the gaps between them. For span 2, 2 * 825 + 30 = 1680, so a
    // key at column 0 ends at 1740, the same edge as a single key at column 1.
    for (const Key& k : keys)
        add(ControlKind::CommandButton, k.name, -1, keyX(k.column), keyY(k.row),
            k.span * keyWidth + (k.span - 1) * (keyPitchX - keyWidth), keyHeight, k.caption, "Frame3");
    // Enter in a field means ENTER, as on the main window.
    control("entra").isDefault = true;
    control("esci").isCancel = true;
    // The 24 function keys form the control array Command1 and fill columns 0..3 of rows 3..6.
    // Columns 4..6 of those rows hold the memory keys, esci, piccolo, the mode options and Check1.
    for (int i = 0; i < 24; ++i) {
        const int place = functionPlace(i);
        Control& c = add(ControlKind::CommandButton, "Command1", i, keyX(place % 4), keyY(3 + place / 4), keyWidth,
                         keyHeight, functionCaptions[i], "Frame3");
        // Keys 16..23 start hidden because they overlap keys 0, 1, 4, 5, 8, 9, 12 and 13.
        c.visible = i < 16;
    }
    // Polar entry is the mode selected when the window is built.
    add(ControlKind::OptionButton, "Option1", -1, keyX(4), keyY(5), 1000, keyHeight, "polare", "Frame3")
        .value = 1;
    add(ControlKind::OptionButton, "Option2", -1, keyX(4), keyY(6), 1300, keyHeight, "cartesiana", "Frame3");
    add(ControlKind::CheckBox, "Check1", -1, keyX(6), keyY(5), keyWidth, keyHeight, "g p s", "Frame3");
}

// Replaces the built-in Italian captions with numbered program texts. Every name used here must
// match a control made by buildLayout.
void ComplexWindow::applyCaptions() {
    Program& p = program_;
    caption = p.text(24000);
    control("altro").caption = p.text(60);
    for (int k = 1; k <= 4; ++k) {
        control("incolla" + std::to_string(k)).caption = p.text(58);
        control("copia" + std::to_string(k)).caption = p.text(57);
    }
    control("ric").caption = p.text(13);
    control("entra").caption = p.text(90);
    control("esci").caption = p.text(91);
    control("giu").caption = p.text(10014);
    control("ultimo").caption = p.text(15);
    control("Option1").caption = p.text(24001);
    control("Option2").caption = p.text(24002);
    control("Check1").caption = p.text(24003);
    applyToolWindowMenuCaptions(*this, p, "primo");
    // Only keys 0, 4, 8 and 12, the first of each function row, take a program text; the rest keep
    // the captions from functionCaptions.
    control("Command1", 0).caption = p.text(75);
    control("Command1", 4).caption = p.text(88);
    control("Command1", 8).caption = p.text(89);
    control("Command1", 12).caption = p.text(87);
}

}  // namespace nubo
