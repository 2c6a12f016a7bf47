/*
 * Builds the tooltips of the main window's keys from the text table. Each tip is a text in the
 * current language, plus a second line listing the keyboard keys when any key reaches the control.
 * The `tips` table gives each key its text and key pattern, and keysOf expands the pattern's
 * markers and adds the Alt access key from the caption. applyKeyTips sets every tip, then the 33
 * algebraic functions. Only in date or cash-flow mode does it then overwrite the affected keys
 * from `modeTips`, whose extra keys depend on the language.
 */
#include "rpn/key_tips.h"

#include <cctype>
#include <string>

#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Text id of the label written before the keys on the tip's second line.
constexpr int keyboardText = 20000;

// One key: its text and its keyboard keys as the key map gives them.
// In `keys`: "#" is the key's index digit, "@" its caption, and {enter},
// {back}, {del}, {esc}, {pgup}, {pgdn} the named keys of the keyboard.
// The access key (Alt and the letter after "&") is added from the caption.
struct Tip {
    const char* name;
    int index;  // -1 a single key; -2 every key of the array from 0 to `last`
    // The highest index covered when index is -2; unused for the other forms.
    int last;
    int textId;
    const char* keys;
};

// The algebraic digit and separator keys reuse texts 20001 to 20004 of the RPN keypad, and some
// keys share a text id with another key (memoria and sto, chiudi and off). A change to one of
// these texts shows in both places.
constexpr Tip tips[] = {
    // RPN keypad
    {"Command1", -2, 9, 20001, "#"},
    {"Command1", 10, 0, 20002, "., ,"},
    {"Command1", 11, 0, 20003, ""},
    {"Command1", 12, 0, 20004, ""},
    {"tasto", 0, 0, 20005, "-"},
    {"tasto", 1, 0, 20006, "+"},
    {"tasto", 2, 0, 20007, "*"},
    {"tasto", 3, 0, 20008, "/"},
    {"tasto", 4, 0, 20009, "T"},
    {"tasto", 5, 0, 20010, "D"},
    {"tasto", 6, 0, 20011, "%"},
    {"tasto", 7, 0, 20012, ""},
    {"tasto", 8, 0, 20013, ""},
    {"tasto", 9, 0, 20014, ""},
    {"tasto", 10, 0, 20015, ""},
    {"tasto", 11, 0, 20016, ""},
    {"tasto", 12, 0, 20017, ""},
    {"tasto", 13, 0, 20018, "{del}"},
    {"tasto", 14, 0, 20019, "x"},
    {"tasto", 15, 0, 20020, "G"},
    {"tasto", 16, 0, 20021, "U"},
    {"tasto", 17, 0, 20022, ""},
    {"tasto", 18, 0, 20023, ""},
    {"tasto", 19, 0, 20024, ":"},
    {"CancUno", -1, 0, 20025, "{back}"},
    {"chx", -1, 0, 20026, "s"},
    {"sto", -1, 0, 20027, "m"},
    {"rcl", -1, 0, 20028, "r"},
    {"entra", -1, 0, 20029, "{enter}"},
    {"off", -1, 0, 20030, "{esc}"},
    {"copia", -1, 0, 20031, "F4, Ctrl+C"},
    {"incolla", -1, 0, 20032, "F5, Ctrl+V"},
    {"salva", -1, 0, 20033, "F2"},
    {"carica", -1, 0, 20034, "F3"},
    {"esp", -1, 0, 20035, ""},
    {"eex", -1, 0, 20036, ""},
    {"decimali", -1, 0, 20037, ""},
    {"memorie", -1, 0, 20038, ""},
    {"regist", -1, 0, 20039, ""},
    {"note", -1, 0, 20040, ""},
    {"numero_periodi", -1, 0, 20041, "n"},
    {"interesse", -1, 0, 20042, "i"},
    {"valore_attuale", -1, 0, 20043, "a"},
    {"movimenti_periodici", -1, 0, 20044, "p"},
    {"valore_futuro", -1, 0, 20045, "f"},
    {"anticipati", -1, 0, 20046, "A, P"},
    {"ammortamento", -1, 0, 20047, ""},
    {"finanziaria", -1, 0, 20048, ""},
    {"finest_data", -1, 0, 20049, ""},
    {"Leasing", -1, 0, 20050, "L"},
    {"canoni", -1, 0, 20051, "c"},
    {"Stampa", -1, 0, 20052, ""},
    {"funzioni", -1, 0, 20053, ""},
    {"complessi", -1, 0, 20054, ""},
    {"misure", -1, 0, 20055, ""},
    {"apri_f", -1, 0, 20056, ""},
    {"piccolo", -1, 0, 20057, "q"},
    {"ingrandisci", -1, 0, 20058, ""},
    {"ferma", -1, 0, 20124, ""},
    {"Sveglia", -1, 0, 27067, ""},
    // Algebraic keypad: keys that insert text are reached by typing that text.
    {"command3", -2, 9, 20001, "#"},
    {"command3", 10, 0, 20002, ","},
    {"command3", 11, 0, 20003, "00"},
    {"command3", 12, 0, 20004, "000"},
    {"operatore", 0, 0, 20093, "/"},
    {"operatore", 1, 0, 20094, "*"},
    {"operatore", 2, 0, 20095, "+"},
    {"operatore", 3, 0, 20096, "-"},
    {"ap_cu", -1, 0, 20097, "("},
    {"ch_cu", -1, 0, 20098, ")"},
    {"pigreco", -1, 0, 20103, "pi"},
    {"ugual", -1, 0, 20112, "{enter}"},
    {"cancella_uno_f", -1, 0, 20113, ""},
    {"cancella", -1, 0, 20114, ""},
    {"Can_tutto", -1, 0, 20115, ""},
    {"registro", -2, 7, 20116, ""},
    {"ingrand", -1, 0, 20117, ""},
    {"memoria", -1, 0, 20027, ""},
    {"richiama", -1, 0, 20028, ""},
    {"sto_f", -1, 0, 20119, ""},
    {"rcl_f", -1, 0, 20120, ""},
    {"dec_f", -1, 0, 20037, ""},
    {"chiudi", -1, 0, 20030, ""},
    {"normale", -1, 0, 20121, ""},
    {"registri_f", -1, 0, 20039, ""},
    {"memorie_f", -1, 0, 20038, ""},
    {"salva_f", -1, 0, 20122, ""},
    {"carica_f", -1, 0, 20123, ""},
    {"fun_s", -1, 0, 20100, "{pgup}"},
    {"fun_g", -1, 0, 20101, "{pgdn}"},
    {"rad_f", -1, 0, 20102, ""},
    {"integrale", -1, 0, 20104, ""},
    {"derivata", -1, 0, 20105, ""},
    {"grafico", -1, 0, 20106, ""},
    {"sistema", -1, 0, 20107, ""},
    {"vettori", -1, 0, 20108, ""},
    {"matrici", -1, 0, 20109, ""},
    {"reg_cos", -1, 0, 20110, ""},
};

