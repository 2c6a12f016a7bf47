// The algebraic keypad of the main window: formulas typed into the display box,
// eight boxes, eleven pages, and "=" through the formula evaluator.
#include <algorithm>

#include "core/numfmt.h"
#include "formula/evaluator.h"
#include "formula/formula_bridge.h"
#include "formula/functions.h"
#include "formula/graph_window.h"
#include "formula/integration_dialog.h"
#include "formula/value_text.h"
#include "rpn/main_window.h"
#include "rpn/memories_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
// Captions of the eight "registro" keys when constants naming is off; index k also selects the
// k-th of X, Y, Z, T, R, S, U, V in boxKey.
const char* const registerNames[8] = {"w", "A", "B", "C", "D", "F", "G", "H"};
const char* const constantNames[8] = {"x", "y", "z", "t", "r", "s", "u", "v"};
// RPN labels hidden while the algebraic keypad is shown, and given back after.
const char* const rpnLabels[] = {"esponente", "nom_giorno", "mantissa", "fin_data", "movimento", "fin_n",
                                 "visualizzatore"};
// Box k sits at boxTop + boxPitch·k, so box 3 is at 2140 + 1020 = 3160; toggleEnlargedBox uses
// these values to restore the layout.
constexpr int boxTop = 2140, boxPitch = 340, boxHeight = 285;
}  // namespace

MainWindow::~MainWindow() = default;

// The bridge is created first because the evaluator is built on a reference to it.
void MainWindow::createFormulaEvaluator() {
    formulaBridge_ = std::make_unique<FormulaBridge>(*this);
    formula_ = std::make_unique<FormulaEvaluator>(*formulaBridge_);
    formula_->angleFactor = angleFactorFor(state.radiansMode != 0);
}

