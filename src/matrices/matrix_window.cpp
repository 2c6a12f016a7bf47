/*
 * Runs the 3x3 matrix RPN window. build lays out Y's read-only rows above X's nine number boxes
 * and the keypad, and wire connects the keys, menus and load/unload events. X (entryMatrix) is
 * edited through NumberFields, which writes typed numbers straight into its elements. Y
 * (stackMatrix) is only displayed, through showY. Arithmetic keys pass their finished result to
 * operation, which updates last x, X and Y together and redraws both.
 */
#include "matrices/matrix_window.h"

#include <cmath>

#include "core/runtime_errors.h"
#include "files/tool_records.h"
#include "matrices/window_records.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr Colour white = 0x00FFFFFF;
// Left edges of the three columns, shared by the Y rows, the X boxes and the a/b/c headings so
// they line up. Each column is cellWidth wide plus a 60-twip gap (120 + 1380 + 60 = 1560).
constexpr int columnLeft[3] = {120, 1560, 3000};
constexpr int cellWidth = 1380, boxHeight = 315, rowPitch = 360;
constexpr int frameWidth = 4455, keyHeight = 315;
// Control-array names per column. For the X boxes the array index is the row; for the Y labels it
// is the element number counted from the bottom line.
const char* const columnBoxes[3] = {"vettx", "vetty", "vettz"};
const char* const columnRows[3] = {"stacvx", "stacvy", "stacvz"};
constexpr int singularText = 28016;  // "Determinante nullo"
const char* const stateFileName = "nubo.mcd";
}  // namespace

MatrixWindow::MatrixWindow(Program& program) : Form("Form5"), program_(program), fields_(*this, program) {
    caption = "Matrici";
    minButton = true;
    showInTaskbar = false;
    buildWhenFirstLoaded([this] {
        build();
        wire();
    });
}

void MatrixWindow::build() {
    menuBar = {MenuItem{"ingombro", "&ingombro", false, false, "", true, true, {}}, NumberFields::clipboardMenu()};
    // The frame's width plus its 120 twips of left offset and gap, plus both window borders.
    width = frameWidth + 120 + 2 * borderTwips;
    height = fullHeight;

    add(ControlKind::Frame, "Frame1", -1, 60, 0, frameWidth, 1380, "Y");
    // Y row labels: element e sits at top 240 + (2 - e) * 360, so e = 2 is at 240 and e = 0 at
    // 960.
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < 3; ++e) {
            // Element 2 is the top line: Y's row 0.
            Control& row = add(ControlKind::Label, columnRows[c], e, columnLeft[c], 240 + (2 - e) * rowPitch, cellWidth,
                               boxHeight, "", "Frame1");
            row.border = true;
            row.alignment = Alignment::Right;
            row.backColour = white;
            row.foreColour = 0;
        }

    add(ControlKind::Frame, "Frame2", -1, 60, keypadTop, frameWidth, 3060, "X");
    const char* const headings[3] = {"a", "b", "c"};
    for (int c = 0; c < 3; ++c) {
        Control& label = add(ControlKind::Label, "Label" + std::to_string(4 + c), -1, columnLeft[c], 180, cellWidth, 240,
                             headings[c], "Frame2");
        label.alignment = Alignment::Center;
    }
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            // X box of row r sits at top 420 + r * 360, so row 0 is on top at 420 and row 2 at
            // 1140, while the Y labels count their index from the bottom.
            Control& box = add(ControlKind::TextBox, columnBoxes[c], r, columnLeft[c], 420 + r * rowPitch, cellWidth,
                               boxHeight, "", "Frame2");
            box.alignment = Alignment::Right;
            box.backColour = white;
            box.foreColour = 0;
        }
    // Tab order: row by row, as a matrix is read.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            fields_.add(columnBoxes[c], r, &entryMatrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    // Fields were added row by row, so field number f = row * 3 + column; for example vetty(2) is
    // field 7. restoreRecords and currentRecords rely on this numbering.
    fields_.tabInFieldOrder();
    // The determinant display spans all three columns, from 120 to 4380.
    Control& det = add(ControlKind::Label, "visual_m", -1, 120, 1560, 4260, boxHeight, "", "Frame2");
    det.border = true;
    det.alignment = Alignment::Right;
    det.backColour = white;
    det.foreColour = 0;

    addKeys(*this, "Frame2", keyHeight, {
        {"m_entra", 120, 1980, 1380, "ENTRA"}, {"mx_y", 1560, 1980, 660, "x-y"},
        {"m_giu", 2280, 1980, 660, "giu"},     {"m_ult", 3000, 1980, 660, "ult"},
        {"cancel_m", 3720, 1980, 660, "C&anc"}, {"som", 120, 2340, 660, "+"},
        {"dif", 840, 2340, 660, "-"},          {"mol", 1560, 2340, 660, "x"},
        {"div", 2280, 2340, 660, "/"},         {"prod", 3000, 2340, 660, "/\\"},
        {"sto_x", 3720, 2340, 660, "&Sto x"},  {"determinante", 120, 2700, 1380, "&Determinante"},
        {"inverso", 1560, 2700, 1380, "&Inverso"}, {"esci", 3000, 2700, 1380, "&esci"},
    });
    // Enter presses ENTRA and Esc presses esci.
    control("m_entra").isDefault = true;
    control("esci").isCancel = true;
}

