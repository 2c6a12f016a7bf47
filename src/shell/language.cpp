/*
 * Switches the program's language. setLanguage records and saves the code, picks the help file and
 * calls applyLanguage. applyLanguage checks the matching menu item, sets the text offset and
 * rewrites the main window's captions, the key tips, the tips of the other loaded windows and the
 * date-mode labels.
 */
#include "shell/language.h"

#include "rpn/key_tips.h"
#include "rpn/main_window.h"
#include "shell/program.h"
#include "shell/window_tips.h"

namespace nubo {

namespace {
// code is compared with program.languageCode, menu names the main window's menu item checked for
// that language, and offset is stored as program.languageOffset.
struct LanguageEntry {
    const char* code;
    const char* menu;
    int offset;
};
constexpr LanguageEntry languages[] = {
    {"it", "ita", 0}, {"en", "eng", 200}, {"de", "deu", 400}, {"es", "spa", 600}};

// Captions of the main window's keys and menus that follow the language.
struct CaptionEntry {
    int id;
    const char* name;
    int index;
    bool isMenu;
};
// Each text id goes to a menu item when isMenu is set, otherwise to the control with that name and
// index; id 64 fills both pri and pri_c.
constexpr CaptionEntry captions[] = {
    {10, "salva", -1, false},     {11, "Stampa", -1, false},   {12, "carica", -1, false},
    {13, "rcl", -1, false},       {14, "tasto", 15, false},    {15, "tasto", 16, false},
    {16, "sto", -1, false},       {20, "valore_attuale", -1, false},
    {21, "gui", -1, true},        {23, "normale", -1, false},  {24, "apri_f", -1, false},
    {25, "salva_f", -1, false},   {26, "carica_f", -1, false}, {28, "reg_cos", -1, false},
    {35, "tastiera", -1, true},   {36, "tasti", -1, true},     {37, "suono", -1, true},
    {38, "suo", -1, true},        {39, "suo1", -1, true},      {40, "suo2", -1, true},
    {41, "M_colore", -1, true},   {42, "formato", -1, true},   {49, "decimali", -1, false},
    {50, "eur", -1, true},        {55, "uscita", -1, true},    {56, "piano", -1, true},
    {57, "copia", -1, false},     {58, "incolla", -1, false},  {59, "cal", -1, true},
    {61, "calc", -1, true},       {62, "disp", -1, true},      {63, "sfo", -1, true},
    {64, "pri", -1, true},        {64, "pri_c", -1, true},     {65, "sfo_c", -1, true},
    {126, "funzione", 0, false},  {85, "funzione", 6, false},  {86, "funzione", 12, false},
    {157, "sinistra", -1, true},
};
}  // namespace

// Only the language record is written to the settings file; the help file is the Italian one for
// "it" and the English one for every other code.
void setLanguage(Program& program, const std::string& code) {
    program.languageCode = code;
    program.settings.language = code;
    program.writeSettings({LanguageRecord});
    program.helpFile = code == "it" ? "nubo.hlp" : "nub_en.hlp";
    applyLanguage(program);
}

void applyLanguage(Program& program) {
    MainWindow& f = program.mainWindow();
    // A code matching no entry changes neither the check marks nor the offset. For "de" the offset
    // is 400, and only deu is checked because the four offsets are distinct.
    for (const LanguageEntry& l : languages) {
        if (program.languageCode != l.code) continue;
        for (const LanguageEntry& other : languages) f.menu(other.menu).checked = other.offset == l.offset;
        // Set before the caption loop below, which reads its texts through program.text.
        program.languageOffset = l.offset;
    }
    for (const CaptionEntry& c : captions) {
        std::string text = program.text(c.id);
        if (c.isMenu) f.menu(c.name).caption = text;
        else f.control(c.name, c.index).caption = text;
    }
    if (f.state.cashFlowMode) f.showCashFlowCaptions();
    // The keyboard list stays open beside the main window: it follows at once.
    program.keyboardListLanguageChanged();
    applyKeyTips(program);
    // The main window is skipped here; every other window gets its tips only if it is loaded.
    for (Form* form : program.forms())
        if (form != &program.mainForm() && form->loaded()) applyWindowTips(program, *form);
    if (f.state.dateMode) {
        f.control("numero_periodi").caption = program.text(67);
        f.showCalendarLabel();
        if (f.control("nom_giorno").visible) f.showWeekday();
    }
}

}  // namespace nubo