// Keys that do something else in date mode (`dateMode`) or in cash-flow mode:
// their tips follow the mode. `more` adds keyboard keys by language (it, en, de, es).
struct ModeTip {
    const char* name;
    // -1 for a single key, otherwise that element of the array; the -2 range form is not used
    // here.
    int index;
    bool cashFlow;  // false: date mode
    int textId;
    const char* keys;
    const char* more[4];
};

// Each entry applies only in its own mode. numero_periodi has an entry for both modes, and every
// other key has only a cash-flow entry, so date mode changes just numero_periodi.
constexpr ModeTip modeTips[] = {
    {"numero_periodi", -1, false, 27090, "d", {"", "", "", ""}},
    {"numero_periodi", -1, true, 27091, "d", {"", "", "", ""}},
    {"valore_attuale", -1, true, 27092, "v", {"", ", p", ", e", ""}},
    {"valore_futuro", -1, true, 27093, "i", {"", "", "", ""}},
    {"anticipati", -1, true, 27094, "", {"", "", "", ""}},
    {"tasto", 8, true, 27095, "", {"", "", "", ""}},
    {"tasto", 10, true, 27096, "", {"", "b", "b, k", "b"}},
    {"tasto", 12, true, 27097, "", {"", "", "", ""}},
    {"Stampa", -1, true, 27098, "", {"", "", "", ""}},
};

// The functions of the algebraic keypad, `funzione` 0 to 32 in order, are typed by their names.
constexpr int functionTexts[33] = {20060, 20061, 20062, 20063, 20064, 20065, 20066, 20067, 20068, 20069, 20070,
                                   20071, 20072, 20073, 20074, 20075, 20076, 20077, 20078, 20079, 20080, 20081,
                                   20082, 20083, 20084, 20085, 20086, 20087, 20088, 20089, 20090, 20091, 20092};