void MatrixWindow::wire() {
    on(EventType::Load, "", [this](Event&) {
        // The compact flag written at unload is applied before the boxes are filled.
        applyCompact(program_.placement().readFlag("piccomm", false));
        showX();
        showY();
        control("visual_m").caption = fields_.format(matrixDeterminant);
        // restoreRecords runs last, so what the file holds overrides the values just shown.
        if (program_.saveOnExit()) restoreRecords();
    });
    on(EventType::Activate, "", [this](Event&) {
        captions();
        program_.applyAlwaysOnTop(*this);
    });
    on(EventType::Unload, "", [this](Event&) {
        // A number still being typed is read into X before the position, the flag and the records
        // are saved.
        fields_.completeFocused();
        program_.placement().writePlace(*this);
        program_.placement().writeFlag("piccomm", compact_);
        if (program_.saveOnExit()) saveRecords();
    });
    onMenu("ingombro", [this](Event&) { applyCompact(!compact_); });

    on(EventType::Click, "m_entra", [this](Event&) {
        // ENTRA copies X into Y, losing the old Y since there is one stack level, and keeps X as
        // last x; X stays in the boxes for further editing.
        key();
        matrixLastX = entryMatrix;
        stackMatrix = entryMatrix;
        showX();
        showY();
        setFocus("vettx", 0);
    });
    on(EventType::Click, "mx_y", [this](Event&) {
        key();
        // Last x takes X's value before the exchange.
        matrixLastX = entryMatrix;
        std::swap(entryMatrix, stackMatrix);
        showX();
        showY();
        setFocus("vettx", 0);
    });
    on(EventType::Click, "m_giu", [this](Event&) {
        key();
        matrixLastX = entryMatrix;
        // Drops the stack: X takes Y's value and Y keeps its own, so Y is not redrawn.
        entryMatrix = stackMatrix;
        showX();
        setFocus("vettx", 0);
    });
    on(EventType::Click, "m_ult", [this](Event&) {
        key();
        // Brings last x back into X without changing last x or Y.
        entryMatrix = matrixLastX;
        showX();
        setFocus("vettx", 0);
    });
    on(EventType::Click, "cancel_m", [this](Event&) {
        key();
        // Only the box texts are emptied; entryMatrix keeps its numbers, and an empty box that
        // loses the focus keeps the stored value.
        for (int f = 0; f < fields_.count(); ++f) fields_.clear(f);
        setFocus("vettx", 0);
    });
    on(EventType::Click, "som", [this](Event&) {
        key();
        operation(addMatrices(stackMatrix, entryMatrix));
    });
    on(EventType::Click, "dif", [this](Event&) {
        key();
        operation(subtractMatrices(stackMatrix, entryMatrix));
    });
    on(EventType::Click, "mol", [this](Event&) {
        key();
        // Scalar multiplication: every element of Y times X's top-left element, the other eight X
        // elements ignored. Example: X[0][0] = 2 doubles all of Y.
        operation(scaleMatrix(stackMatrix, entryMatrix[0][0]));
    });
    on(EventType::Click, "div", [this](Event&) {
        key();
        // Division by the scalar X[0][0], tested first so a zero gives the division-by-zero report
        // instead of a matrix of infinities.
        if (entryMatrix[0][0] == 0) return fields_.reportRuntimeError(runtime::divisionByZero);
        Matrix3 result{};
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) result[r][c] = stackMatrix[r][c] / entryMatrix[0][0];
        operation(result);
    });
    on(EventType::Click, "prod", [this](Event&) {
        key();
        operation(multiplyMatrices(stackMatrix, entryMatrix));
    });
    on(EventType::Click, "determinante", [this](Event&) {
        key();
        determinant();
    });
    on(EventType::Click, "inverso", [this](Event&) {
        key();
        inverse();
    });
    on(EventType::Click, "sto_x", [this](Event&) {
        key();
        // Sends the last computed determinant, not one recomputed from the current X.
        program_.mainWindow().handBack(matrixDeterminant);
    });
    on(EventType::Click, "esci", [this](Event&) {
        key();
        unload();
    });

    fields_.wireClipboard(
        [this] {
            std::vector<std::vector<double>> rows;
            // Copy gives the three rows of X, one clipboard line each.
            for (const auto& row : entryMatrix) rows.emplace_back(row.begin(), row.end());
            return rows;
        },
        [] { return std::size_t{9}; },
        [this](const std::vector<double>& values) {
            // Row-major: value i goes to row i / 3, column i % 3, so the sixth number (i = 5)
            // lands in row 1, column 2. showX rewrites all nine boxes, and Y is unchanged.
            for (std::size_t i = 0; i < 9; ++i) entryMatrix[i / 3][i % 3] = values[i];
            showX();
        });
}

