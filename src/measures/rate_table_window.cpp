/*
 * Runs one of two rate tables, currencies or other units, chosen by the constructor flag. The flag
 * also picks the form name, the rate file and whether the restore key exists. The window starts at
 * question height, showing a question with yes and no keys. Command1 enlarges it to the table of
 * name and rate boxes; Command4 or a successful save shrinks it. Load places it over the unit
 * conversion window and fills the boxes from the file. entryName and rateText read single entries,
 * loading the window first.
 */
#include "measures/rate_table_window.h"

#include "core/platform.h"
#include "measures/unit_conversion_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr int tableWidth = 4380;
// rowHeight is one twip more than rowPitch, so neighbouring boxes overlap by one twip.
constexpr int rowTop = 660, rowPitch = 224, rowHeight = 225;
constexpr int nameWidth = 2895, rateLeft = 3015, rateWidth = 1305;

// `pattern` with %1 and %2 replaced.
std::string fill(std::string pattern, const std::string& one, const std::string& two = {}) {
    for (auto [mark, value] : {std::pair<const char*, const std::string*>{"%1", &one}, {"%2", &two}})
        if (std::size_t at = pattern.find(mark); at != std::string::npos) pattern.replace(at, 2, *value);
    return pattern;
}
}  // namespace

RateTableWindow::RateTableWindow(Program& program, bool currencies)
    : Form(currencies ? "Form9" : "Form10"), program_(program), currencies_(currencies),
      file_(currencies ? measures::currencyFile : measures::otherFile) {
    caption = currencies_ ? "Cambio valute" : "Altro";
    minButton = false;
    showInTaskbar = false;
    // The client width fits the table; the height computed here is replaced at once by
    // questionHeight.
    setClientSize(tableWidth, rowTop + (measures::rateEntries - 1) * rowPitch + rowHeight + 30);
    height = questionHeight;
    buildWhenFirstLoaded([this] {
        build();
        wire();
    });
}

void RateTableWindow::wire() {
    on(EventType::Load, "", [this](Event&) {
        const Form& beside = program_.unitConversionWindow();
        left = beside.left;
        top = beside.top;
        applyCaptions();
        readFile();
        // Each load starts at question height, whatever height the window had when unloaded.
        height = questionHeight;
    });
    on(EventType::Activate, "", [this](Event&) {
        applyCaptions();
        program_.platform().setAlwaysOnTop(*this, true);
    });
    on(EventType::Click, "Command1", [this](Event&) {
        program_.playKeySound();
        // Yes: enlarges the window to show the table.
        height = tableHeight;
    });
    on(EventType::Click, "Command2", [this](Event&) {
        program_.playKeySound();
        // No: shrinks and unloads the window. A later load fills the boxes from the file again.
        height = shrunkHeight;
        unload();
    });
    on(EventType::Click, "Command4", [this](Event&) {
        program_.playKeySound();
        // O.K. hides the table without saving; the edited boxes keep their texts until the window
        // is unloaded.
        height = shrunkHeight;
    });
    on(EventType::Click, "Command5", [this](Event&) {
        program_.playKeySound();
        save();
    });
    if (currencies_)
        on(EventType::Click, "Command3", [this](Event&) {
            program_.playKeySound();
            // Puts the built-in currency table in the boxes only; the file changes only on save.
            putTable(measures::restoredCurrencyTable());
        });
}

void RateTableWindow::build() {
    Control& question = add(ControlKind::TextBox, "Text1", -1, 60, 0, nameWidth, 240);
    question.readOnly = true;
    question.tabStop = false;
    add(ControlKind::CommandButton, "Command1", -1, rateLeft, 0, 615, 240);
    Control& no = add(ControlKind::CommandButton, "Command2", -1, rateLeft + 675, 0, 615, 240, "No");
    // Enter and Esc both press No.
    no.isDefault = true;
    no.isCancel = true;
    int left = 60;
    if (currencies_) {
        add(ControlKind::CommandButton, "Command3", -1, left, 300, 1215, 285);
        left += 1275;
    }
    add(ControlKind::CommandButton, "Command5", -1, left, 300, 1215, 285);
    add(ControlKind::CommandButton, "Command4", -1, left + 1275, 300, 1215, 285, "O.K.");
    for (int k = 0; k < measures::rateEntries; ++k) {
        const int top = rowTop + k * rowPitch;
        add(ControlKind::TextBox, "Text2", k, 60, top, nameWidth, rowHeight);
        // Text2(k) holds entry k's name and Text3(k) its rate.
        add(ControlKind::TextBox, "Text3", k, rateLeft, top, rateWidth, rowHeight).alignment = Alignment::Right;
    }
}