// Several keys only arm pendingKey_; the next digit or box key completes the action: 1 memory
// store, 2–5 memory arithmetic, 6 recall, 7 decimals, 8 Rcl, 9 Sto.
void MainWindow::wireAlgebraicKeypad() {
    on(EventType::Click, "apri_f", [this](Event&) { enterAlgebraic(); });
    on(EventType::Click, "normale", [this](Event&) { leaveAlgebraic(); });
    on(EventType::Click, "command3", [this](Event& e) { algebraicDigit(e.index); });
    on(EventType::Click, "operatore", [this](Event& e) { algebraicOperator(e.index); });
    on(EventType::Click, "funzione", [this](Event& e) {
        algebraicKeySound();
        // While a prefix key waits, a function key inserts nothing and the prefix stays armed.
        if (pendingKey_ != 0) return;
        insertAtCursor(control("funzione", e.index).caption);
    });
    on(EventType::Click, "ap_cu", [this](Event&) {
        algebraicKeySound();
        insertAtCursor("(");
    });
    on(EventType::Click, "ch_cu", [this](Event&) {
        algebraicKeySound();
        insertAtCursor(")");
    });
    on(EventType::Click, "pigreco", [this](Event&) {
        algebraicKeySound();
        insertAtCursor("pi");
    });
    on(EventType::Click, "ugual", [this](Event&) { equalsKey(); });
    on(EventType::Click, "cancella_uno_f", [this](Event&) { deleteLastInsertion(); });
    on(EventType::Click, "cancella", [this](Event&) { clearPage(); });
    on(EventType::Click, "Can_tutto", [this](Event&) { clearAllPages(); });
    on(EventType::Click, "fun_g", [this](Event&) { switchPage(-1); });
    on(EventType::Click, "fun_s", [this](Event&) { switchPage(1); });
    on(EventType::Click, "registro", [this](Event& e) { boxKey(e.index); });
    const std::pair<const char*, int> pendingKeys[] = {
        {"memoria", 1}, {"richiama", 6}, {"dec_f", 7}, {"rcl_f", 8}, {"sto_f", 9}};
    for (auto [name, pending] : pendingKeys)
        on(EventType::Click, name, [this, pending = pending](Event&) {
            algebraicKeySound();
            pendingKey_ = pending;
            // A memory store or a recall clears the entry-overflow flag; a recall also refreshes
            // the registers window so its values can be seen.
            if (pending == 1 || pending == 6) state.entryOverflowed = 0;
            if (pending == 6) refreshRegistersWindow();
        });
    on(EventType::Click, "reg_cos", [this](Event&) {
        algebraicKeySound();
        setConstantsNaming(!formula_->constantsNaming);
    });
    on(EventType::Click, "rad_f", [this](Event&) {
        algebraicKeySound();
        setRadiansMode(state.radiansMode == 0);
    });
    on(EventType::Click, "ingrand", [this](Event&) {
        algebraicKeySound();
        toggleEnlargedBox();
    });
    on(EventType::Click, "registri_f", [this](Event&) { registersKey(); });
    on(EventType::Click, "memorie_f", [this](Event&) { memoriesKey(); });
    on(EventType::Click, "chiudi", [this](Event&) {
        program_.playKeySound();
        program_.shutDown();
    });
    on(EventType::Click, "integrale", [this](Event&) { program_.integrationDialog().openForIntegration(); });
    on(EventType::Click, "derivata", [this](Event&) { program_.integrationDialog().openForDerivative(); });
    on(EventType::Click, "grafico", [this](Event&) { program_.graphWindow().open(); });
    on(EventType::Click, "ferma", [this](Event&) {
        formula_->stop();
        showProgress(false);
    });
    // A page switch sets the text itself, so it keeps the page's checked formula; any other change
    // clears it. The box results are invalidated in both cases.
    on(EventType::Change, "display", [this](Event&) {
        if (refuseUnstorable(control("display"))) return;
        // Any change but a page switch means the formula must be checked again.
        if (!pageSwitching_) formula_->pages[static_cast<std::size_t>(formula_->currentPage)].formulaChecked = false;
        formula_->boxEvaluated.fill(false);
    });
    on(EventType::LostFocus, "display", [this](Event&) {
        formula_->pages[static_cast<std::size_t>(formula_->currentPage)].formula = control("display").caption;
    });
    // Selects the whole text on entry and resets the edit flag, so only edits made after the focus
    // arrives count as changes.
    on(EventType::GotFocus, "val_x", [this](Event& e) {
        Control& box = control("val_x", e.index);
        box.selStart = 0;
        box.selLength = static_cast<int>(box.caption.size());
        boxChanged_[static_cast<std::size_t>(e.index)] = false;
    });
    on(EventType::Change, "val_x", [this](Event& e) {
        if (refuseUnstorable(control("val_x", e.index))) return;
        std::size_t k = static_cast<std::size_t>(e.index);
        formula_->boxEvaluated[k] = false;
        boxChanged_[k] = true;
    });
    // The box's check and its work copy are reset only when the box was edited, while its text is
    // always saved to the page. The index is recorded for toggleEnlargedBox.
    on(EventType::LostFocus, "val_x", [this](Event& e) {
        std::size_t k = static_cast<std::size_t>(e.index);
        FormulaPage& page = formula_->pages[static_cast<std::size_t>(formula_->currentPage)];
        const std::string& text = control("val_x", e.index).caption;
        if (boxChanged_[k]) {
            page.boxChecked[k] = false;
            formula_->boxWork[k] = text;
            boxChanged_[k] = false;
        }
        page.boxText[k] = text;
        currentBox_ = e.index;
    });
}

// Returns true when it has replaced the text. The cursor goes one place back, clamped to the new
// text: for "12#" with selStart 3, the text becomes "12" with the cursor at 2.
bool MainWindow::refuseUnstorable(Control& box) {
    // "#", "|" and "@" separate the texts of the page files: typed or pasted,
    // they are taken out again with a beep.
    if (box.caption.find_first_of("#|@") == std::string::npos) return false;
    program_.platform().beep();
    std::string clean;
    for (char c : box.caption)
        if (c != '#' && c != '|' && c != '@') clean += c;
    int cursor = std::min<int>(std::max(box.selStart - 1, 0), static_cast<int>(clean.size()));
    setText(box, clean);
    box.selStart = cursor;
    box.selLength = 0;
    return true;
}

void MainWindow::algebraicKeySound() {
    program_.playKeySound();
    setFocus("display");
}

// Replaces the selection, clamped to the text, with `text`; for "sin(" with the cursor at 4,
// inserting "x" gives "sin(x" with the cursor at 5. The inserted length is recorded for
// deleteLastInsertion.
void MainWindow::insertAtCursor(const std::string& text) {
    Control& box = control("display");
    std::string content = box.caption;
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(box.selStart, 0)), content.size());
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(box.selLength, 0)), content.size() - start);
    content.replace(start, length, text);
    setFocus("display");
    box.selStart = static_cast<int>(start + text.size());
    box.selLength = 0;
    setText(box, content);
    lastInsertLength_ = static_cast<int>(text.size());
}

