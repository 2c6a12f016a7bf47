/*
 * Converts a number between two units of one kind chosen with the option buttons, with its own
 * keypad and a display of the input and the result. The constructor defers building the controls
 * and wiring the handlers until the first load. The Load handler then resets the state and picks
 * the Length kind. Choosing a kind resets the unit lists. Each list is filled when it drops down,
 * from the text table or from a rate window. Choosing a unit reshapes the keypad and the number
 * labels for the text bases. compute() reads the chosen units and dispatches to the bases, the
 * rate tables or the formula conversions, then writes num_da and Num_a through showInput and
 * showResult. The typed number lives in inputValue and unitEntryText and is shared by all of
 * these; kind_, resultValue and hasResult_ decide what the result label may show.
 */
#include "measures/unit_conversion_window.h"

#include <cmath>

#include "core/numfmt.h"
#include "measures/rate_table_window.h"
#include "measures/unit_conversion.h"
#include "rpn/display_format.h"
#include "rpn/main_window.h"
#include "shell/placement.h"
#include "shell/program.h"

namespace nubo {

using namespace measures;

namespace {

// Back colours: white for the input label, pale yellow for the result label, pale green for the
// two unit-name labels under them.
constexpr Colour white = 0x00FFFFFF, paleYellow = 0x00C0FFFF, paleGreen = 0x00C0FFC0;
// Each list always holds this many entries, and kinds with fewer units are padded with empty
// strings. unitOf treats a choice beyond the kind's unitCount as no choice.
constexpr int listEntries = 23;  // positions 0..22, the longest unit list
// Layout in twips of the client area: the kinds on the left, the rest on the right.
constexpr int rightLeft = 2280, keyWidth = 495, keyHeight = 345, keyPitch = 540;
// numberLeft is 2280 + 480 = 2760. A binary number uses the wide width of 3600 instead of 1935.
constexpr int numberLeft = rightLeft + 480, numberWidth = 1935, wideNumberWidth = 3600, numberHeight = 315;
// The wide tops lift the paste button 300 twips above the input row, so it clears a wide binary
// label that would otherwise run under it.
constexpr int inputTop = 2520, resultTop = 4680, pasteTop = 2520, pasteTopWide = 2220;
constexpr int resultButtonsTop = 4680, resultButtonsTopWide = 4390;
// 2760 + 1935 + 60 = 4755, just right of a normal-width number label. A wide label reaches 6360,
// which is why the buttons move up for binary.
constexpr int sideButtonsLeft = numberLeft + numberWidth + 60;
constexpr int measuresWidth = 6660;

// Column 0 starts at 2280 and each column adds 540; column 7 is at 6060.
int keyLeft(int column) { return rightLeft + column * keyPitch; }

// Captions from the text table, by control or menu name.
struct CaptionText {
    const char* name;
    int id;
    bool menu;
};
constexpr CaptionText captionTexts[] = {
    {"Check1", 154, false}, {"Frame1", 119, false}, {"Frame2", 120, false},  {"Label1", 118, false},
    {"Label2", 121, false}, {"Sto", 16, false},     {"ric", 13, false},      {"chs", 117, false},
    {"clx", 123, false},    {"incolla", 58, false}, {"copia", 57, false},    {"calcola", 94, false},
    {"esci", 91, false},    {"piano", 25603, true}, {"primo", 56, true},     {"ingombro", 92, true},
    {"suono", 37, true},    {"suo", 38, true},      {"suo1", 39, true},      {"suo2", 40, true},
};

// Builds a menu entry with only its name and sub-items set; checkable and group are set later in
// build().
MenuItem item(const char* name, std::vector<MenuItem> items = {}) {
    MenuItem m;
    m.name = name;
    m.items = std::move(items);
    return m;
}

}  // namespace

// Building and wiring run inside buildWhenFirstLoaded, so the controls named by the handlers exist
// before any handler is registered.
UnitConversionWindow::UnitConversionWindow(Program& program) : Form("Form28"), program_(program) {
    buildWhenFirstLoaded([this] {
        build();
        // Runs on each load: decimals come from the main window, nothing is typed or computed, and
        // both lists hold 23 empty entries with no choice.
        on(EventType::Load, "", [this](Event&) {
            MainWindow& main = program_.mainWindow();
            measuresDecimals = main.state.decimals;
            measuresState = 1;
            recallPending = storePending = decimalsPending = false;
            inputValue = resultValue = 0;
            unitEntryText.clear();
            hasResult_ = startNew_ = false;
            for (const char* list : {"Mis1", "Mis2"}) {
                Control& c = control(list);
                c.items.assign(listEntries, std::string());
                c.listIndex = -1;
                c.caption.clear();
            }
            for (const char* label : {"num_da", "Num_a", "Label3", "Label4"}) control(label).caption.clear();
            // The compact height of 630 equals the height of the two unit frames, so only the top
            // strip of the window shows.
            compactLayout = program_.placement().readFlag("picm", false);
            height = compactLayout ? compactHeight : normalHeight;
            // Only the first option button is set. chooseKind(Length) then resets the lists, the
            // keypad and the layout.
            for (int k = 0; k < kindCount; ++k) control("Option3", k).value = k == 0 ? 1 : 0;
            chooseKind(Length);
        });
        // Captions are reapplied on every activation, so a text change made elsewhere shows when
        // the window comes back. The menu checks are synced from the program's settings.
        on(EventType::Activate, "", [this](Event&) {
            program_.applyAlwaysOnTop(*this);
            menu("primo").checked = program_.alwaysOnTop;
            menu("suo").checked = program_.soundMode == 2;
            menu("suo1").checked = program_.soundMode == 1;
            menu("suo2").checked = program_.soundMode == 0;
            applyCaptions();
            setFocus("calcola");
        });
        // measuresState 0 marks the window closed. The compact flag is saved only here, so
        // toggling it in the menu lasts only if the window is unloaded.
        on(EventType::Unload, "", [this](Event&) {
            measuresState = 0;
            program_.placement().writePlace(*this);
            program_.placement().writeFlag("picm", compactLayout, true);
            program_.mainWindow().requestActivation();
        });
        // e.index is the button's position, and chooseKind falls back to Length when it is out of
        // range.
        on(EventType::Click, "Option3", [this](Event& e) {
            program_.playKeySound();
            chooseKind(e.index);
            showRateWindowIfAsked();
            afterKey();
        });
        // Only checking the box shows the rate window; unchecking leaves an open rate window as it
        // is.
        on(EventType::Click, "Check1", [this](Event&) {
            program_.playKeySound();
            if (control("Check1").value) showRateWindowIfAsked();
        });
        // Clearing the choices does not clear Label3, Label4 or the result. The lists keep their
        // entries until the next drop-down.
        on(EventType::Click, "Tipo", [this](Event&) {
            for (const char* list : {"Mis1", "Mis2"}) {
                control(list).listIndex = -1;
                control(list).caption.clear();
            }
        });
        // The lists are filled at drop-down time, so rate-table names reflect the rate windows as
        // they are at that moment.
        on(EventType::DropDown, "Mis1", [this](Event&) { fillList("Mis1"); });
        on(EventType::DropDown, "Mis2", [this](Event&) { fillList("Mis2"); });
        on(EventType::Click, "Mis1", [this](Event&) {
            program_.playKeySound();
            fromChosen();
        });
        on(EventType::Click, "Mis2", [this](Event&) {
            program_.playKeySound();
            toChosen();
        });
        // Only the height changes here. The flag is written on unload.
        onMenu("ingombro", [this](Event&) {
            program_.playKeySound();
            compactLayout = !compactLayout;
            height = compactLayout ? compactHeight : normalHeight;
        });
        // The window's own topmost state follows the check. The main window is changed as well
        // only when the program-wide alwaysOnTop is set, and that setting itself is not changed
        // here.
        onMenu("primo", [this](Event&) {
            MenuItem& m = menu("primo");
            m.checked = !m.checked;
            program_.platform().setAlwaysOnTop(*this, m.checked);
            if (program_.alwaysOnTop) program_.platform().setAlwaysOnTop(program_.mainWindow(), m.checked);
        });
        // Menu name to sound mode. The Activate handler checks the items with the same mapping.
        const std::pair<const char*, int> soundItems[] = {{"suo", 2}, {"suo1", 1}, {"suo2", 0}};
        // mode is copied into the capture because a C++17 lambda cannot capture a structured
        // binding.
        for (auto [name, mode] : soundItems)
            onMenu(name, [this, mode = mode](Event&) {
                // As in the main window: the old key sound before the beep, the own sound after choosing it.
                if (mode == 2) program_.playKeySound();
                program_.soundMode = mode;
                program_.settings.soundMode = static_cast<int16_t>(mode);
                // Only the sound record is written, so other unsaved settings are left as they
                // are.
                program_.writeSettings({SoundRecord});
                menu("suo").checked = mode == 2;
                menu("suo1").checked = mode == 1;
                menu("suo2").checked = mode == 0;
                if (mode == 1) program_.platform().playSound("tasto.wav");
            });
        wireKeys();
    });
}

void UnitConversionWindow::build() {
    caption = "Misure";
    minButton = true;
    showInTaskbar = false;
    keyPreview = true;
    // The sound submenu lists suo1, suo, suo2, which are modes 1, 2, 0.
    menuBar = {item("piano", {item("primo")}), item("ingombro"),
               item("suono", {item("suo1"), item("suo"), item("suo2")})};
    // Always on top is a check; the three sounds are one choice.
    menu("primo").checkable = true;
    for (const char* sound : {"suo1", "suo", "suo2"}) {
        menu(sound).checkable = true;
        menu(sound).group = "suono";
    }
    // The client width plus one border on each side.
    width = measuresWidth + 2 * borderTwips;
    height = normalHeight;

    // Controls whose parent is named in the last argument are placed relative to that parent. The
    // option buttons stack at 240 + k·345, so k = 3 sits at 1275.
    add(ControlKind::Frame, "Tipo", -1, 60, 0, rightLeft - 150, 5445);
    for (int k = 0; k < kindCount; ++k)
        add(ControlKind::OptionButton, "Option3", k, 120, 240 + k * 345, 1890, 285, "", "Tipo");
    add(ControlKind::CheckBox, "Check1", -1, 120, 5070, 1890, 285, "", "Tipo");

    add(ControlKind::Frame, "Frame1", -1, rightLeft, 0, 2130, 630);
    add(ControlKind::ComboBox, "Mis1", -1, 90, 225, 1950, 315, "", "Frame1");
    add(ControlKind::Frame, "Frame2", -1, rightLeft + 2190, 0, 2130, 630);
    add(ControlKind::ComboBox, "Mis2", -1, 90, 225, 1950, 315, "", "Frame2");

    // Digit keys 0..9, the decimal key 10 and the hexadecimal digits 11..16 on three rows.
    const int digitPlace[17][2] = {{3, 2}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0},
                                   {2, 0}, {4, 2}, {3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}};
    // The decimal key shows ",", while unitEntryText stores '.' as its decimal point.
    static const char* const digitCaptions[17] = {"0", "1", "2", "3", "4", "5", "6", "7", "8",
                                                  "9", ",", "A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 17; ++i) {
        Control& k = add(ControlKind::CommandButton, "Command1", i, keyLeft(digitPlace[i][0]),
                         720 + digitPlace[i][1] * 390, keyWidth, keyHeight, digitCaptions[i]);
        k.font.bold = true;
    }
    add(ControlKind::CommandButton, "CancUno", -1, keyLeft(6), 720, keyWidth, keyHeight, "<---");
    add(ControlKind::CommandButton, "clx", -1, keyLeft(7), 720, keyWidth, keyHeight);
    add(ControlKind::CommandButton, "deci", -1, keyLeft(6), 1110, keyWidth, keyHeight, "dec");
    add(ControlKind::CommandButton, "chs", -1, keyLeft(7), 1110, keyWidth, keyHeight);
    add(ControlKind::CommandButton, "x_y", -1, keyLeft(5), 1500, keyWidth, keyHeight, "x-y");
    add(ControlKind::CommandButton, "ric", -1, keyLeft(6), 1500, keyWidth, keyHeight);
    add(ControlKind::CommandButton, "Sto", -1, keyLeft(7), 1500, keyWidth, keyHeight);

