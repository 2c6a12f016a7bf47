// The equation window as drawn: the coefficient boxes a..e with their paste
// keys, the echo of the equation, the four root rows with their copy and
// memory keys, and the numeric solver's frame `Frame1` over the whole window.
#include <string>

#include "complex/tool_window_menus.h"
#include "equations/equation_window.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Client width of the window in the same units as borderTwips; the form adds one border on each
// side, and Frame1 spans exactly this width.
constexpr int formWidth = 7110;
constexpr Colour white = 0x00FFFFFF, grey = 0x00E0E0E0, black = 0, blue = 0x00800000;

// Coefficient row k starts at boxTop + k·boxPitch: row e (k = 4) is at 420 + 4·390 = 1980 and ends
// at 2295, just above the echo at echoTop 2400.
constexpr int boxTop = 420, boxPitch = 390, boxHeight = 315;
// The key column starts right of the paste keys, which span 3060 to 4200, and its keys share the
// coefficient rows.
constexpr int keyLeft = 4380, keyWidth = 1500, keyHeight = 345;
constexpr int echoTop = 2400, echoHeight = 285;
// Root row k is at 3000 + k·330, so x4 sits at 3990 and ends at 4275, inside upperHeight.
constexpr int rowTop = 3000, rowPitch = 330, rowHeight = 285;
// Lower row i is at 360 + i·285: a16 at 360 + 16·285 = 4920 ends at 5190, just above the lower
// keys at 5250.
constexpr int lowerTop = 360, lowerPitch = 285, lowerRowHeight = 270;

// Names of the x1..x4 labels; the state records also use these labels to keep which root rows are
// shown.
const char* const rowNames[4] = {"primo", "secondo", "terzo", "quarto"};

}  // namespace