// Removes lastInsertLength_ characters before the cursor, so one press takes back a whole inserted
// "sin(". It then falls back to removing single characters.
void MainWindow::deleteLastInsertion() {
    algebraicKeySound();
    Control& box = control("display");
    if (box.caption.empty()) return;
    std::string content = box.caption;
    std::size_t cursor = std::min<std::size_t>(static_cast<std::size_t>(std::max(box.selStart, 0)), content.size());
    std::size_t from = cursor;
    for (int n = 0; n < lastInsertLength_ && from > 0; ++n) {
        // One character at a time, a multi-byte one whole.
        --from;
        while (from > 0 && (static_cast<unsigned char>(content[from]) & 0xC0) == 0x80) --from;
    }
    content.erase(from, cursor - from);
    box.selStart = static_cast<int>(from);
    box.selLength = 0;
    setText(box, content);
    lastInsertLength_ = 1;
}

void MainWindow::algebraicDigit(int index) {
    program_.playDigitSound();
    setFocus("display");
    const std::string caption = control("command3", index).caption;
    // A key index above 9 uses memory 0, and also 0 decimals in case 7.
    const std::size_t d = static_cast<std::size_t>(index <= 9 ? index : 0);
    CalcState& s = state;
    double& memory = s.memories[d];
    const int pending = pendingKey_;
    switch (pending) {
    case 0: insertAtCursor(caption); return;
    case 1: memory = s.X; break;
    case 2:
        // Dividing a memory by X = 0 reports error 1, leaves the memory unchanged and drops the
        // prefix.
        if (s.X == 0) {
            pendingKey_ = 0;
            s.errorCode = 1;
            showError();
            return;
        }
        memory /= s.X;
        break;
    case 3: memory *= s.X; break;
    case 4: memory += s.X; break;
    case 5: memory -= s.X; break;
    case 6:
        pendingKey_ = 0;
        insertAtCursor(valueText(memory));
        return;
    case 7:
        s.decimals = static_cast<int16_t>(d);
        control("risultat").caption = formatForDisplay(s.X);
        refreshRegistersWindow();
        refreshMemoriesWindow();
        pendingKey_ = 0;
        return;
    case 8:
        insertAtCursor("Rcl" + caption);
        // Set to 4 so that one delete removes "Rcl" and the character after it together.
        lastInsertLength_ = 4;
        pendingKey_ = 0;
        return;
    // Sto stays armed until a box key is pressed.
    default:  // "Sto" waits for a box key
        return;
    }
    // Reached only by the memory store and the memory arithmetic cases.
    refreshMemoriesWindow();
    pendingKey_ = 0;
}

void MainWindow::algebraicOperator(int index) {
    algebraicKeySound();
    // Only directly after "memoria" does an operator choose memory arithmetic; after any other
    // prefix, the prefix is dropped and the operator is typed.
    if (pendingKey_ == 1) {
        pendingKey_ = 2 + index;  // "/" 2, "*" 3, "+" 4, "-" 5
        return;
    }
    pendingKey_ = 0;
    insertAtCursor(control("operatore", index).caption);
}

void MainWindow::boxKey(int k) {
    algebraicKeySound();
    const std::size_t slot = static_cast<std::size_t>(k);
    const bool constants = formula_->constantsNaming;
    // In constants mode, box k stands for the k-th stack register.
    double* stack[8] = {&state.X, &state.Y, &state.Z, &state.T, &state.R, &state.S, &state.U, &state.V};
    Control& box = control("val_x", k);
    FormulaPage& page = formula_->pages[static_cast<std::size_t>(formula_->currentPage)];
    switch (pendingKey_) {
    case 0: insertAtCursor(control("registro", k).caption); break;
    case 1:
        // The store reads the result display as text, not X itself; without constants naming, X's
        // text goes into the box instead.
        if (constants) *stack[slot] = textToNumber(control("risultat").caption);
        else setText(box, valueText(state.X));
        break;
    // Recall shows the stack value or the page's stored text without its outer spaces. It then
    // syncs the page and the work copy and marks the box unchecked.
    case 6:
        if (constants) {
            setText(box, valueText(*stack[slot]));
        } else {
            std::string stored = page.storedText[slot];
            auto first = stored.find_first_not_of(' ');
            auto last = stored.find_last_not_of(' ');
            setText(box, first == std::string::npos ? std::string() : stored.substr(first, last - first + 1));
        }
        page.boxText[slot] = box.caption;
        formula_->boxWork[slot] = box.caption;
        page.boxChecked[slot] = false;
        break;
    case 8:
        insertAtCursor("Rcl" + control("registro", k).caption);
        lastInsertLength_ = 4;
        break;
    case 9:
        // Sto parses the box into the stack register, or else keeps the box text as the page's
        // stored text, to be checked again.
        if (constants) {
            *stack[slot] = textToNumber(box.caption);
            refreshRegistersWindow();
        } else {
            page.storedChecked[slot] = false;
            page.storedText[slot] = box.caption;
        }
        break;
    default: break;
    }
    // Any box key ends the prefix, including 2–5 and 7, which do nothing here.
    pendingKey_ = 0;
}