    add(ControlKind::Label, "Label1", -1, rightLeft, inputTop + 45, 450, 255);
    Control& from = add(ControlKind::Label, "num_da", -1, numberLeft, inputTop, numberWidth, numberHeight);
    Control& to = add(ControlKind::Label, "Num_a", -1, numberLeft, resultTop, numberWidth, numberHeight);
    // The two number labels share this styling and differ only in back colour.
    for (Control* c : {&from, &to}) {
        c->border = true;
        c->alignment = Alignment::Right;
        c->foreColour = 0;
        c->font.bold = true;
        c->font.size = 9.75;
    }
    from.backColour = white;
    to.backColour = paleYellow;
    add(ControlKind::CommandButton, "incolla", -1, sideButtonsLeft, pasteTop, 855, numberHeight);
    Control& fromName = add(ControlKind::Label, "Label3", -1, numberLeft, inputTop + 360, wideNumberWidth, 225);
    // Names and captions pair by index, and each register key sits in column r of the 3420 row.
    static const char* const registerNames[8] = {"regx", "regy", "regz", "regt", "regr", "regs", "regu", "regv"};
    static const char* const registerCaptions[8] = {"x", "y", "z", "t", "r", "s", "u", "v"};
    for (int r = 0; r < 8; ++r)
        add(ControlKind::CommandButton, registerNames[r], -1, keyLeft(r), 3420, keyWidth, keyHeight,
            registerCaptions[r]);

