// The vector, quaternion, matrix and linear-system windows: every operation key
// through its form model (the computation and the texts of the boxes and rows
// it rewrites), and the opening of each window from the main window's key to
// its first paint through the Qt binding (offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <memory>
#include <string>

#include "core/headless_platform.h"
#include "matrices/linear_system_window.h"
#include "matrices/matrix_window.h"
#include "qt/binding.h"
#include "rpn/main_window.h"
#include "shell/program.h"
#include "vectors/vector_window.h"

namespace {

// One program for the whole run: the windows keep their values between keys,
// so every key works on ordinary numbers.
struct Fixture {
    // Members are constructed in declaration order, and program is built from platform, so
    // platform must stay declared above it.
    nubo::HeadlessPlatform platform;
    nubo::Program program{platform};
    Fixture() {
        program.startUp();
        // These are the same start-up steps that openWindow takes before its loop, so both kinds
        // of benchmark start from the same program state.
        program.soundMode = 0;
        program.mainWindow().clickControl("apri_f");
    }
};

// A function-local static is built on the first call and shared by every benchmark in the run.
// Each benchmark therefore finds the windows as the earlier ones left them.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Fills three rows of the form's column boxes from a 3×4 table read as values[r * 4 + c]. Without
// withD, the fourth entry of each row is skipped. For example, r = 1 and c = 2 types values[6],
// which is "2", into row 1 of "vettz".
void typeMatrix(nubo::Form& form, bool withD) {
    const char* const columns[4] = {"vettx", "vetty", "vettz", "vettd"};
    const char* const values[12] = {"2", "1", "1", "4", "1", "3", "2", "5", "1", "0", "0", "6"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < (withD ? 4 : 3); ++c) form.typeText(columns[c], r, values[r * 4 + c]);
}

// The typed matrix is entered once with "m_entra", and both matrices are copied. Each round times
// only the key. The copies are written back with the timer paused, so every round starts from the
// same operands.
void matrixKey(benchmark::State& state, const char* keyName) {
    nubo::Program& program = fixture().program;
    program.mainWindow().clickControl("matrici");
    nubo::MatrixWindow& w = program.matrixWindow();
    typeMatrix(w, false);
    w.clickControl("m_entra");
    const nubo::Matrix3 x = w.entryMatrix, y = w.stackMatrix;
    for (auto _ : state) {
        w.clickControl(keyName);
        state.PauseTiming();
        w.entryMatrix = x;  // keeps the numbers ordinary (no overflow over many rounds)
        w.stackMatrix = y;
        state.ResumeTiming();
    }
}

// Nothing is restored between rounds. The determinant key runs again and again on the system typed
// once before the loop.
void systemKey(benchmark::State& state) {
    nubo::Program& program = fixture().program;
    program.mainWindow().clickControl("sistema");
    nubo::LinearSystemWindow& w = program.linearSystemWindow();
    typeMatrix(w, true);
    for (auto _ : state) w.clickControl("determinante");
}

// The window is switched out of quaternion mode if needed. Then Option1 is clicked for spherical
// coordinates and Option2 otherwise. Level 0 is set and copied, and after each timed key the entry
// and level 0 are written back untimed.
void vectorKey(benchmark::State& state, const char* keyName, bool spherical) {
    nubo::Program& program = fixture().program;
    program.mainWindow().clickControl("vettori");
    nubo::VectorWindow& w = program.vectorWindow();
    if (w.quaternionMode()) w.clickControl("vettor");
    w.clickControl(spherical ? "Option1" : "Option2");
    w.vectorStack[0] = spherical ? nubo::Vector3{3, 40, 70} : nubo::Vector3{1, 2, 3};
    const nubo::Vector3 entry = spherical ? nubo::Vector3{2, 130, 20} : nubo::Vector3{4, -5, 6};
    const nubo::Vector3 level0 = w.vectorStack[0];
    for (auto _ : state) {
        w.clickControl(keyName);
        state.PauseTiming();
        w.entryVector = entry;
        w.vectorStack[0] = level0;
        state.ResumeTiming();
    }
}

// The restore comes before the key rather than after it. Every round, the first included, applies
// the key to entry {1, 2, 3, 4} and level {5, -6, 7, 0.5}.
void quaternionKey(benchmark::State& state, const char* keyName) {
    nubo::Program& program = fixture().program;
    program.mainWindow().clickControl("vettori");
    nubo::VectorWindow& w = program.vectorWindow();
    if (!w.quaternionMode()) w.clickControl("quater");
    const nubo::Quaternion entry{1, 2, 3, 4}, level0{5, -6, 7, 0.5};
    for (auto _ : state) {
        state.PauseTiming();
        w.entryQuaternion = entry;
        w.quaternionStack[0] = level0;
        state.ResumeTiming();
        w.clickControl(keyName);
    }
}

// Counts the paints of one window.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets every event reach the window. The filter only counts paints and never
    // consumes one.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// This benchmark builds its own program and QtBinding instead of using the shared fixture. The
// timed span runs from the key click through sync to the window's first paint. Closing the form
// and draining events are paused, so the next round opens the window anew.
void openWindow(benchmark::State& state, const char* keyName, const char* formName) {
    nubo::HeadlessPlatform platform;
    nubo::Program program(platform);
    program.startUp();
    program.soundMode = 0;
    nubo::QtBinding binding(program);
    binding.sync();
    program.mainWindow().clickControl("apri_f");
    binding.sync();
    nubo::Form& form = *program.findForm(formName);
    for (auto _ : state) {
        program.mainWindow().clickControl(keyName);
        binding.sync();
        QWidget* window = binding.window(form);
        PaintCounter counter;
        window->installEventFilter(&counter);
        // At most 1000 passes of the event loop are made, which bounds a round whose window never
        // paints; that round is then marked as an error.
        for (int round = 0; round < 1000 && counter.paints == 0; ++round) QApplication::processEvents();
        window->removeEventFilter(&counter);
        if (counter.paints == 0) state.SkipWithError("the window was not painted");
        state.PauseTiming();
        form.unload();
        binding.sync();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(matrixKey, som, "som");
BENCHMARK_CAPTURE(matrixKey, dif, "dif");
BENCHMARK_CAPTURE(matrixKey, mol, "mol");
BENCHMARK_CAPTURE(matrixKey, div, "div");
BENCHMARK_CAPTURE(matrixKey, prod, "prod");
BENCHMARK_CAPTURE(matrixKey, m_entra, "m_entra");
BENCHMARK_CAPTURE(matrixKey, mx_y, "mx_y");
BENCHMARK_CAPTURE(matrixKey, determinante, "determinante");
BENCHMARK_CAPTURE(matrixKey, inverso, "inverso");
BENCHMARK(systemKey);
BENCHMARK_CAPTURE(vectorKey, piu, "piu", false);
BENCHMARK_CAPTURE(vectorKey, meno, "meno", false);
BENCHMARK_CAPTURE(vectorKey, scalare, "scalare", false);
BENCHMARK_CAPTURE(vectorKey, esterno, "esterno", false);
BENCHMARK_CAPTURE(vectorKey, entra, "entra", false);
BENCHMARK_CAPTURE(vectorKey, piu_spherical, "piu", true);
BENCHMARK_CAPTURE(vectorKey, esterno_spherical, "esterno", true);
BENCHMARK_CAPTURE(quaternionKey, q_add, "q_add");
BENCHMARK_CAPTURE(quaternionKey, q_mol, "q_mol");
BENCHMARK_CAPTURE(quaternionKey, q_div, "q_div");
BENCHMARK_CAPTURE(quaternionKey, q_inv, "q_inv");
BENCHMARK_CAPTURE(quaternionKey, q_scal, "q_scal");
BENCHMARK_CAPTURE(quaternionKey, q_entra, "q_entra");
// A fixed 20 iterations, because each round opens and closes a real window.
BENCHMARK_CAPTURE(openWindow, Form5, "matrici", "Form5")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(openWindow, Form6, "sistema", "Form6")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(openWindow, Form36, "vettori", "Form36")->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    // The offscreen platform must be set before QApplication is built, and QApplication must exist
    // before any benchmark creates widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