// Every control is created here once, before any lookup by name; captions given here stand until
// applyCaptions replaces those it knows with the program's texts.
void EquationWindow::buildLayout() {
    caption = "Equazioni";
    minButton = true;
    showInTaskbar = false;
    addToolWindowMenus(*this, "sempre");
    width = formWidth + 2 * borderTwips;
    // The window opens at the upper part's height; fromRecords raises it when the lower part was
    // open.
    height = upperHeight;

    // The equation's fixed header: 0 = a + bx + cx² + dx³ + ex⁴.
    const struct {
        const char* name;
        int left, top, width;
        const char* caption;
    } header[] = {{"Label5", 120, 90, 1140, "0 = a + bx +"}, {"Label6", 1260, 90, 240, "cx"},
                  {"Label7", 1500, 30, 120, "2"},           {"Label9", 1620, 90, 420, "+ dx"},
                  {"Label8", 2040, 30, 120, "3"},           {"Label21", 2160, 90, 420, "+ ex"},
                  {"Label22", 2580, 30, 120, "4"}};
    for (const auto& h : header) {
        Control& c = add(ControlKind::Label, h.name, -1, h.left, h.top, h.width, 255, h.caption);
        c.font.bold = true;
        c.transparent = true;
        // Width 120 marks the raised exponents 2, 3 and 4: smaller type, and 60 higher than the
        // terms they follow.
        if (h.width == 120) c.font.size = 6.75;
    }

    const char* const boxLabels[5] = {"Label1", "Label2", "Label3", "Label4", "Label20"};
    const char* const letters[5] = {"a :", "b :", "c :", "d :", "e:"};
    const char* const pasteKeys[5] = {"incolla_a", "incolla_b", "incolla_c", "incolla_d", "incolla_e"};
    for (int k = 0; k < 5; ++k) {
        const int top = boxTop + k * boxPitch;
        add(ControlKind::Label, boxLabels[k], -1, 120, top + 30, 360, 255, letters[k]).font.bold = true;
        // Box k is Text1 for a up to Text5 for e, the names the state records and the tab order
        // look up.
        Control& box = add(ControlKind::TextBox, "Text" + std::to_string(k + 1), -1, 480, top, 2520, boxHeight);
        box.backColour = white;
        box.foreColour = black;
        box.alignment = Alignment::Right;
        add(ControlKind::CommandButton, pasteKeys[k], -1, 3060, top, 1140, boxHeight, "incolla");
    }
    const struct {
        const char* name;
        int row;
        const char* caption;
    } keys[] = {{"calcola", 0, "&calcola"},       {"Command1", 1, "canc"}, {"copia_tutte", 2, "copia tutte"},
                {"sup", 3, "superiore"},          {"esci", 4, "&esci"}};
    // The five keys are stacked beside the coefficient rows; row 4, esci, is at 420 + 4·390 =
    // 1980.
    for (const auto& k : keys)
        add(ControlKind::CommandButton, k.name, -1, keyLeft, boxTop + k.row * boxPitch, keyWidth, keyHeight, k.caption);
    // Tab goes from a coefficient to the next one and then to "calcola", not
    // through the paste keys between them.
    setTabOrder({&control("Text1"), &control("Text2"), &control("Text3"), &control("Text4"), &control("Text5"),
                 &control("calcola")});

    // The echo of the equation solved; the labels are placed when it is shown.
    add(ControlKind::Label, "Label10", -1, 120, echoTop, 360, echoHeight, "0 =").visible = false;
    // Twelve echo labels start at left 0 and width 0; showing the echo, or styleEchoTerm on
    // restore, gives them place and width.
    for (const char* name : {"Label11", "Label12", "Label13", "Label14", "Label15", "Label16", "Label17", "Label18",
                             "Label19", "Label23", "Label24", "Label25"}) {
        Control& c = add(ControlKind::Label, name, -1, 0, echoTop, 0, echoHeight);
        c.visible = false;
        c.foreColour = blue;
        c.transparent = true;
    }

    // The roots.
    add(ControlKind::Label, "Label26", -1, 3900, rowTop - 270, 780, 255, "copia").alignment = Alignment::Center;
    // The memory keys mem_a..mem_d stay visible; the row's label, result, copy keys and Mem key
    // are hidden until a root is shown.
    for (int k = 0; k < 4; ++k) {
        const int top = rowTop + k * rowPitch;
        const std::string n = std::to_string(k + 1);
        add(ControlKind::Label, rowNames[k], -1, 120, top + 15, 600, rowHeight, "x" + n + " =").font.bold = true;
        Control& sol = add(ControlKind::Label, "sol" + n, -1, 720, top, 3120, rowHeight);
        sol.border = true;
        sol.backColour = white;
        sol.foreColour = black;
        sol.alignment = Alignment::Right;
        add(ControlKind::CommandButton, "copia" + n + "a", -1, 3900, top, 360, rowHeight, "r");
        add(ControlKind::CommandButton, "copia" + n + "b", -1, 4290, top, 360, rowHeight, "i");
        add(ControlKind::CommandButton, "mem" + n, -1, 4710, top, 660, rowHeight, "Mem");
        // For k = 0..3 this gives mem_a..mem_d captioned A..D.
        add(ControlKind::CommandButton, std::string("mem_") + static_cast<char>('a' + k), -1, 5490, top, 420, rowHeight,
            std::string(1, static_cast<char>('A' + k)));
        for (const std::string& name : {std::string(rowNames[k]), "sol" + n, "copia" + n + "a", "copia" + n + "b",
                                        "mem" + n})
            control(name).visible = false;
    }

    // The numeric solver, over the whole window while it is open.
    Control& frame = add(ControlKind::Frame, "Frame1", -1, 0, 0, formWidth, 5630);
    frame.visible = false;
    add(ControlKind::Label, "Label28", -1, 120, 60, 2880, 255,
        "a0 + a1X + a2X\xC2\xB2 + ... + a16X\xC2\xB9\xE2\x81\xB6", "Frame1")
        .font.bold = true;
    add(ControlKind::Label, "Label29", -1, 3180, 60, 3600, 255, "x                              +   iy", "Frame1")
        .font.bold = true;
    // Seventeen coefficient boxes a0..a16 share the names Label27 and Text6 and differ by index,
    // which toRecords and fromRecords use.
    for (int i = 0; i <= maxPolynomialDegree; ++i) {
        const int top = lowerTop + i * lowerPitch;
        add(ControlKind::Label, "Label27", i, 120, top + 15, 420, lowerRowHeight, "a" + std::to_string(i), "Frame1");
        Control& box = add(ControlKind::TextBox, "Text6", i, 540, top, 2400, lowerRowHeight, "", "Frame1");
        box.backColour = white;
        box.foreColour = black;
        box.alignment = Alignment::Right;
    }
    // Only sixteen result rows: a degree-16 polynomial has at most sixteen roots. They are
    // read-only, out of the tab order and hidden until a root fills them.
    for (int i = 0; i < maxPolynomialDegree; ++i) {
        const int top = lowerTop + i * lowerPitch;
        for (const char* name : {"Text7", "Text8"}) {
            // name[4] is the digit after Text: Text7, the real part, goes at 3180 under x, and
            // Text8, the imaginary part, at 4980 under + iy.
            Control& box = add(ControlKind::TextBox, name, i, name[4] == '7' ? 3180 : 4980, top, 1740, lowerRowHeight,
                               "", "Frame1");
            box.readOnly = true;
            box.visible = false;
            box.backColour = grey;
            box.foreColour = black;
            box.alignment = Alignment::Right;
            box.tabStop = false;
        }
    }
    const struct {
        const char* name;
        int left, width;
        const char* caption;
    } lowerKeys[] = {{"run", 120, 1000, "run"},       {"canc_m", 1180, 1000, "canc"}, {"break", 2240, 1000, "break"},
                     {"esci1", 3300, 1000, "&esci"},  {"copia_tutte_m", 4360, 1400, "copia tutte"}};
    // All five lower keys sit on one row at 5250, inside the frame's height of 5630.
    for (const auto& k : lowerKeys)
        add(ControlKind::CommandButton, k.name, -1, k.left, 5250, k.width, keyHeight, k.caption, "Frame1");
}

// Looks up controls by name, so it needs buildLayout first; each caption comes from a numbered
// program text.
void EquationWindow::applyCaptions() {
    Program& p = program_;
    caption = p.text(97);
    control("calcola").caption = p.text(94);
    for (int k = 1; k <= 4; ++k) control("mem" + std::to_string(k)).caption = p.text(16);
    control("Label26").caption = p.text(57);
    const char* const pasteKeys[5] = {"incolla_a", "incolla_b", "incolla_c", "incolla_d", "incolla_e"};
    // Paste keys a..e take consecutive texts 98 to 102.
    for (int k = 0; k < 5; ++k) control(pasteKeys[k]).caption = p.text(98 + k);
    control("sup").caption = p.text(103);
    control("esci").caption = p.text(91);
    // Both exit keys share one text, as do both copy-all keys below.
    control("esci1").caption = p.text(91);
    control("copia_tutte").caption = p.text(24004);
    control("copia_tutte_m").caption = p.text(24004);
    applyToolWindowMenuCaptions(*this, p, "sempre");
}

}  // namespace nubo