    add(ControlKind::Label, "Label2", -1, rightLeft, resultTop + 45, 450, 255);
    add(ControlKind::CommandButton, "copia", -1, sideButtonsLeft, resultButtonsTop, 855, numberHeight);
    // calcola is the default button and sits at 4755 + 915 = 5670.
    Control& compute = add(ControlKind::CommandButton, "calcola", -1, sideButtonsLeft + 915, resultButtonsTop, 930,
                           numberHeight);
    compute.isDefault = true;
    Control& toName = add(ControlKind::Label, "Label4", -1, numberLeft, resultTop + 360, 2850, 225);
    for (Control* c : {&fromName, &toName}) {
        c->backColour = paleGreen;
        c->foreColour = 0;
    }
    add(ControlKind::CommandButton, "esci", -1, sideButtonsLeft + 915, 5130, 930, numberHeight).isCancel = true;
}

// The option captions come from each kind's captionId. The prompt and too-large texts are kept for
// showPrompt and computeBases.
void UnitConversionWindow::applyCaptions() {
    caption = program_.text(122);
    for (int k = 0; k < kindCount; ++k) control("Option3", k).caption = program_.text(kindInfo(k).captionId);
    for (const CaptionText& t : captionTexts) {
        if (t.menu) menu(t.name).caption = program_.text(t.id);
        else control(t.name).caption = program_.text(t.id);
    }
    promptText = program_.text(124);
    tooLargeText = program_.text(125);
}