void MatrixWindow::open() { openToolWindow(*this, program_); }

void MatrixWindow::key() { program_.playKeySound(); }

void MatrixWindow::captions() {
    const std::pair<const char*, int> texts[] = {{"cancel_m", 10002}, {"esci", 10006},     {"determinante", 10010},
                                                 {"inverso", 10012},  {"m_entra", 10005}, {"m_giu", 10014},
                                                 {"m_ult", 10015}};
    // Captions are set on each Activate, so a language change made elsewhere shows when the window
    // comes back to the front.
    for (auto [name, id] : texts) control(name).caption = program_.text(id);
    menu("ingombro").caption = program_.text(10009);
    caption = program_.text(28012);
    fields_.captionClipboardMenu();
}

void MatrixWindow::showX() { fields_.showAll(); }

void MatrixWindow::showY() {
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            control(columnRows[c], 2 - static_cast<int>(r)).caption = fields_.format(stackMatrix[r][c]);
}

void MatrixWindow::applyCompact(bool compact) {
    compact_ = compact;
    // Compact mode moves the keypad frame up to 20 twips and hides the Y frame.
    control("Frame2").top = compact ? compactKeypadTop : keypadTop;
    control("Frame1").visible = !compact;
    height = compact ? compactHeight : fullHeight;
}

void MatrixWindow::operation(const Matrix3& result) {
    // A result with any non-finite element is refused with the overflow report and leaves X, Y and
    // last x untouched.
    if (!isFinite(result)) return fields_.reportRuntimeError(runtime::overflow);
    matrixLastX = entryMatrix;
    entryMatrix = result;
    // X and Y both take the result, so the next operation works on it as Y.
    stackMatrix = result;
    showX();
    showY();
    setFocus("vettx", 0);
}

bool MatrixWindow::determinant() {
    const double d = determinantOf(entryMatrix);
    // A non-finite determinant leaves the stored value and the display as they were.
    if (!std::isfinite(d)) {
        fields_.reportRuntimeError(runtime::overflow);
        return false;
    }
    matrixDeterminant = d;
    control("visual_m").caption = fields_.format(d);
    return true;
}