// Drops the '&' that marks the access key and keeps the character after it: "&mem" gives "mem" and
// "&&" gives "&". A trailing '&' with nothing after it stays.
std::string plainCaption(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

std::string keysOf(const Program& program, const char* pattern, const Control& key) {
    static const std::pair<const char*, int> named[] = {{"{enter}", 20190}, {"{back}", 20191}, {"{del}", 20192},
                                                        {"{esc}", 20193},   {"{pgup}", 20194}, {"{pgdn}", 20195}};
    std::string keys = pattern;
    // Each named marker is replaced only at its first occurrence, by its text in the current
    // language: "{del}" becomes text 20192.
    for (auto [marker, id] : named)
        if (auto at = keys.find(marker); at != std::string::npos) keys.replace(at, std::string(marker).size(), program.text(id));
    // '#' becomes the control's index, so the -2 entry of Command1 gives "3" on key 3. '@' becomes
    // the caption without its '&'.
    if (auto at = keys.find('#'); at != std::string::npos) keys.replace(at, 1, std::to_string(key.index));
    if (auto at = keys.find('@'); at != std::string::npos) keys.replace(at, 1, plainCaption(key.caption));
    // Outside Italian the roll-down and last-X keys have a second letter (their English captions).
    if (program.languageCode != "it" && key.name == "tasto" && (key.index == 15 || key.index == 16))
        keys += key.index == 15 ? ", w" : ", l";
    // The access letter is added as Alt plus its upper case, after a comma when other keys come
    // first: a letter 'm' with pattern "s" gives "s, Alt+M".
    if (char letter = Form::accessKey(key.caption)) {
        std::string alt = "Alt+";
        alt += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        keys += keys.empty() ? alt : ", " + alt;
    }
    return keys;
}

void setTip(Program& program, Control& key, int textId, const char* pattern) {
    key.toolTip = keyTip(program, textId, pattern, key);
}

}  // namespace

std::string keyTip(const Program& program, int textId, const std::string& pattern, const Control& key) {
    std::string tip = program.text(textId);
    std::string keys = keysOf(program, pattern.c_str(), key);
    // The keys line is added only when some key reaches the control; otherwise the tip is the text
    // alone.
    if (!keys.empty()) tip += "\n" + program.text(keyboardText) + ": " + keys;
    return tip;
}

void applyKeyTips(Program& program) {
    MainWindow& f = program.mainWindow();
    for (const Tip& t : tips) {
        // -2 expands to indexes 0 to last. A control the window lacks is skipped, as it is for
        // single entries.
        if (t.index == -2) {
            for (int i = 0; i <= t.last; ++i)
                if (Control* c = f.find(t.name, i)) setTip(program, *c, t.textId, t.keys);
        } else if (Control* c = f.find(t.name, t.index)) {
            setTip(program, *c, t.textId, t.keys);
        }
    }
    // 33 matches the size of functionTexts. With the "@" pattern, each function's own caption is
    // the text to type.
    for (int i = 0; i < 33; ++i)
        if (Control* c = f.find("funzione", i)) setTip(program, *c, functionTexts[i], "@");
    // Outside both modes the general tips stand. The mode tips below overwrite tips already set,
    // which is why they come after the loops above.
    if (!f.state.dateMode && !f.state.cashFlowMode) return;
    // languageOffset divided by 200 picks the column of `more`; an index outside 0 to 3 adds no
    // extra keys.
    const int language = program.languageOffset / 200;
    for (const ModeTip& t : modeTips) {
        // Only entries for the active mode apply. When cashFlowMode is nonzero, the cash-flow
        // entries are used even if dateMode is also set.
        if (t.cashFlow != (f.state.cashFlowMode != 0)) continue;
        Control* c = f.find(t.name, t.index);
        if (!c) continue;
        std::string keys = t.keys;
        const std::string more = language >= 0 && language < 4 ? t.more[language] : "";
        // A leading ", " is dropped when there is no base key. For tasto 10 with language 2 the
        // keys become "b, k"; for valore_attuale with language 1, "v" gains ", p" and becomes "v,
        // p".
        keys += keys.empty() && more.rfind(", ", 0) == 0 ? more.substr(2) : more;
        c->toolTip = keyTip(program, t.textId, keys, *c);
    }
}

}  // namespace nubo