// A window that is already loaded and shown is only activated, so its typed number and result
// survive a second open.
void UnitConversionWindow::open() {
    if (loaded() && shown) {
        requestActivation();
        return;
    }
    load();
    program_.placement().readPlace(*this);
    applyCaptions();
    show();
    requestActivation();
}

// Exposes named state as values: ints as doubles, bools as 1.0 or 0.0. The index is ignored, and
// unknown names give nullopt.
std::optional<Form::StateValue> UnitConversionWindow::stateField(const std::string& name, int) const {
    if (name == "inputValue") return inputValue;
    if (name == "resultValue") return resultValue;
    if (name == "unitEntryText") return unitEntryText;
    if (name == "measuresDecimals") return static_cast<double>(measuresDecimals);
    if (name == "measuresState") return static_cast<double>(measuresState);
    if (name == "compactLayout") return compactLayout ? 1.0 : 0.0;
    if (name == "recallPending") return recallPending ? 1.0 : 0.0;
    if (name == "storePending") return storePending ? 1.0 : 0.0;
    if (name == "decimalsPending") return decimalsPending ? 1.0 : 0.0;
    if (name == "measuresKind") return static_cast<double>(kind_);
    return std::nullopt;
}

// --- Kinds and lists ---

void UnitConversionWindow::setNormalLayout() {
    control("num_da").width = numberWidth;
    Control& result = control("Num_a");
    result.width = numberWidth;
    result.top = resultTop;
    control("incolla").top = pasteTop;
    control("copia").top = resultButtonsTop;
    control("calcola").top = resultButtonsTop;
}

