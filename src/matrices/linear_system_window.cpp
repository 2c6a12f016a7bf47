/*
 * Builds and runs the linear-systems window: twelve coefficient boxes (columns a to d, one row per
 * equation) bound through NumberFields to coefficientMatrix, three solution labels and four
 * buttons. "Calcola" runs solveByCramer and either shows the three unknowns or, for a singular
 * matrix, the singular text in the x label. "Sto x-y-z" writes the last solution into the main
 * window. When the program saves on exit, the unload writes field texts, values and captions to
 * the state file, and the next load reads them back after the fields and solution have been shown.
 */
#include "matrices/linear_system_window.h"

#include <cmath>

#include "core/runtime_errors.h"
#include "matrices/window_records.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr Colour white = 0x00FFFFFF;
constexpr int boxLeft[4] = {120, 1320, 2520, 3720};
constexpr int boxWidth = 1080, boxHeight = 315, rowPitch = 360;
// Wide enough for "Determinante nullo" in the x field.
constexpr int solutionLeft[3] = {120, 1680, 3240};
constexpr int solutionWidth = 1500;
constexpr int windowClientWidth = 4860, windowClientHeight = 2700;
const char* const boxNames[4] = {"vettx", "vetty", "vettz", "vettd"};
const char* const solutionNames[3] = {"stacvx", "stacvy", "stacvz"};
constexpr int singularText = 28016;  // "Determinante nullo"
const char* const stateFileName = "nubo.mcd";

// Column c of the system: 0, 1 and 2 give a, b and c, and any other index gives d. The const and
// mutable overloads let currentRecords read and restoreRecords write with the same numbering.
const Column3& column(const LinearSystem& s, std::size_t c) {
    return c == 0 ? s.a : c == 1 ? s.b : c == 2 ? s.c : s.d;
}
Column3& column(LinearSystem& s, std::size_t c) {
    return c == 0 ? s.a : c == 1 ? s.b : c == 2 ? s.c : s.d;
}
}  // namespace

LinearSystemWindow::LinearSystemWindow(Program& program) : Form("Form6"), program_(program), fields_(*this, program) {
    caption = "Sistemi";
    minButton = true;
    showInTaskbar = false;
    menuBar = {NumberFields::clipboardMenu()};
    setClientSize(windowClientWidth, windowClientHeight);
    buildWhenFirstLoaded([this] { build(); });
}

void LinearSystemWindow::build() {
    const char* const headings[4] = {"a", "b", "c", "d"};
    for (int c = 0; c < 4; ++c) {
        Control& label =
            add(ControlKind::Label, "Label" + std::to_string(4 + c), -1, boxLeft[c], 120, boxWidth, 240, headings[c]);
        label.alignment = Alignment::Center;
    }
    // Captured by the paste handler below, so that value i of a pasted list goes to column i % 4,
    // row i / 4; for example value 6 goes to c of the second equation.
    Column3* columns[4] = {&coefficientMatrix.a, &coefficientMatrix.b, &coefficientMatrix.c, &coefficientMatrix.d};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            Control& box =
                add(ControlKind::TextBox, boxNames[c], r, boxLeft[c], 360 + r * rowPitch, boxWidth, boxHeight);
            box.alignment = Alignment::Right;
            box.backColour = white;
            box.foreColour = 0;
        }
    // Tab order: equation by equation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) fields_.add(boxNames[c], r, &(*columns[c])[static_cast<std::size_t>(r)]);
    // The fields were added equation by equation, so field index r * 4 + c is column c of equation
    // r. The cancel key, currentRecords and restoreRecords all use this numbering.
    fields_.tabInFieldOrder();

    const char* const unknowns[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        Control& label = add(ControlKind::Label, "Label" + std::to_string(1 + k), -1, solutionLeft[k], 1560,
                             solutionWidth, 240, unknowns[k]);
        label.alignment = Alignment::Center;
        // Index 1 is the index every later lookup of the solution labels uses.
        Control& value = add(ControlKind::Label, solutionNames[k], 1, solutionLeft[k], 1800, solutionWidth, boxHeight);
        value.border = true;
        value.alignment = Alignment::Right;
        value.backColour = white;
        value.foreColour = 0;
    }
    const std::pair<const char*, const char*> keys[] = {
        {"determinante", "&Calcola"}, {"cancel_m", "C&anc"}, {"sto_x", "&Sto x-y-z"}, {"esci", "&esci"}};
    for (int k = 0; k < 4; ++k)
        add(ControlKind::CommandButton, keys[k].first, -1, boxLeft[k], 2280, boxWidth, 315, keys[k].second);
    control("determinante").isDefault = true;
    control("esci").isCancel = true;

    // restoreRecords runs after showSolution, so saved solution captions replace the ones just
    // formatted from systemSolution.
    on(EventType::Load, "", [this](Event&) {
        fields_.showAll();
        showSolution();
        if (program_.saveOnExit()) restoreRecords();
    });
    on(EventType::Activate, "", [this](Event&) {
        control("cancel_m").caption = program_.text(10002);
        control("esci").caption = program_.text(10006);
        control("determinante").caption = program_.text(10011);
        caption = program_.text(28013);
        fields_.captionClipboardMenu();
        program_.applyAlwaysOnTop(*this);
    });
    on(EventType::Unload, "", [this](Event&) {
        fields_.completeFocused();
        program_.placement().writePlace(*this);
        if (program_.saveOnExit()) writeWindowRecords(program_, stateFileName, currentRecords());
    });
    on(EventType::Click, "determinante", [this](Event&) {
        program_.playKeySound();
        solve();
    });
    on(EventType::Click, "cancel_m", [this](Event&) {
        program_.playKeySound();
        // Only columns a, b and c (c < 3) are cleared; the d column of each equation keeps its
        // value.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) fields_.clear(r * 4 + c);
        setFocus("vettx", 0);
    });
    // Sends whatever systemSolution last held; a singular result leaves it unchanged, so the
    // previous solution is sent.
    on(EventType::Click, "sto_x", [this](Event&) {
        program_.playKeySound();
        MainWindow& main = program_.mainWindow();
        main.state.Y = systemSolution[1];
        main.state.Z = systemSolution[2];
        main.handBack(systemSolution[0]);
    });
    on(EventType::Click, "esci", [this](Event&) {
        program_.playKeySound();
        unload();
    });
    fields_.wireClipboard(
        [this] {
            std::vector<std::vector<double>> rows;
            for (std::size_t r = 0; r < 3; ++r)
                rows.push_back({coefficientMatrix.a[r], coefficientMatrix.b[r], coefficientMatrix.c[r],
                                coefficientMatrix.d[r]});
            return rows;
        },
        [] { return std::size_t{12}; },
        [this, columns](const std::vector<double>& values) {
            for (std::size_t i = 0; i < 12; ++i) (*columns[i % 4])[i / 4] = values[i];
            fields_.showAll();
        });
}

