#include "shell/program.h"

#include "finance/form4.h"
#include "rpn/form1.h"
#include "rpn/form18.h"
#include "rpn/form2.h"
#include "rpn/form32.h"
#include "shell/colori.h"
#include "shell/form15.h"
#include "shell/form35.h"

namespace nubo {

namespace {
// Beyond this a stored place of the main window is off any screen.
constexpr int offScreenTwips = 36000;
constexpr int fallbackPlace = 45;
}  // namespace

Program::Program(Platform& platform) : platform_(platform), placement_(platform) {}
Program::~Program() = default;

bool Program::startUp() {
    helpFile = "nubo.hlp";
    std::string error;
    if (!texts_.load(resourceDir() / "texts.tsv", &error)) {
        platform_.messageBox("Nubo cannot start: " + error, MsgButtons::Ok, MsgIcon::Critical, "Nubo!");
        return false;
    }
    form35_ = std::make_unique<Form35>();
    form1_ = std::make_unique<Form1>(*this);
    form2_ = std::make_unique<Form2>(*this);
    form18_ = std::make_unique<Form18>(*this);
    form4_ = std::make_unique<Form4>(*this);
    form15_ = std::make_unique<Form15>(*this);
    form32_ = std::make_unique<Form32>(*this);
    colori_ = std::make_unique<Colori>(*this);
    running_ = true;
    for (Form* f : forms()) f->clipboard = &platform_;

    // The splash window paints while the rest is read.
    form35_->left = 1410;
    form35_->top = 2460;
    form35_->show();
    platform_.processEvents();

    installSounds();
    languageCode = "it";
    readSettingsFile();
    helpFile = languageCode == "it" ? "nubo.hlp" : "nub_en.hlp";
    form1_->caption = "Nubo!";
    if (saveOnExit()) {
        platform_.setMousePointer(MousePointer::Hourglass);
        // The calculator state and the formula pages are read here once they have their files.
        platform_.setMousePointer(MousePointer::Default);
    }

    form1_->load();
    placement_.readPlace(*form1_);
    if (form1_->top >= offScreenTwips) form1_->top = fallbackPlace;
    if (form1_->left >= offScreenTwips) form1_->left = fallbackPlace;
    form1_->show();
    if (alwaysOnTop) platform_.setAlwaysOnTop(*form1_, true);
    form35_->unload();
    return true;
}

void Program::installSounds() {
    // The sounds live in the data folder, where the user may replace them.
    std::error_code ec;
    for (const char* name : {"tasto.wav", "numero.wav", "ahi.wav", "ringing3.wav", "yes.wav"}) {
        auto target = platform_.dataDir() / name;
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::copy_file(resourceDir() / "sounds" / name, target, ec);
    }
}

void Program::readSettingsFile() {
    SettingsLoad loaded = loadSettingsFile(platform_.dataDir() / settingsFileName);
    settings = loaded.records;
    if (!settings.language.empty()) languageCode = settings.language;
    soundMode = settings.soundMode;
    displayBack = colourFromSingle(settings.displayBack);
    calculatorBack = colourFromSingle(settings.calculatorBack);
    displayFore = colourFromSingle(settings.displayFore);
    calculatorFore = colourFromSingle(settings.calculatorFore);
    if (loaded.fileExisted && !loaded.unreadable.empty()) {
        // Told once: the damaged records are written again from their defaults at once.
        int offset = languageCode == "en" ? 200 : languageCode == "de" ? 400 : languageCode == "es" ? 600 : 0;
        platform_.messageBox(texts_.get(16100 + offset), MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
        for (int record : loaded.unreadable) writeSettings({record});
    }
}

void Program::writeSettings(std::initializer_list<int> records) {
    std::string error;
    if (!writeSettingsRecords(platform_.dataDir() / settingsFileName, settings, records, &error))
        platform_.messageBox(text(4025) + "\r\n" + error, MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
}

bool Program::keyboardListShown() { return form32_->loaded() && form32_->shown; }
void Program::toggleKeyboardListCompact() { form32_->toggleCompact(); }

void Program::openHelp() {
    // Italian help for Italian, the English help for the other languages.
    static const char* english[] = {"de", "De", "en", "En", "es", "Es"};
    if (languageCode == "it" || languageCode == "It") {
        platform_.showHelp("nubo.hlp");
        return;
    }
    for (const char* code : english)
        if (languageCode == code) platform_.showHelp("nub_en.hlp");
}

void Program::runDialog(const std::function<void()>& run) {
    // A modal dialog must be able to come in front of a main window kept on top.
    if (alwaysOnTop) platform_.setAlwaysOnTop(*form1_, false);
    run();
    if (alwaysOnTop) platform_.setAlwaysOnTop(*form1_, true);
}

void Program::shutDown() {
    if (!running_ || shuttingDown_) return;
    shuttingDown_ = true;
    Form1& main = *form1_;

    // Settings that are written only now; the others were written when they changed.
    settings.algebraicActive = main.state.algebraicMode ? -1 : 0;
    settings.displayBack = colourToSingle(displayBack);
    settings.calculatorBack = colourToSingle(calculatorBack);
    settings.displayFore = colourToSingle(displayFore);
    settings.calculatorFore = colourToSingle(calculatorFore);
    settings.leftJustified = main.state.leftJustify ? -1 : 0;
    writeSettings({ReservedRecord, AlgebraicActiveRecord, PageRecord, DisplayBackRecord, CalculatorBackRecord,
                   DisplayForeRecord, CalculatorForeRecord, LeftJustifiedRecord, AlarmTimeRecord, AlarmSetRecord,
                   AlarmRecurringRecord});

    if (main.windowState != 1) placement_.writePlace(main);
    placement_.writeFlag("pic", compact);

    // The other windows close before the main window.
    form2_->unload();
    form4_->unload();
    form18_->unload();
    if (form32_->loaded()) form32_->close();
    if (saveOnExit()) {
        platform_.setMousePointer(MousePointer::Hourglass);
        // The calculator state and the formula pages are written here once they have their files.
        platform_.setMousePointer(MousePointer::Default);
    }
    running_ = false;
    main.unload();
    if (form35_) form35_->unload();
    shuttingDown_ = false;
}

void Program::applyAlwaysOnTop(Form& companion) {
    platform_.setAlwaysOnTop(*form1_, alwaysOnTop);
    platform_.setAlwaysOnTop(companion, alwaysOnTop);
}

void Program::playKeySound() {
    if (soundMode == 1) platform_.playSound("tasto.wav");
    else if (soundMode == 2) platform_.beep();
}

void Program::playDigitSound() {
    if (soundMode == 1) platform_.playSound("numero.wav");
    else if (soundMode == 2) platform_.beep();
}

Form* Program::findForm(const std::string& name) {
    for (Form* f : forms())
        if (f->name() == name) return f;
    return nullptr;
}

std::vector<Form*> Program::forms() {
    std::vector<Form*> all;
    for (Form* f : std::initializer_list<Form*>{form35_.get(), form1_.get(), form2_.get(), form18_.get(),
                                                       form4_.get(), form15_.get(),
                                                       form32_.get(), colori_.get()})
        if (f) all.push_back(f);
    return all;
}

}  // namespace nubo