// The typed number (inputValue, unitEntryText and the num_da caption) is kept across a kind
// change, while the result and both unit choices are cleared. The sign key shows only for
// Temperature.
void UnitConversionWindow::chooseKind(int k) {
    kind_ = k >= 0 && k < kindCount ? k : Length;
    recallPending = storePending = decimalsPending = false;
    for (int i = 11; i <= 16; ++i) control("Command1", i).visible = false;
    for (const char* list : {"Mis1", "Mis2"}) {
        control(list).listIndex = -1;
        control(list).caption.clear();
    }
    control("Label3").caption.clear();
    control("Label4").caption.clear();
    control("Num_a").caption.clear();
    hasResult_ = false;
    resultValue = 0;
    control("chs").visible = kind_ == Temperature;
    for (int i = 0; i <= 10; ++i) control("Command1", i).visible = true;
    for (const char* name : {"Sto", "ric", "regx", "regy", "regz", "regt", "regr", "regs", "regu", "regv"})
        control(name).visible = true;
    setNormalLayout();
}

// Only Currencies and Other have a rate window. computeByRates dereferences the result unchecked
// because compute calls it only for those two kinds.
RateTableWindow* UnitConversionWindow::rateWindow() {
    if (kind_ == Currencies) return &program_.currencyRatesWindow();
    if (kind_ == Other) return &program_.otherRatesWindow();
    return nullptr;
}

void UnitConversionWindow::showRateWindowIfAsked() {
    RateTableWindow* rates = rateWindow();
    if (rates && control("Check1").value) rates->showAt(*this);
}

// Builds 23 fresh entries. Names come from the rate window or from consecutive text ids, so unit i
// uses firstNameId + i. The chosen index is kept and its caption is refreshed from the new name.
void UnitConversionWindow::fillList(const std::string& list) {
    Control& c = control(list);
    std::vector<std::string> items(listEntries);
    const KindInfo& info = kindInfo(kind_);
    RateTableWindow* rates = rateWindow();
    for (int i = 0; i < info.unitCount && i < listEntries; ++i)
        items[static_cast<std::size_t>(i)] = rates ? rates->entryName(i) : program_.text(info.firstNameId + i);
    c.items = std::move(items);
    if (c.listIndex >= 0 && c.listIndex < listEntries) c.caption = c.items[static_cast<std::size_t>(c.listIndex)];
}

// Returns -1 when the control is missing, nothing is chosen, or a padding entry past unitCount is
// chosen.
int UnitConversionWindow::unitOf(const std::string& list) const {
    const Control* c = find(list);
    if (!c || c->listIndex < 0 || c->listIndex >= kindInfo(kind_).unitCount) return -1;
    return c->listIndex;
}

// Always false outside the Numbers kind.
bool UnitConversionWindow::isBase(const std::string& list, int base) const {
    return kind_ == Numbers && unitOf(list) == base;
}

bool UnitConversionWindow::textInput() const {
    return isBase("Mis1", Hexadecimal) || isBase("Mis1", Binary) || isBase("Mis1", Octal);
}

bool UnitConversionWindow::textResult() const {
    return isBase("Mis2", Hexadecimal) || isBase("Mis2", Binary) || isBase("Mis2", Octal);
}

// The keypad is cut to the from base: binary shows keys 0–1, octal 0–7, and decimal and
// hexadecimal 0–9, with A–F only for hexadecimal. The decimal key and the register keys hide for
// every text base.
void UnitConversionWindow::fromChosen() {
    control("Label3").caption = control("Mis1").caption;
    control("Num_a").caption.clear();
    hasResult_ = false;
    const bool binary = isBase("Mis1", Binary), hex = isBase("Mis1", Hexadecimal), octal = isBase("Mis1", Octal);
    const bool text = binary || hex || octal;
    const int digitLimit = binary ? 2 : octal ? 8 : 10;
    for (int i = 0; i <= 9; ++i) control("Command1", i).visible = i < digitLimit;
    control("Command1", 10).visible = !text;
    for (int i = 11; i <= 16; ++i) control("Command1", i).visible = hex;
    // A binary input takes the wide label, and the paste button moves up to 2220 out of its way.
    control("num_da").width = binary ? wideNumberWidth : numberWidth;
    control("incolla").top = binary ? pasteTopWide : pasteTop;
    for (const char* name : {"ric", "regx", "regy", "regz", "regt", "regr", "regs", "regu", "regv"})
        control(name).visible = !text;
    control("Sto").visible = !textResult();
    // The input keeps its digits; they show as typed for the text bases.
    if (text) control("num_da").caption = unitEntryText;
}