void RateTableWindow::applyCaptions() {
    caption = program_.text(currencies_ ? 28014 : 28015);
    control("Text1").caption = program_.text(currencies_ ? 150 : 155);
    control("Command1").caption = program_.text(151);
    if (currencies_) control("Command3").caption = program_.text(152);
    control("Command5").caption = program_.text(25);
}

void RateTableWindow::readFile() {
    Platform& platform = program_.platform();
    platform.setMousePointer(MousePointer::Hourglass);
    const auto path = platform.dataDir() / file_.fileName;
    // A first run starts from the table the window knows, without a message.
    const measures::RateTable fallback =
        currencies_ ? measures::restoredCurrencyTable() : measures::initialTable();
    // The given table is what the boxes get when the file cannot be used. damaged marks a file
    // that was unusable, and movedTo is set when it was moved aside.
    const measures::RateFileLoad loaded = measures::loadRateFile(path, file_.fieldWidth, fallback);
    putTable(loaded.table);
    platform.setMousePointer(MousePointer::Default);
    // A file read without damage shows no message.
    if (!loaded.damaged) return;
    // Text 25604 gets the path and the move error when the file was not moved; otherwise text
    // 25600 gets the path and its new place.
    const std::string message = loaded.movedTo.empty()
                                    ? fill(program_.text(25604), path.string(), loaded.moveError)
                                    : fill(program_.text(25600), path.string(), loaded.movedTo.string());
    platform.messageBox(message, MsgButtons::Ok, MsgIcon::Exclamation, caption);
}

void RateTableWindow::putTable(const measures::RateTable& table) {
    for (int k = 0; k < measures::rateEntries; ++k) {
        setText(control("Text2", k), table.names[static_cast<std::size_t>(k)]);
        setText(control("Text3", k), table.rates[static_cast<std::size_t>(k)]);
    }
}

measures::RateTable RateTableWindow::tableInBoxes() const {
    measures::RateTable t;
    for (int k = 0; k < measures::rateEntries; ++k) {
        t.names[static_cast<std::size_t>(k)] = find("Text2", k)->caption;
        t.rates[static_cast<std::size_t>(k)] = find("Text3", k)->caption;
    }
    return t;
}

void RateTableWindow::save() {
    Platform& platform = program_.platform();
    const measures::RateTable table = tableInBoxes();
    // A text the file cannot hold is named in the message, and nothing is written.
    if (auto bad = measures::unrepresentableText(table)) {
        platform.messageBox(fill(program_.text(25602), *bad), MsgButtons::Ok, MsgIcon::Exclamation, caption);
        return;
    }
    platform.setMousePointer(MousePointer::Hourglass);
    std::string error;
    const bool saved = measures::saveRateFile(platform.dataDir() / file_.fileName, file_.fieldWidth, table, &error);
    platform.setMousePointer(MousePointer::Default);
    if (!saved) {
        // The table stays open with its edits; the old file is untouched.
        platform.messageBox(program_.text(4025) + "\r\n" + error, MsgButtons::Ok, MsgIcon::Exclamation, caption);
        return;
    }
    // Only a successful save shrinks the window.
    height = shrunkHeight;
}

std::string RateTableWindow::entryName(int k) {
    // load() ensures the boxes exist and are filled from the file; a box that is not found gives
    // an empty string.
    load();
    const Control* c = find("Text2", k);
    return c ? c->caption : std::string();
}

std::string RateTableWindow::rateText(int k) {
    load();
    const Control* c = find("Text3", k);
    return c ? c->caption : std::string();
}

void RateTableWindow::showAt(const Form& beside) {
    const bool wasLoaded = loaded();
    load();
    // A visible window stays where the user put it; a newly loaded or hidden one moves over
    // `beside`.
    if (!wasLoaded || !shown) {
        left = beside.left;
        top = beside.top;
    }
    show();
    activate();
    requestActivation();
}

}  // namespace nubo