// The result is cleared and the abort flag is reset before evaluating, so leftovers from an
// earlier press cannot show. After a stop or an error, the flags are reset for the next press and
// no result is written. Only success shows X and saves the formula to its page.
void MainWindow::equalsKey() {
    algebraicKeySound();
    Control& result = control("risultat");
    result.caption.clear();
    formula_->evaluationAborted = false;
    formula_->evaluateFormula(control("display").caption);
    formula_->progressDelay = 5;
    showProgress(false);
    formula_->phaseBarActive = false;
    setFocus("display");
    if (formula_->stopRequested) {
        result.caption = program_.text(28017);
        formula_->stopRequested = false;
        return;
    }
    if (formula_->errorSeen || formula_->evaluationAborted) {
        formula_->errorSeen = false;
        formula_->evaluationAborted = false;
        return;
    }
    result.caption = formatForDisplay(state.X);
    formula_->pages[static_cast<std::size_t>(formula_->currentPage)].formula = control("display").caption;
}

// Clears the current page and the shared box state only; the other pages keep their contents.
void MainWindow::clearPage() {
    algebraicKeySound();
    FormulaPage& page = formula_->pages[static_cast<std::size_t>(formula_->currentPage)];
    setText(control("display"), "");
    page.formula.clear();
    page.formulaChecked = false;
    for (std::size_t k = 0; k < 8; ++k) {
        setText(control("val_x", static_cast<int>(k)), "");
        page.storedText[k].clear();
        page.boxText[k].clear();
        page.boxChecked[k] = false;
        page.storedChecked[k] = false;
        formula_->boxEvaluated[k] = false;
        formula_->boxWork[k].clear();
    }
}

// Resets every page to empty and returns to page 0.
void MainWindow::clearAllPages() {
    algebraicKeySound();
    for (FormulaPage& page : formula_->pages) page = FormulaPage{};
    for (std::size_t k = 0; k < 8; ++k) {
        setText(control("val_x", static_cast<int>(k)), "");
        formula_->boxEvaluated[k] = false;
        formula_->boxWork[k].clear();
    }
    setText(control("display"), "");
    formula_->currentPage = 0;
    control("livel").caption = "0";
}

void MainWindow::switchPage(int step) {
    program_.playKeySound();
    // Keeps the display's Change handler from clearing the checked flag of the formula being
    // loaded.
    pageSwitching_ = true;
    program_.platform().setMousePointer(MousePointer::Hourglass);
    FormulaEvaluator& ev = *formula_;
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formula = control("display").caption;
    // Pages wrap around: from 0 with step -1, (0 - 1 + 11) % 11 = 10; from 10 with step +1 it
    // gives 0.
    ev.currentPage = (ev.currentPage + step + 11) % 11;
    control("livel").caption = std::to_string(ev.currentPage);
    const FormulaPage& page = ev.pages[static_cast<std::size_t>(ev.currentPage)];
    setText(control("display"), page.formula);
    for (std::size_t k = 0; k < 8; ++k) setText(control("val_x", static_cast<int>(k)), page.boxText[k]);
    pageSwitching_ = false;
    setFocus("display");
    // The work copies are taken from the boxes after the new page is loaded, and none of them
    // counts as evaluated.
    for (std::size_t k = 0; k < 8; ++k) {
        ev.boxWork[k] = control("val_x", static_cast<int>(k)).caption;
        ev.boxEvaluated[k] = false;
    }
    program_.platform().setMousePointer(MousePointer::Default);
}

void MainWindow::setConstantsNaming(bool constants) {
    formula_->constantsNaming = constants;
    for (int k = 0; k < 8; ++k) control("registro", k).caption = constants ? constantNames[k] : registerNames[k];
    control("reg_cos").caption = program_.text(constants ? 29 : 28);
}

void MainWindow::setRadiansMode(bool radians) {
    state.radiansMode = radians ? 1 : 0;
    formula_->setAngleUnit(radians);  // every box and stored text is checked again
    applyAngleUnit();
}

void MainWindow::applyAngleUnit() {
    // The caption names the unit the next press switches to.
    formula_->angleFactor = angleFactorFor(state.radiansMode != 0);
    control("rad_f").caption = state.radiansMode ? "°" : "rad";
}