// The result side of fromChosen: a binary result widens Num_a, and copia and calcola move up to
// 4390. Sto hides when the result is text.
void UnitConversionWindow::toChosen() {
    control("Label4").caption = control("Mis2").caption;
    control("Num_a").caption.clear();
    hasResult_ = false;
    const bool binary = isBase("Mis2", Binary);
    Control& result = control("Num_a");
    result.width = binary ? wideNumberWidth : numberWidth;
    result.top = resultTop;
    control("copia").top = binary ? resultButtonsTopWide : resultButtonsTop;
    control("calcola").top = binary ? resultButtonsTopWide : resultButtonsTop;
    control("Sto").visible = !textResult();
}

// --- Conversion and display ---

void UnitConversionWindow::showPrompt() {
    control("num_da").caption = promptText;
    control("Num_a").caption.clear();
    hasResult_ = false;
    resultValue = 0;
}

// startNew_ is set first, so the next digit starts a new number whatever path is taken. With
// either unit missing, the typed number is discarded and the prompt shows.
void UnitConversionWindow::compute() {
    const int from = unitOf("Mis1"), to = unitOf("Mis2");
    startNew_ = true;
    if (from < 0 || to < 0) {
        inputValue = resultValue = 0;
        unitEntryText.clear();
        showPrompt();
        return;
    }
    if (kind_ == Numbers) return computeBases();
    if (kind_ == Currencies || kind_ == Other) return computeByRates();
    // Temperature has its own conversion; every other physical kind goes through convertPhysical
    // with the kind.
    std::optional<double> result = kind_ == Temperature ? convertTemperature(inputValue, from, to)
                                                         : convertPhysical(inputValue, kind_, from, to);
    if (!result) return showPrompt();
    // An infinite or NaN result or input is reported as an overflow rather than shown.
    if (!std::isfinite(*result) || !std::isfinite(inputValue)) return reportOverflow();
    resultValue = *result;
    hasResult_ = true;
    showInput();
    showResult();
}

// convertBase gets both the typed text and the numeric value, for text and decimal input. A
// too-large result shows tooLargeText, which showResult later leaves in place.
void UnitConversionWindow::computeBases() {
    const int from = unitOf("Mis1"), to = unitOf("Mis2");
    const bool textIn = from != Decimal;
    const BaseResult r = convertBase(unitEntryText, inputValue, from, to);
    Control& result = control("Num_a");
    if (r.status == BaseResult::NoNumber) return showPrompt();
    if (textIn) control("num_da").caption = unitEntryText;
    else showInput();
    if (r.status == BaseResult::TooLarge) {
        resultValue = 0;
        hasResult_ = false;
        result.caption = tooLargeText;
        return;
    }
    resultValue = static_cast<double>(r.value);
    hasResult_ = true;
    // The same base copies the input caption. A decimal target uses this window's number format,
    // and any other target shows the converter's digits.
    if (from == to) result.caption = control("num_da").caption;
    else if (to == Decimal) result.caption = formatValue(resultValue);
    else result.caption = r.text;
}

