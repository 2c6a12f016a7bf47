/*
 * Gives each key of the secondary windows a tooltip built from a text id and a pattern of keyboard
 * keys. Entries of a constant table name the window, the control (one element of a control array,
 * a range of one, or a lone control), the text and the pattern. applyWindowTips scans the whole
 * table for the form it is given, looks each named control up and hands it to setTip. setTip
 * completes the pattern with {enter} and {esc} from the control's default and cancel flags and
 * stores what keyTip returns. The complex window's twenty-four function keys are handled after the
 * table, from their own array of text ids.
 */
#include "shell/window_tips.h"

#include <string>

#include "core/form.h"
#include "rpn/key_tips.h"
#include "shell/program.h"

namespace nubo {

namespace {

// One key of a window: its text and its keyboard keys in the notation of
// rpn/key_tips.cpp ("#" the index digit, "@" the caption, {del}, {back}...).
// Enter and Escape are added for the window's default and cancel keys, and
// the access key from the caption.
struct Tip {
    // Window name compared with form.name(); an entry for any other window is skipped.
    const char* form;
    // Control name passed to find together with the index, so array elements and single controls
    // go through the same lookup.
    const char* name;
    int index;  // -1 a single key; -2 every key of the array from `first` to `last`
    // Inclusive bounds, read only when index is -2; Form28's Command1 entries cover 0..9, then 10
    // alone, then 11..16, so no element gets two tips.
    int first, last;
    // Id of the text handed to keyTip; many entries share one id, as 27001 does for the exit keys
    // of several windows.
    int textId;
    // Pattern of typed keys; an empty string leaves only what setTip adds for Enter and Escape.
    const char* keys;
};

// The trigonometric keys of the complex window, Command1(0..23), as texts of
// the main window's function keys.
constexpr int complexFunctionTexts[24] = {20060, 20061, 20062, 20063, 20066, 20067, 20068, 20069,
                                          20072, 20073, 20074, 20075, 20078, 20079, 20080, 20081,
                                          20064, 20065, 20070, 20071, 20076, 20077, 20082, 20083};

// Entries are grouped by window, but every call walks all of them, so order matters only when two
// entries reach the same control, where the later tip replaces the earlier one. A named control
// that the window lacks is skipped without error.
constexpr Tip tips[] = {
    // Registers, keyboard list, about box, colours, calendar, table
    {"Form2", "cambia", -1, 0, 0, 27083, ""},
    {"Form32", "piccolo", -1, 0, 0, 20057, ""},
    {"Form32", "esci", -1, 0, 0, 27001, ""},
    {"Form15", "Command1", -1, 0, 0, 27001, ""},
    {"colori", "ok", -1, 0, 0, 27082, ""},
    {"colori", "annulla", -1, 0, 0, 27011, ""},
    {"Form4", "Command1", -1, 0, 0, 27001, ""},
    {"Form27", "chiudi", -1, 0, 0, 27001, ""},
    // File dialogs
    {"Form38", "su", -1, 0, 0, 27084, ""},
    {"Form38", "nuova", -1, 0, 0, 27085, ""},
    {"Form38", "salva", -1, 0, 0, 27086, ""},
    {"Form38", "annulla", -1, 0, 0, 27011, ""},
    {"Form37", "su", -1, 0, 0, 27084, ""},
    {"Form37", "nuova", -1, 0, 0, 27085, ""},
    {"Form37", "carica", -1, 0, 0, 27087, ""},
    {"Form37", "annulla", -1, 0, 0, 27011, ""},
    {"Form8", "su", -1, 0, 0, 27084, ""},
    {"Form8", "nuova", -1, 0, 0, 27085, ""},
    {"Form8", "salva", -1, 0, 0, 27086, ""},
    {"Form8", "annulla", -1, 0, 0, 27011, ""},
    {"Form7", "su", -1, 0, 0, 27084, ""},
    {"Form7", "nuova", -1, 0, 0, 27085, ""},
    {"Form7", "carica", -1, 0, 0, 27087, ""},
    {"Form7", "annulla", -1, 0, 0, 27011, ""},
    // Integration and derivative
    {"Form33", "Option1", -1, 0, 0, 27050, ""},
    {"Form33", "Option2", -1, 0, 0, 27051, ""},
    {"Form33", "Option3", -1, 0, 0, 27052, ""},
    {"Form33", "coeff_ok", -1, 0, 0, 27002, ""},
    {"Form33", "esci", -1, 0, 0, 27001, ""},
    // Graphs
    {"form34", "fun_su", -1, 0, 0, 20100, ""},
    {"form34", "fun_giu", -1, 0, 0, 20101, ""},
    {"form34", "Check1", -1, 0, 0, 27053, ""},
    {"form34", "precis", -1, 0, 0, 27054, ""},
    {"form34", "mostra", -1, 0, 0, 27055, ""},
    {"form34", "interrompi", -1, 0, 0, 20124, ""},
    {"form34", "prossima", -1, 0, 0, 27056, ""},
    {"form34", "chiudi", -1, 0, 0, 27001, ""},
    {"form34", "appross", -1, 0, 0, 27057, ""},
    {"form34", "canc_tutto", -1, 0, 0, 27058, ""},
    // Amortization output dialog
    {"Form25", "ordina", -1, 0, 0, 27059, ""},
    {"Form25", "OK", -1, 0, 0, 20052, ""},
    {"Form25", "schermo", -1, 0, 0, 27060, ""},
    {"Form25", "csv", -1, 0, 0, 27061, ""},
    {"Form25", "annulla", -1, 0, 0, 27011, ""},
    // Alarm
    {"Form17", "tra", -1, 0, 0, 27062, ""},
    {"Form17", "alle", -1, 0, 0, 27063, ""},
    {"Form17", "ricorre", -1, 0, 0, 27064, ""},
    {"Form17", "cancella", -1, 0, 0, 27065, ""},
    {"Form17", "chiudi", -1, 0, 0, 27066, ""},
    // Matrices (copy and paste of the whole matrix: Ctrl+Shift+C and V)
    {"Form5", "m_entra", -1, 0, 0, 27005, ""},
    {"Form5", "mx_y", -1, 0, 0, 27006, ""},
    {"Form5", "m_giu", -1, 0, 0, 20020, ""},
    {"Form5", "m_ult", -1, 0, 0, 27008, ""},
    {"Form5", "cancel_m", -1, 0, 0, 27009, ""},
    {"Form5", "som", -1, 0, 0, 20095, ""},
    {"Form5", "dif", -1, 0, 0, 20096, ""},
    {"Form5", "mol", -1, 0, 0, 20094, ""},
    {"Form5", "div", -1, 0, 0, 20093, ""},
    {"Form5", "prod", -1, 0, 0, 27017, ""},
    {"Form5", "sto_x", -1, 0, 0, 27014, ""},
    {"Form5", "determinante", -1, 0, 0, 27015, ""},
    {"Form5", "inverso", -1, 0, 0, 27016, ""},
    {"Form5", "esci", -1, 0, 0, 27001, ""},
    // Linear systems
    {"Form6", "determinante", -1, 0, 0, 27068, ""},
    {"Form6", "cancel_m", -1, 0, 0, 27009, ""},
    {"Form6", "sto_x", -1, 0, 0, 27069, ""},
    {"Form6", "esci", -1, 0, 0, 27001, ""},
    // Vectors and the quaternion face
    {"Form36", "Option1", -1, 0, 0, 27020, ""},
    {"Form36", "Option2", -1, 0, 0, 27021, ""},
    {"Form36", "grad_v", -1, 0, 0, 27022, ""},
    {"Form36", "radian_v", -1, 0, 0, 27023, ""},
    {"Form36", "Check1", -1, 0, 0, 27024, ""},
    {"Form36", "quater", -1, 0, 0, 27025, ""},
    {"Form36", "entra", -1, 0, 0, 27005, ""},
    {"Form36", "su", -1, 0, 0, 27013, ""},
    {"Form36", "giu", -1, 0, 0, 20020, ""},
    {"Form36", "x_y_z", -1, 0, 0, 27006, ""},
    {"Form36", "ultimo", -1, 0, 0, 27008, ""},
    {"Form36", "piu", -1, 0, 0, 20095, ""},
    {"Form36", "meno", -1, 0, 0, 20096, ""},
    {"Form36", "scalare", -1, 0, 0, 27018, ""},
    {"Form36", "esterno", -1, 0, 0, 27019, ""},
    {"Form36", "cancell", -1, 0, 0, 27009, ""},
    {"Form36", "esci", -1, 0, 0, 27001, ""},
    {"Form36", "q_entra", -1, 0, 0, 27005, ""},
    {"Form36", "q_su", -1, 0, 0, 27013, ""},
    {"Form36", "q_giu", -1, 0, 0, 20020, ""},
    {"Form36", "q_xy", -1, 0, 0, 27006, ""},
    {"Form36", "q_ult", -1, 0, 0, 27008, ""},
    {"Form36", "q_canc", -1, 0, 0, 27009, ""},
    {"Form36", "q_add", -1, 0, 0, 20095, ""},
    {"Form36", "q_sot", -1, 0, 0, 20096, ""},
    {"Form36", "q_mol", -1, 0, 0, 20094, ""},
    {"Form36", "q_div", -1, 0, 0, 20093, ""},
    {"Form36", "q_inv", -1, 0, 0, 27027, ""},
    {"Form36", "q_scal", -1, 0, 0, 27018, ""},
    {"Form36", "vettor", -1, 0, 0, 27026, ""},
    {"Form36", "q_esci", -1, 0, 0, 27001, ""},
    // Measures: every character typed is a key of the keypad
    {"Form28", "Option3", -2, 0, 13, 27070, ""},
    {"Form28", "Check1", -1, 0, 0, 27071, ""},
    {"Form28", "Command1", -2, 0, 9, 20001, "#"},
    {"Form28", "Command1", 10, 0, 0, 20002, "., ,"},
    {"Form28", "Command1", -2, 11, 16, 27072, "@"},
    {"Form28", "CancUno", -1, 0, 0, 20025, "{back}"},
    {"Form28", "clx", -1, 0, 0, 27009, "{del}"},
    {"Form28", "deci", -1, 0, 0, 20037, ""},
    {"Form28", "chs", -1, 0, 0, 20026, "s"},
    {"Form28", "x_y", -1, 0, 0, 27073, "x"},
    {"Form28", "ric", -1, 0, 0, 27074, "r"},
    {"Form28", "Sto", -1, 0, 0, 27075, "m"},
    {"Form28", "incolla", -1, 0, 0, 27004, "p, i"},
    {"Form28", "regx", -1, 0, 0, 27076, "x"},
    {"Form28", "regy", -1, 0, 0, 27076, "y"},
    {"Form28", "regz", -1, 0, 0, 27076, "z"},
    {"Form28", "regt", -1, 0, 0, 27076, "t"},
    {"Form28", "regr", -1, 0, 0, 27076, "r"},
    {"Form28", "regs", -1, 0, 0, 27076, "s"},
    {"Form28", "regu", -1, 0, 0, 27076, "u"},
    {"Form28", "regv", -1, 0, 0, 27076, ""},
    {"Form28", "copia", -1, 0, 0, 27003, "c"},
    {"Form28", "calcola", -1, 0, 0, 27077, ""},
    {"Form28", "esci", -1, 0, 0, 27001, ""},
    // Rate tables
    {"Form9", "Command1", -1, 0, 0, 27078, ""},
    {"Form9", "Command2", -1, 0, 0, 27079, ""},
    {"Form9", "Command3", -1, 0, 0, 27080, ""},
    {"Form9", "Command5", -1, 0, 0, 27081, ""},
    {"Form9", "Command4", -1, 0, 0, 27082, ""},
    {"Form10", "Command1", -1, 0, 0, 27078, ""},
    {"Form10", "Command2", -1, 0, 0, 27079, ""},
    {"Form10", "Command5", -1, 0, 0, 27081, ""},
    {"Form10", "Command4", -1, 0, 0, 27082, ""},
    // Complex numbers
    {"Form31", "copia1", -1, 0, 0, 27003, ""},
    {"Form31", "copia2", -1, 0, 0, 27003, ""},
    {"Form31", "copia3", -1, 0, 0, 27003, ""},
    {"Form31", "copia4", -1, 0, 0, 27003, ""},
    {"Form31", "incolla1", -1, 0, 0, 27004, ""},
    {"Form31", "incolla2", -1, 0, 0, 27004, ""},
    {"Form31", "incolla3", -1, 0, 0, 27004, ""},
    {"Form31", "incolla4", -1, 0, 0, 27004, ""},
    {"Form31", "somma", -1, 0, 0, 20095, ""},
    {"Form31", "differenza", -1, 0, 0, 20096, ""},
    {"Form31", "moltiplicazione", -1, 0, 0, 20094, ""},
    {"Form31", "divisione", -1, 0, 0, 20093, ""},
    {"Form31", "inverso", -1, 0, 0, 20012, ""},
    {"Form31", "quadrato", -1, 0, 0, 27030, ""},
    {"Form31", "radice", -1, 0, 0, 20086, ""},
    {"Form31", "potenza", -1, 0, 0, 20084, ""},
    {"Form31", "epot", -1, 0, 0, 20085, ""},
    {"Form31", "logNat", -1, 0, 0, 20087, ""},
    {"Form31", "log10", -1, 0, 0, 20088, ""},
    {"Form31", "x_y", -1, 0, 0, 27006, ""},
    {"Form31", "giu", -1, 0, 0, 20020, ""},
    {"Form31", "ultimo", -1, 0, 0, 27008, ""},
    {"Form31", "entra", -1, 0, 0, 27005, ""},
    {"Form31", "display", -1, 0, 0, 27031, ""},
    {"Form31", "mem", -1, 0, 0, 27032, ""},
    {"Form31", "ric", -1, 0, 0, 27033, ""},
    {"Form31", "altro", -1, 0, 0, 27034, ""},
    {"Form31", "mem_a", -1, 0, 0, 27035, ""},
    {"Form31", "mem_b", -1, 0, 0, 27035, ""},
    {"Form31", "mem_c", -1, 0, 0, 27035, ""},
    {"Form31", "mem_d", -1, 0, 0, 27035, ""},
    {"Form31", "esci", -1, 0, 0, 27001, ""},
    {"Form31", "piccolo", -1, 0, 0, 20057, ""},
    {"Form31", "Option1", -1, 0, 0, 27020, ""},
    {"Form31", "Option2", -1, 0, 0, 27021, ""},
    {"Form31", "Check1", -1, 0, 0, 27024, ""},
    // Equations
    {"Form30", "incolla_a", -1, 0, 0, 27040, ""},
    {"Form30", "incolla_b", -1, 0, 0, 27040, ""},
    {"Form30", "incolla_c", -1, 0, 0, 27040, ""},
    {"Form30", "incolla_d", -1, 0, 0, 27040, ""},
    {"Form30", "incolla_e", -1, 0, 0, 27040, ""},
    {"Form30", "calcola", -1, 0, 0, 27041, ""},
    {"Form30", "Command1", -1, 0, 0, 27042, ""},
    {"Form30", "copia_tutte", -1, 0, 0, 27043, ""},
    {"Form30", "sup", -1, 0, 0, 27044, ""},
    {"Form30", "esci", -1, 0, 0, 27001, ""},
    {"Form30", "copia1a", -1, 0, 0, 27045, ""},
    {"Form30", "copia2a", -1, 0, 0, 27045, ""},
    {"Form30", "copia3a", -1, 0, 0, 27045, ""},
    {"Form30", "copia4a", -1, 0, 0, 27045, ""},
    {"Form30", "copia1b", -1, 0, 0, 27046, ""},
    {"Form30", "copia2b", -1, 0, 0, 27046, ""},
    {"Form30", "copia3b", -1, 0, 0, 27046, ""},
    {"Form30", "copia4b", -1, 0, 0, 27046, ""},
    {"Form30", "mem1", -1, 0, 0, 27047, ""},
    {"Form30", "mem2", -1, 0, 0, 27047, ""},
    {"Form30", "mem3", -1, 0, 0, 27047, ""},
    {"Form30", "mem4", -1, 0, 0, 27047, ""},
    {"Form30", "mem_a", -1, 0, 0, 27035, ""},
    {"Form30", "mem_b", -1, 0, 0, 27035, ""},
    {"Form30", "mem_c", -1, 0, 0, 27035, ""},
    {"Form30", "mem_d", -1, 0, 0, 27035, ""},
    {"Form30", "run", -1, 0, 0, 27041, ""},
    {"Form30", "canc_m", -1, 0, 0, 27042, ""},
    {"Form30", "break", -1, 0, 0, 20124, ""},
    {"Form30", "esci1", -1, 0, 0, 27001, ""},
    {"Form30", "copia_tutte_m", -1, 0, 0, 27043, ""},
};

// Assigns the tooltip rather than adding to it, so running again after a change of language
// replaces the earlier tip.
void setTip(Program& program, Control& key, int textId, const char* keys) {
    // Starting from the table's pattern on every call keeps {enter} and {esc} from piling up over
    // repeated calls.
    std::string pattern = keys;
    // Default before cancel, each joined with ", " unless the pattern is still empty: keys "" on a
    // default key give "{enter}", keys "{del}" on a cancel key give "{del}, {esc}", and a key that
    // is both gives "{enter}, {esc}".
    for (auto [on, name] : {std::pair{key.isDefault, "{enter}"}, std::pair{key.isCancel, "{esc}"}})
        if (on) pattern += pattern.empty() ? name : std::string(", ") + name;
    // keyTip receives the control itself along with the text id and the finished pattern.
    key.toolTip = keyTip(program, textId, pattern, key);
}

}  // namespace

// One linear pass over the whole table per call, whatever the form; windows with no entries simply
// get no tips.
void applyWindowTips(Program& program, Form& form) {
    // Several entries usually match the same window, so the loop never stops at the first match.
    for (const Tip& t : tips) {
        if (form.name() != t.form) continue;
        // A range entry looks each index up separately, so a gap in the control array just loses
        // that element's tip.
        if (t.index == -2) {
            // Both ends included: Form28's Option3 entry, 0..13, reaches fourteen buttons.
            for (int i = t.first; i <= t.last; ++i)
                if (Control* c = form.find(t.name, i)) setTip(program, *c, t.textId, t.keys);
        } else if (Control* c = form.find(t.name, t.index)) {
            // With index -1, find is asked for a control added with index -1, as the vector window
            // does for all its single controls.
            setTip(program, *c, t.textId, t.keys);
        }
    }
    // Command1(i) gets complexFunctionTexts[i] with no extra pattern, so the array must follow the
    // control indices; reordering it moves texts between keys. The table's Form31 entries name no
    // Command1, so nothing set earlier is overwritten here.
    if (form.name() == "Form31")
        for (int i = 0; i < 24; ++i)
            if (Control* c = form.find("Command1", i)) setTip(program, *c, complexFunctionTexts[i], "");
}

}  // namespace nubo