void MatrixWindow::inverse() {
    // The Sarrus determinant is checked for overflow first; isSingular then decides whether an
    // inverse is attempted.
    const double d = sarrusDeterminant(entryMatrix);
    if (!std::isfinite(d)) return fields_.reportRuntimeError(runtime::overflow);
    if (isSingular(entryMatrix)) {
        // A singular X sets the stored determinant to 0, beeps and shows the singular text in
        // place of a number; X stays as it was.
        matrixDeterminant = 0;
        program_.platform().beep();
        control("visual_m").caption = program_.text(singularText);
        return;
    }
    const Matrix3 result = inverseOf(entryMatrix);
    if (!isFinite(result)) return fields_.reportRuntimeError(runtime::overflow);
    // The determinant is computed here from the original X, because entryMatrix is replaced only
    // on the next line.
    determinant();
    entryMatrix = result;
    // lastInverse_ is used only for the saved records.
    lastInverse_ = result;
    showX();
    setFocus("vettx", 0);
}

void MatrixWindow::restoreRecords() {
    // What cannot be read keeps the window's own values.
    MatrixRecords r = currentRecords();
    // When reading fails, readWindowRecords has already shown the message and nothing here
    // changes.
    if (!readWindowRecords(program_, stateFileName, r)) return;
    // loading stops the boxes' Change and GotFocus handlers from treating the restored texts as
    // edits.
    fields_.loading = true;
    matrixDeterminant = r.determinant;
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row) {
            const int f = static_cast<int>(row * 3 + c);
            // Records hold X column-major (x[c][row]), while entryMatrix is row-major.
            entryMatrix[row][c] = r.x[c][row];
            fields_.writeText(control(columnBoxes[c], static_cast<int>(row)), r.fieldTexts[c][row]);
            // f is the same field number the tab-order loop produced.
            fields_.setNotEdited(f, r.notEdited[c][row]);
            // Y is kept only as the texts of its rows: it comes back as they show it.
            const std::size_t element = 2 - row;
            control(columnRows[c], static_cast<int>(element)).caption = r.rowTexts[c][element];
            // shownValue turns the row text back into a number; a text that shows none gives 0.
            stackMatrix[row][c] = fields_.shownValue(r.rowTexts[c][element]);
        }
    control("visual_m").caption = r.displayCaption;
    fields_.loading = false;
}

void MatrixWindow::saveRecords() { writeWindowRecords(program_, stateFileName, currentRecords()); }

MatrixRecords MatrixWindow::currentRecords() const {
    MatrixRecords r;
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row) {
            // Same numbering as restoreRecords: field row * 3 + c, records indexed by column
            // first.
            r.notEdited[c][row] = fields_.notEdited(static_cast<int>(row * 3 + c));
            r.x[c][row] = entryMatrix[row][c];
            r.inverse[c][row] = lastInverse_[row][c];
            r.fieldTexts[c][row] = find(columnBoxes[c], static_cast<int>(row))->caption;
            // Y label texts are stored by element number, which restoreRecords maps back to row 2
            // - element.
            r.rowTexts[c][row] = find(columnRows[c], static_cast<int>(row))->caption;
        }
    r.determinant = matrixDeterminant;
    r.displayCaption = find("visual_m")->caption;
    return r;
}

std::optional<Form::StateValue> MatrixWindow::stateField(const std::string& name, int index) const {
    // matrixDeterminant ignores the index.
    if (name == "matrixDeterminant") return matrixDeterminant;
    const Matrix3* m = name == "entryMatrix"   ? &entryMatrix
                       : name == "stackMatrix" ? &stackMatrix
                       : name == "matrixLastX" ? &matrixLastX
                                               : nullptr;
    if (!m || index < 0 || index > 8) return std::nullopt;
    // Index i reads row i / 3, column i % 3, so index 7 is row 2, column 1. Any other name, or an
    // index outside 0 to 8, gives no value.
    return (*m)[static_cast<std::size_t>(index / 3)][static_cast<std::size_t>(index % 3)];
}

}  // namespace nubo