// Each unit's rate is parsed from the rate window's text. A bad rate names its entry in message
// 25601 in place of the first "%1", or uses the entry's 1-based number when the name is blank:
// index 4 gives "5".
void UnitConversionWindow::computeByRates() {
    const int from = unitOf("Mis1"), to = unitOf("Mis2");
    RateTableWindow& rates = *rateWindow();
    const RateResult r = convertByRates(inputValue, rateFromText(rates.rateText(from)), rateFromText(rates.rateText(to)));
    if (r.status == RateResult::Overflow) return reportOverflow();
    if (r.status != RateResult::Ok) {
        const int bad = r.status == RateResult::BadFrom ? from : to;
        std::string name = rates.entryName(bad);
        if (name.empty()) name = std::to_string(bad + 1);
        std::string message = program_.text(25601);
        if (std::size_t at = message.find("%1"); at != std::string::npos) message.replace(at, 2, name);
        resultValue = 0;
        hasResult_ = false;
        control("Num_a").caption.clear();
        program_.playErrorSound();
        program_.platform().messageBox(message, MsgButtons::Ok, MsgIcon::Exclamation, caption);
        return;
    }
    // When the units are equal the input is returned unchanged, bypassing the rate arithmetic.
    resultValue = from == to ? inputValue : r.value;
    hasResult_ = true;
    showInput();
    showResult();
}

// The result is cleared before the message box, so no stale value stays under the error.
void UnitConversionWindow::reportOverflow() {
    // The overflow report of the main window's error routine: no result.
    resultValue = 0;
    hasResult_ = false;
    control("Num_a").caption.clear();
    program_.playErrorSound();
    const std::string text = program_.text(11502) + "\r\n" + program_.text(11501) + numberToText(6) + ": " +
                             program_.mainWindow().runtimeErrorText(6);
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Critical, caption);
}

// With measuresDecimals 2, formatCalculatorValue gets 2 and 11 − 2 = 9. The scientific flag
// follows the main window's display state.
std::string UnitConversionWindow::formatValue(double v) const {
    // The main display's rules, with this window's decimals.
    const int d = measuresDecimals;
    return formatCalculatorValue(v, d, program_.mainWindow().state.sciDisplay == 1, 11 - d, program_.separators());
}

void UnitConversionWindow::showInput() {
    if (textInput()) control("num_da").caption = unitEntryText;
    else control("num_da").caption = formatValue(inputValue);
}

// Without a result the label is cleared, unless it holds the too-large text. A text-base result
// and a Decimal-to-Decimal result keep the caption computeBases already wrote.
void UnitConversionWindow::showResult() {
    Control& result = control("Num_a");
    if (!hasResult_) {
        if (result.caption != tooLargeText) result.caption.clear();
        return;
    }
    if (kind_ == Numbers && textResult()) return;  // the digits of the result stay as written
    if (kind_ == Numbers && unitOf("Mis1") == Decimal && unitOf("Mis2") == Decimal) return;
    result.caption = formatValue(resultValue);
}

// The live view while typing: the whole part is formatted with grouping and the typed decimals are
// appended verbatim, so trailing zeros stay. "1234.50" shows 1234 formatted with "#,##0." followed
// by "50".
void UnitConversionWindow::showTyping() {
    Control& input = control("num_da");
    if (textInput()) {
        input.caption = unitEntryText;
        return;
    }
    const NumberSeparators sep = program_.separators();
    const double whole = std::trunc(inputValue);
    const std::size_t point = unitEntryText.find('.');
    const std::string decimals = point == std::string::npos ? std::string() : unitEntryText.substr(point + 1);
    std::string text = formatNumber(whole, "#,##0.", sep);
    text += decimals;
    // -0.5 typed: the integer part 0 carries no sign of its own.
    if (!unitEntryText.empty() && unitEntryText[0] == '-' && (text.empty() || text[0] != '-')) text = "-" + text;
    if (unitEntryText == "-") text = "-";  // the sign typed first, no digit yet
    // The view switches to scientific when the formatted text plus the decimals would pass 18: a
    // 15-character text with 4 decimals gives 19.
    const bool scientific = program_.mainWindow().state.sciDisplay == 1 ||
                            static_cast<int>(text.size()) + measuresDecimals > 18;
    if (scientific || !std::isfinite(inputValue))
        text = formatNumber(inputValue, inputValue > 0 ? "0.00E+0#" : "0.00E-0#", sep);
    input.caption = text;
}

// The units, the kind and the pending flags are kept; only the number and the result are cleared.
void UnitConversionWindow::clearAll() {
    inputValue = resultValue = 0;
    unitEntryText.clear();
    hasResult_ = false;
    control("num_da").caption.clear();
    control("Num_a").caption.clear();
}

}  // namespace nubo