// Needs a box that has had the focus. Enlarged, that box moves to the top with height 2700 and the
// other boxes are hidden; toggling again restores the pitch layout and shows all boxes.
void MainWindow::toggleEnlargedBox() {
    if (currentBox_ < 0) return;
    enlargedBox_ = !enlargedBox_;
    for (int k = 0; k < 8; ++k) {
        Control& box = control("val_x", k);
        if (!enlargedBox_) {
            box.top = boxTop + boxPitch * k;
            box.height = boxHeight;
            box.visible = true;
        } else if (k == currentBox_) {
            box.top = boxTop;
            box.height = 2700;
        } else {
            box.visible = false;
        }
    }
}

void MainWindow::setKeypadEnabled(bool on) {
    control("display").enabled = on;
    control("Frame2").enabled = on;
}

// Each time they are shown, the bars start again at width 15; the keypad is disabled while the
// progress controls are visible.
void MainWindow::showProgress(bool visible) {
    for (const char* name : {"portabarra", "portabarra1", "ferma"}) control(name).visible = visible;
    if (visible) {
        control("barra").width = 15;
        control("barra1").width = 15;
    }
    setKeypadEnabled(!visible);
}

void MainWindow::enterAlgebraic() {
    program_.playKeySound();
    state.algebraicMode = 1;
    program_.settings.algebraicActive = -1;
    // Writes the mode's settings record at once, so the chosen keypad is kept in the settings.
    program_.writeSettings({AlgebraicActiveRecord});
    showAlgebraicKeypad(true);
}

void MainWindow::leaveAlgebraic() {
    program_.playKeySound();
    showAlgebraicKeypad(false);
    state.algebraicMode = 0;
    program_.settings.algebraicActive = 0;
    program_.writeSettings({AlgebraicActiveRecord});
    // X may have changed on the algebraic keypad: the RPN display shows it as it is now.
    resetExponentView();
    showX();
}

// The default button moves between "entra" and "ugual", so Enter presses the key of the keypad
// being shown. The RPN labels' visibility is remembered on entry and given back on exit; a label
// never remembered comes back visible only if it is "visualizzatore".
void MainWindow::showAlgebraicKeypad(bool on) {
    menu("sinistra").enabled = !on;
    control("ingrandisci").visible = on;
    if (on) {
        control("Frame1").visible = false;
        for (const char* name : rpnLabels) {
            rememberedLabels_[name] = control(name).visible;
            control(name).visible = false;
        }
        control("entra").isDefault = false;
        control("ugual").isDefault = true;
        control("display").visible = true;
        control("risultat").visible = true;
        control("livel").caption = std::to_string(formula_->currentPage);
        applyAngleUnit();
        control("Frame2").visible = true;
        setFocus("display");
    } else {
        control("Frame1").visible = true;
        control("ugual").isDefault = false;
        control("entra").isDefault = true;
        focusEnter();
        control("Frame2").visible = false;
        control("display").visible = false;
        control("risultat").visible = false;
        for (const char* name : rpnLabels) {
            auto it = rememberedLabels_.find(name);
            control(name).visible = it == rememberedLabels_.end() ? std::string(name) == "visualizzatore" : it->second;
        }
    }
}

// While a graph or an integration is computing, only the first error is reported; later errors are
// cleared silently. errorSeen tells equalsKey that the evaluation failed.
void MainWindow::showFormulaError() {
    CalcState& s = state;
    IntegrationDialog& dialog = program_.integrationDialog();
    // A graph or an integration reports its first failing point only.
    GraphWindow& graph = program_.graphWindow();
    if (graph.computing()) graph.pointFailed();
    if (formula_->errorSeen && (dialog.computing() || graph.computing())) {
        s.runtimeErrorNumber = 0;
        s.errorCode = 0;
        return;
    }
    program_.playErrorSound();
    formula_->errorSeen = true;
    // The integration or derivative ends without a result and its dialog closes.
    if (dialog.loaded()) dialog.computationFailed();
    showProgress(false);
    // A run-time error is shown as its number and its text, then cleared; any other failure shows
    // the general message.
    if (s.runtimeErrorNumber != 0) {
        control("risultat").caption = numberToText(s.runtimeErrorNumber) + ": " + runtimeErrorText(s.runtimeErrorNumber);
        s.runtimeErrorNumber = 0;
    } else {
        control("risultat").caption = program_.text(4000);
    }
    control("display").enabled = true;
    control("Frame2").enabled = true;
    setFocus("display");
}

}  // namespace nubo