void LinearSystemWindow::open() { openToolWindow(*this, program_); }

// Overflow is reported, and nothing stored, when the unscaled determinant is not finite or when a
// nonsingular system gives an unknown that is not finite.
void LinearSystemWindow::solve() {
    const SystemSolution s = solveByCramer(coefficientMatrix);
    const bool finite = std::isfinite(s.xyz[0]) && std::isfinite(s.xyz[1]) && std::isfinite(s.xyz[2]);
    if (!std::isfinite(s.determinant) || (!s.singular && !finite))
        return fields_.reportRuntimeError(runtime::overflow);
    systemDeterminant = s.determinant;
    // For a singular system the determinant is stored as 0 and only the x label changes;
    // systemSolution and the y and z labels keep their previous contents.
    if (s.singular) {
        control("stacvx", 1).caption = program_.text(singularText);
        return;
    }
    systemSolution = s.xyz;
    showSolution();
}

void LinearSystemWindow::showSolution() {
    for (std::size_t k = 0; k < 3; ++k)
        control(solutionNames[k], 1).caption = fields_.format(systemSolution[k]);
}

// The records are indexed [column][row], while the field index is row * 4 + column; for example
// column d (3) of row 2 is field 11.
LinearSystemRecords LinearSystemWindow::currentRecords() const {
    LinearSystemRecords r;
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t row = 0; row < 3; ++row) {
            r.notEdited[c][row] = fields_.notEdited(static_cast<int>(row * 4 + c));
            r.coefficients[c][row] = column(coefficientMatrix, c)[row];
            r.fieldTexts[c][row] = find(boxNames[c], static_cast<int>(row))->caption;
        }
    r.determinant = systemDeterminant;
    r.solution = systemSolution;
    for (std::size_t k = 0; k < 3; ++k) r.solutionTexts[k] = find(solutionNames[k], 1)->caption;
    return r;
}

void LinearSystemWindow::restoreRecords() {
    // What cannot be read keeps the window's own values.
    LinearSystemRecords r = currentRecords();
    if (!readWindowRecords(program_, stateFileName, r)) return;
    fields_.loading = true;
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t row = 0; row < 3; ++row) {
            column(coefficientMatrix, c)[row] = r.coefficients[c][row];
            fields_.writeText(control(boxNames[c], static_cast<int>(row)), r.fieldTexts[c][row]);
            fields_.setNotEdited(static_cast<int>(row * 4 + c), r.notEdited[c][row]);
        }
    systemDeterminant = r.determinant;
    systemSolution = r.solution;
    // The solution labels get their saved text as it stands, not a new formatting of r.solution.
    for (std::size_t k = 0; k < 3; ++k) control(solutionNames[k], 1).caption = r.solutionTexts[k];
    fields_.loading = false;
}

// systemDeterminant ignores the index; the other names need an index of at least 0. A
// coefficientMatrix index i is column i % 4 of equation i / 4, so 7 is d of the second equation.
std::optional<Form::StateValue> LinearSystemWindow::stateField(const std::string& name, int index) const {
    if (name == "systemDeterminant") return systemDeterminant;
    if (index < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(index);
    if (name == "systemSolution" && i < 3) return systemSolution[i];
    if (name != "coefficientMatrix" || i >= 12) return std::nullopt;
    return column(coefficientMatrix, i % 4)[i / 4];
}

}  // namespace nubo
