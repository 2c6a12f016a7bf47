// The main window as drawn at design time: the yellow top strip with the
// display, the RPN keypad (Frame1) and the algebraic keypad (Frame2), and the
// menu bar. Controls are created in drawing order, which is also the tab order,
// so the tables below list each area from top to bottom, left to right.
#include "rpn/main_window_layout.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace nubo {

namespace {

// Short names for the control kinds used in the area tables.
constexpr ControlKind kKey = ControlKind::CommandButton;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kText = ControlKind::TextBox;
constexpr ControlKind kPicture = ControlKind::PictureBox;

// Standard key and the square digit and operator keys.
constexpr int kW = 495, kH = 375, kSq = 375;
// Function keys of the algebraic keypad and the small keys beside them.
constexpr int kFunW = 495, kFunH = 280, kSmallW = 375, kSmallH = 255;

// Colours are written in 0x00BBGGRR order. For example, kRed is 0x000000FF (the low byte), and
// kBlue is 0x00FF0000.
constexpr Colour kYellow = 0x0000FFFF;
constexpr Colour kOrange = 0x000080FF;
constexpr Colour kBlue = 0x00FF0000;
constexpr Colour kDarkRed = 0x00000080;
constexpr Colour kGreen = 0x0000FF00;
constexpr Colour kRed = 0x000000FF;
constexpr Colour kBlack = 0x00000000;

// One row of an area table. The coordinates are relative to the container passed to `addAll`, and
// the caption's "&" marks an access key.
struct Item {
    ControlKind kind;
    const char* name;
    int index;  // -1 outside a control array
    int left, top, width, height;
    const char* caption;
};

// Controls are added in list order, which is also the tab order. An empty `container` places them
// directly on the form.
void addAll(Form& form, const std::string& container, std::initializer_list<Item> items) {
    for (const Item& it : items)
        form.add(it.kind, it.name, it.index, it.left, it.top, it.width, it.height, it.caption,
                 container);
}

// Each pair is a name and an array index, with -1 for a control outside an array.
void hide(Form& form, std::initializer_list<std::pair<const char*, int>> names) {
    for (const auto& [name, index] : names) form.control(name, index).visible = false;
}

// Display-like labels: white, bordered, bold small type.
void styleDisplay(Control& c, Alignment alignment) {
    // The display labels that overlap in the top strip all share this look, so switching between
    // them does not change the style.
    c.border = true;
    c.alignment = alignment;
    c.font.bold = true;
    c.font.size = 7.8;
    c.verticalCentre = true;  // the number sits in the middle of its band
    c.backColour = colourWindow;
    c.foreColour = kBlack;
}

// A menu entry with an optional submenu. The `items` vector is moved in rather than copied.
MenuItem menuItem(const char* name, const char* caption, std::vector<MenuItem> items = {}) {
    MenuItem m;
    m.name = name;
    m.caption = caption;
    m.items = std::move(items);
    return m;
}

// An item that the program checks: on its own, or one choice of a group.
MenuItem checkItem(const char* name, const char* caption, const char* group = "", bool checked = false) {
    // Items with the same `group` are the choices of one setting. `checked` is only the drawn
    // default; the program sets the real state when it loads.
    MenuItem m = menuItem(name, caption);
    m.checkable = true;
    m.group = group;
    m.checked = checked;
    return m;
}

// A caption of "-" draws a separator line. Each separator still needs its own unique name.
MenuItem separator(const char* name) { return menuItem(name, "-"); }

// Several controls occupy the same band: `visualizzatore`, `mantissa`/`indicatore`/`esponente`,
// `finestra1` and the text box `display` all sit at top 240. Only `visualizzatore` starts visible;
// the others are hidden at the end and shown by the modes that use them.
void buildTopStrip(Form& form) {
    addAll(form, "", {
        {kLabel, "label1", -1, 0, 0, 4380, 1100, ""},
        {kLabel, "Label2", -1, 0, 0, 680, 255, ""},
        {kLabel, "indica", -1, 70, 0, 255, 220, "E"},
        {kLabel, "slv", -1, 330, 0, 255, 220, "S"},
        {kPicture, "Sveglia", -1, 800, 0, 216, 216, ""},
        {kLabel, "Orologio", -1, 1128, 0, 700, 255, ""},
        {kLabel, "Mancanti", -1, 1760, 0, 900, 255, ""},
        {kLabel, "Fissato", -1, 2760, 0, 680, 255, ""},
        {kLabel, "controll", -1, 3840, 120, 250, 250, ""},
        {kKey, "piccolo", -1, 4100, 20, 160, 195, ""},
        {kKey, "ingrandisci", -1, 3500, 30, 465, 195, ""},
        {kLabel, "visualizzatore", -1, 60, 240, 3700, 375, ""},
        // The mantissa ends where the "E" begins, so that its last digit stays in sight.
        {kLabel, "mantissa", -1, 240, 240, 2625, 375, ""},
        {kLabel, "indicatore", -1, 2880, 345, 240, 255, "E"},
        {kLabel, "esponente", -1, 3120, 240, 615, 375, ""},
        {kLabel, "finestra1", -1, 120, 240, 735, 255, ""},
        {kLabel, "nom_giorno", -1, 3800, 340, 460, 255, ""},
        {kPicture, "Picture1", -1, 3840, 600, 384, 384, ""},
    });
    // The Stop key lives inside `Picture1`, so its 0,120 position is relative to that picture box.
    addAll(form, "Picture1", {{kKey, "ferma", -1, 0, 120, 495, 255, "Stop"}});
    addAll(form, "", {
        {kLabel, "an", -1, 120, 720, 255, 255, "P"},
        {kLabel, "fin_data", -1, 60, 675, 1095, 255, ""},
        {kLabel, "movimento", -1, 1200, 675, 2100, 255, ""},
        {kLabel, "fin_n", -1, 3360, 675, 400, 255, ""},
        {kLabel, "portabarra", -1, 120, 960, 1940, 110, ""},
    });
    // Each progress bar starts 15 wide, with the same 110 height as its holder: `barra` sits
    // inside `portabarra` (1940 wide), and `barra1` inside `portabarra1` (1420 wide).
    addAll(form, "portabarra", {{kLabel, "barra", -1, 0, 0, 15, 110, ""}});
    addAll(form, "", {{kLabel, "portabarra1", -1, 2344, 960, 1420, 110, ""}});
    addAll(form, "portabarra1", {{kLabel, "barra1", -1, 0, 0, 15, 110, ""}});
    addAll(form, "", {
        {kText, "display", -1, 60, 240, 4200, 360, ""},
        {kText, "risultat", -1, 760, 640, 3000, 310, ""},
    });

    // `label1` spans the whole 4380-wide window and is 1100 high, so it forms the yellow strip
    // under everything added before it.
    form.control("label1").backColour = kYellow;
    // The indicators are drawn straight on the yellow strip.
    for (const char* name : {"Label2", "indica", "slv", "controll", "an"})
        form.control(name).transparent = true;
    form.control("Label2").alignment = Alignment::Center;
    form.control("indica").foreColour = kOrange;
    form.control("controll").font.italic = true;
    // The "P" indicator is bold blue. Its colour is later replaced by the user's display
    // foreground in `applyColours`.
    Control& an = form.control("an");
    an.font.bold = true;
    an.foreColour = kBlue;
    form.control("Sveglia").picture = "bell";
    form.control("Picture1").backColour = kYellow;

    styleDisplay(form.control("visualizzatore"), Alignment::Right);
    styleDisplay(form.control("mantissa"), Alignment::Right);
    styleDisplay(form.control("esponente"), Alignment::Left);
    form.control("finestra1").foreColour = kDarkRed;
    for (const char* name : {"nom_giorno", "fin_data", "movimento", "fin_n"})
        form.control(name).border = true;
    form.control("barra").backColour = kBlue;
    form.control("barra1").backColour = kBlue;

    // The formula box `display` takes several lines. It is the box that the "ingrandisci" key
    // enlarges from 360 to 3000.
    Control& display = form.control("display");
    display.multiLine = true;
    display.scrollBars = 2;
    // The result box is read-only, so results appear there but cannot be typed into.
    Control& risultat = form.control("risultat");
    risultat.readOnly = true;
    risultat.alignment = Alignment::Right;
    risultat.foreColour = kGreen;
    risultat.backColour = kBlack;

    // Every control listed here starts hidden. They come back only through the modes and features
    // that use them: alarm, exponent view, progress, cash flows and the algebraic keypad.
    hide(form, {{"slv", -1}, {"Orologio", -1}, {"Mancanti", -1}, {"Fissato", -1},
                {"ingrandisci", -1}, {"mantissa", -1}, {"indicatore", -1}, {"esponente", -1},
                {"finestra1", -1}, {"nom_giorno", -1}, {"ferma", -1}, {"fin_data", -1},
                {"movimento", -1}, {"fin_n", -1}, {"portabarra", -1}, {"portabarra1", -1},
                {"display", -1}, {"risultat", -1}});
}

void buildRpnKeypad(Form& form) {
    // Frame1 starts at 1080, just under the 1100-high strip. Its 4900 height reaches 5980, about
    // the 5976 client height.
    form.add(ControlKind::Frame, "Frame1", -1, 0, 1080, 4380, 4900);
    // For `tasto` entries, the index is what `operationKey` receives, not the drawing position.
    // For example, index 0 is "-" and index 3 is "/".
    addAll(form, "Frame1", {
        // Financial keys, with the hidden ones sharing their row.
        {kKey, "numero_periodi", -1, 120, 240, kW, kH, "n"},
        {kKey, "interesse", -1, 720, 240, kW, kH, "i"},
        {kKey, "valore_attuale", -1, 1320, 240, kW, kH, "att"},
        {kKey, "movimenti_periodici", -1, 1920, 240, kW, kH, "per"},
        {kKey, "valore_futuro", -1, 2520, 240, kW, kH, "fut"},
        {kKey, "ammortamento", -1, 3120, 240, kW, kH, "&Amm"},
        {kKey, "finanziaria", -1, 3720, 240, kW, kH, "&FIN"},
        {kKey, "canoni", -1, 3240, 240, 410, kH, "c/a"},
        {kKey, "Stampa", -1, 3240, 240, 375, 495, "&S"},
        {kLabel, "calend", -1, 1680, 240, 1815, 420, ""},
        {kKey, "finest_data", -1, 3720, 660, kW, kH, "&CAL"},
        // Percentages, powers, logarithms and the stack.
        {kKey, "tasto", 4, 120, 780, kW, kH, "%T"},
        {kKey, "tasto", 5, 720, 780, kW, kH, "D%"},
        {kKey, "tasto", 6, 1320, 780, kW, kH, "%"},
        {kKey, "tasto", 7, 1920, 780, kW, kH, "1&/x"},
        {kKey, "anticipati", -1, 2560, 780, kW, kH, "ANT"},
        {kKey, "Leasing", -1, 3120, 840, 470, kH, "&LEA"},
        {kKey, "funzioni", -1, 3720, 1180, 510, kH, "E&q"},
        {kKey, "tasto", 8, 120, 1200, kW, kH, "&y^x"},
        {kKey, "tasto", 9, 720, 1200, kW, kH, "&e^x"},
        {kKey, "tasto", 10, 1320, 1200, kW, kH, "/\u00AF&x"},
        {kKey, "tasto", 11, 1920, 1200, kW, kH, "L&n"},
        {kKey, "tasto", 12, 2560, 1200, kW, kH, "Lo&g"},
        {kKey, "complessi", -1, 3720, 1600, 510, kH, "C&V"},
        {kKey, "copia", -1, 2640, 1700, 735, 255, "copia"},
        {kKey, "off", -1, 120, 1720, kW, kH, "OFF"},
        {kKey, "tasto", 16, 720, 1720, kW, kH, "ULT"},
        {kKey, "tasto", 15, 1320, 1720, 555, kH, "GIU"},
        {kKey, "tasto", 14, 1920, 1720, kW, kH, "x-y"},
        {kKey, "incolla", -1, 2640, 2000, 735, 255, "incolla"},
        {kKey, "misure", -1, 3720, 2000, kW, kH, "&MIS"},
        {kKey, "sto", -1, 120, 2180, kW, kH, "Mem"},
        {kKey, "rcl", -1, 720, 2180, kW, kH, "Ric"},
        {kKey, "tasto", 13, 1440, 2180, 600, kH, "Can"},
        {kKey, "decimali", -1, 2900, 2360, kW, kH, "&dec"},
        {kKey, "apri_f", -1, 3500, 2520, 800, 435, "f&unzioni"},
        // Digits and the four operations.
        {kKey, "Command1", 7, 120, 2700, kSq, kSq, "7"},
        {kKey, "Command1", 8, 600, 2700, kSq, kSq, "8"},
        {kKey, "Command1", 9, 1080, 2700, kSq, kSq, "9"},
        {kKey, "tasto", 3, 1560, 2700, kSq, kSq, "/"},
        {kKey, "tasto", 17, 2160, 2760, 420, kH, "int"},
        {kKey, "eex", -1, 2900, 2760, kW, kH, "SCI"},
        {kKey, "Command1", 4, 120, 3100, kSq, kSq, "4"},
        {kKey, "Command1", 5, 600, 3100, kSq, kSq, "5"},
        {kKey, "Command1", 6, 1080, 3100, kSq, kSq, "6"},
        {kKey, "tasto", 2, 1560, 3100, kSq, kSq, "X"},
        {kKey, "esp", -1, 3720, 3100, kW, kH, "esp"},
        {kKey, "entra", -1, 2840, 3170, 615, 1065, "ENT"},
        {kKey, "tasto", 18, 2160, 3240, 420, kH, "fra"},
        {kKey, "Command1", 1, 120, 3500, kSq, kSq, "1"},
        {kKey, "Command1", 2, 600, 3500, kSq, kSq, "2"},
        {kKey, "Command1", 3, 1080, 3500, kSq, kSq, "3"},
        {kKey, "tasto", 1, 1560, 3500, kSq, kSq, "+"},
        {kKey, "memorie", -1, 3720, 3600, kW, kH, "&mem"},
        {kKey, "tasto", 19, 2180, 3780, kSq, kSq, ":"},
        {kKey, "Command1", 0, 120, 3900, kSq, kSq, "0"},
        {kKey, "Command1", 10, 600, 3900, kSq, kSq, ","},
        {kKey, "CancUno", -1, 1080, 3900, kSq, kSq, "<---"},
        {kKey, "tasto", 0, 1560, 3900, kSq, kSq, "-"},
        {kKey, "regist", -1, 3720, 4000, kW, kH, "&reg"},
        {kKey, "Command1", 11, 120, 4440, kW, kH, "00"},
        {kKey, "Command1", 12, 720, 4440, 735, kH, "000"},
        {kKey, "chx", -1, 1560, 4440, kW, kH, "CaS"},
        {kKey, "carica", -1, 2160, 4440, 615, kH, "apri"},
        {kKey, "salva", -1, 2880, 4440, 715, kH, "salva"},
        {kKey, "note", -1, 3720, 4440, kW, kH, "n&ote"},
    });

    // The Enter key presses ENT, and Esc presses OFF, which runs `shutDown`.
    form.control("entra").isDefault = true;
    form.control("off").isCancel = true;
    form.control("apri_f").font.bold = true;
    // "c/a" and "&S" share their spots with "&Amm" and "&LEA", and `calend` covers "att" and
    // "per". All of them start hidden, as does the ":" key (`tasto` index 19).
    hide(form, {{"canoni", -1}, {"Stampa", -1}, {"calend", -1}, {"tasto", 19}});
}

void buildAlgebraicKeypad(Form& form) {
    // Frame2 takes the same place as Frame1 and starts hidden. The two keypads replace each other
    // rather than appearing side by side.
    Control& frame = form.add(ControlKind::Frame, "Frame2", -1, 0, 1080, 4360, 4900);
    frame.visible = false;

    // The six columns of function keys share their left edges on every row.
    static constexpr int col[] = {120, 640, 1150, 1670, 2180, 2700};
    struct FunRow {
        int top;
        int indices[6];
        const char* captions[6];
        int widths[6];
    };
    // The fifth row skips index 29. That index goes to the "FRA" key below, and 31 and 32 are also
    // added later, so the `funzione` array covers indices 0 to 32 with 33 keys.
    static constexpr FunRow funRows[] = {
        {240, {0, 1, 2, 3, 4, 5}, {"Sen", "Cos", "Tan", "cTa", "Sec", "Csc"},
         {kFunW, kFunW, kFunW, kFunW, kFunW, kFunW}},
        {550, {6, 7, 8, 9, 10, 11}, {"aSe", "aCo", "aTa", "aCt", "aSc", "aCsc"},
         {kFunW, kFunW, kFunW, kFunW, kFunW, 510}},
        {860, {12, 13, 14, 15, 16, 17}, {"hSe", "hCo", "hTa", "hCt", "hSc", "hCs"},
         {kFunW, kFunW, kFunW, kFunW, kFunW, kFunW}},
        {1180, {18, 19, 20, 21, 22, 23}, {"haS", "haC", "haT", "haCt", "haSc", "haCs"},
         {kFunW, kFunW, 510, 510, 510, 510}},
        {1520, {24, 25, 26, 27, 28, 30}, {"^", "e^", "/\u00AF", "Ln", "Log", "%"},
         {kFunW, kFunW, kFunW, kFunW, kFunW, kFunW}},
    };
    // This adds 5 rows of 6 keys, each 280 high (`kFunH`), all inside Frame2.
    for (const FunRow& row : funRows)
        for (int i = 0; i < 6; ++i)
            form.add(kKey, "funzione", row.indices[i], col[i], row.top, row.widths[i], kFunH,
                     row.captions[i], "Frame2");

    // `livel` shows the current page number. `fun_s` and `fun_g` move between pages; their
    // captions are "é" and "ê" so that the Wingdings font below turns them into arrows.
    addAll(form, "Frame2", {
        // Page box and page keys, then the column of small keys on the right.
        {kText, "livel", -1, 3360, 240, 310, 285, ""},
        {kKey, "fun_s", -1, 3720, 240, 255, 255, "\u00E9"},
        {kKey, "fun_g", -1, 4020, 240, 255, 255, "\u00EA"},
        {kKey, "rad_f", -1, 3360, 600, kSmallW, kSmallH, "&rad"},
        {kKey, "pigreco", -1, 3840, 600, kSmallW, kSmallH, " pi"},
        {kKey, "integrale", -1, 3360, 860, kSmallW, kSmallH, "&int"},
        {kKey, "derivata", -1, 3840, 860, kSmallW, kSmallH, "&der"},
        {kKey, "grafico", -1, 3360, 1140, kSmallW, kSmallH, "&gra"},
        {kKey, "sistema", -1, 3840, 1140, kSmallW, kSmallH, "&sis"},
        {kKey, "vettori", -1, 3360, 1400, kSmallW, kSmallH, "&vet"},
        {kKey, "matrici", -1, 3840, 1400, kSmallW, kSmallH, "&mat"},
        {kKey, "reg_cos", -1, 3360, 1680, 920, 260, "registri"},
        // Memory keys and the last function keys.
        {kKey, "richiama", -1, 660, 1860, kW, 240, "Ric"},
        {kKey, "rcl_f", -1, 1220, 1860, kW, 240, "Rcl"},
        {kKey, "funzione", 31, 1760, 1860, 460, 240, "INT"},
        {kKey, "funzione", 32, 2380, 1860, 460, 255, "ABS"},
        {kKey, "ingrand", -1, 3030, 1900, 225, 210, ""},
        {kKey, "chiudi", -1, 120, 1930, kW, kH, "OFF"},
        {kKey, "memoria", -1, 660, 2120, kW, 240, "Mem"},
        {kKey, "sto_f", -1, 1220, 2120, kW, 240, "Sto"},
        {kKey, "funzione", 29, 1760, 2120, 460, 240, "FRA"},
        {kKey, "ap_cu", -1, 2320, 2140, 255, 255, "("},
        {kKey, "ch_cu", -1, 2640, 2140, 255, 255, ")"},
    });

    // The registers: a key with the register's letter and the box of its value.
    static constexpr const char* letters[] = {"w", "A", "B", "C", "D", "F", "G", "H"};
    // There are eight register rows, 340 apart. The first is at top 2140 and the eighth at 2140 +
    // 340 × 7 = 4520, ending at 4805 inside the 4900-high frame. The letters skip "E".
    for (int i = 0; i < 8; ++i) {
        // Each row's key and value box share the same top, so the letter sits level with its
        // value.
        const int top = 2140 + 340 * i;
        form.add(kKey, "registro", i, 3000, top, 285, 285, letters[i], "Frame2");
        form.add(kText, "val_x", i, 3300, top, 975, 285, "", "Frame2");
    }
    // Tab goes from the formula box down the value boxes, where typing goes on.
    std::vector<Control*> boxes{&form.control("display")};
    for (int i = 0; i < 8; ++i) boxes.push_back(&form.control("val_x", i));
    form.setTabOrder(boxes);

    addAll(form, "Frame2", {
        {kKey, "command3", 7, 120, 2500, kSq, kSq, "7"},
        {kKey, "command3", 8, 600, 2500, kSq, kSq, "8"},
        {kKey, "command3", 9, 1080, 2500, kSq, kSq, "9"},
        {kKey, "operatore", 0, 1680, 2500, kSq, kSq, "/"},
        {kKey, "dec_f", -1, 2340, 2500, kW, 255, "dec"},
        {kKey, "command3", 4, 120, 2900, kSq, kSq, "4"},
        {kKey, "command3", 5, 600, 2900, kSq, kSq, "5"},
        {kKey, "command3", 6, 1080, 2900, kSq, kSq, "6"},
        {kKey, "operatore", 1, 1680, 2900, kSq, kSq, "*"},
        {kKey, "cancella", -1, 2280, 2900, 615, 340, "Canc"},
        {kKey, "command3", 1, 120, 3300, kSq, kSq, "1"},
        {kKey, "command3", 2, 600, 3300, kSq, kSq, "2"},
        {kKey, "command3", 3, 1080, 3300, kSq, kSq, "3"},
        {kKey, "operatore", 2, 1680, 3300, kSq, kSq, "+"},
        {kKey, "Can_tutto", -1, 2280, 3300, 615, 340, "C/T"},
        {kKey, "command3", 0, 120, 3700, kSq, kSq, "0"},
        {kKey, "command3", 10, 600, 3700, kSq, kSq, ","},
        {kKey, "cancella_uno_f", -1, 1080, 3700, kSq, kSq, "<---"},
        {kKey, "operatore", 3, 1680, 3700, kSq, kSq, "-"},
        {kKey, "ugual", -1, 2280, 3700, 615, kH, "="},
        {kKey, "command3", 11, 120, 4100, kW, kH, "00"},
        {kKey, "command3", 12, 700, 4100, 700, kH, "000"},
        {kKey, "normale", -1, 1500, 4100, 800, kH, "RP&N"},
        {kKey, "registri_f", -1, 2400, 4200, kW, 255, "Reg"},
        {kKey, "memorie_f", -1, 2400, 4500, kW, 255, "mem"},
        {kKey, "salva_f", -1, 240, 4560, 855, 255, "sa&lva"},
        {kKey, "carica_f", -1, 1320, 4560, 855, 255, "&apri"},
    });

    // Like the result box, the page box is read-only and right-aligned, but it uses red on black.
    Control& livel = form.control("livel");
    livel.readOnly = true;
    livel.alignment = Alignment::Right;
    livel.foreColour = kRed;
    livel.backColour = kBlack;
    // Wingdings draws these two characters as up and down arrows.
    form.control("fun_s").font.name = "Wingdings";
    form.control("fun_g").font.name = "Wingdings";
    // "RP&N" is drawn bold because it returns to the RPN keypad.
    form.control("normale").font.bold = true;
    // `ugual` is not the default key here: the form has one default button,
    // `entra`, and the program hands the role over when the keypads switch.
}

void buildMenus(Form& form) {
    // The defaults checked here are Italian, the European date format and the personal sound.
    // `onLoad` replaces the date-format checks and the sound checks with the saved settings.
    form.menuBar = {
        menuItem("guida", "Menu", {
            menuItem("Ling", "&Lingua/Language/Sprache", {
                checkItem("ita", "&Italiano", "lingua", true),
                checkItem("deu", "&Deutsch", "lingua"),
                checkItem("eng", "&English", "lingua"),
                checkItem("spa", "E&spa\u00F1ol", "lingua"),
            }),
            menuItem("gui", "Guida/&Help"),
            menuItem("formato", "&Formato data", {
                checkItem("eur", "&Europa (31/08/1869)", "formato", true),
                checkItem("usa", "&USA (08/31/1869)", "formato"),
            }),
            checkItem("uscita", "&Salva in uscita"),
            separator("sep1"),
            checkItem("piano", "Sempre in &primo piano"),
            separator("sep2"),
            checkItem("sinistra", "Gi&ustificato a sinistra"),
            separator("sep3"),
            menuItem("cal", "Calen&dario"),
            separator("sep4"),
            menuItem("fine", "E&xit"),
        }),
        menuItem("M_colore", "Colore", {
            menuItem("disp", "Display", {
                menuItem("sfo", "Sfondo"),
                menuItem("pri", "Primo piano"),
            }),
            menuItem("calc", "Calcolatore", {
                menuItem("sfo_c", "Sfondo"),
                menuItem("pri_c", "Primo piano"),
            }),
        }),
        menuItem("suono", "Suono", {
            checkItem("suo1", "Suono personale", "suono", true),
            checkItem("suo", "Suono predefinito di Windows", "suono"),
            checkItem("suo2", "Nessun suono", "suono"),
        }),
        menuItem("tastiera", "Tastiera", {
            checkItem("tasti", "Comandi da tastiera"),
        }),
        menuItem("info", "&Nubo"),
        menuItem("aiuto", "?"),
    };
}

}  // namespace

// The order of the builders matters. The algebraic keypad's tab order refers to the top strip's
// `display`, and controls are created, and tabbed through, in the order they are built.
void buildForm1Layout(Form& form) {
    form.caption = "Nubo!";
    form.left = 1380;
    form.top = 1560;
    // A fixed border and no maximize button keep the window at its designed size. Only the program
    // changes the height, for the compact view.
    form.fixedBorder = true;
    form.minButton = true;
    form.maxButton = false;
    form.keyPreview = true;  // the form sees every key before its controls
    form.backColour = colourButtonFace;

    buildTopStrip(form);
    buildRpnKeypad(form);
    buildAlgebraicKeypad(form);
    buildMenus(form);
    // The design size is that of the client area.
    form.setClientSize(4380, 5976);
}

}  // namespace nubo
