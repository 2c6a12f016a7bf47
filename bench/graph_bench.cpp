// The graph window and the integration dialog as the user drives them: a plot
// of 1112 points through the evaluator and the event pump, painted by the
// binding's painter at the picture box's size; "calcola" with the Gaussian
// rule (limits included) and with Simpson; one zero search.
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include "core/headless_platform.h"
#include "formula/graph_window.h"
#include "formula/integration_dialog.h"
#include "qt/binding.h"
#include "qt/picture_painter.h"
#include "qt/qt_platform.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace {

template <class P>
struct CalculatorOn {
    P platform;
    nubo::Program program{platform};
    explicit CalculatorOn(const std::string& formula) {
        program.startUp();
        nubo::MainWindow& m = program.mainWindow();
        m.clickControl("apri_f");
        m.typeText("display", -1, formula);
    }
    nubo::MainWindow& main() { return program.mainWindow(); }
    nubo::GraphWindow& graph() { return program.graphWindow(); }
    void range(const char* xmin, const char* xmax, const char* ymin, const char* ymax) {
        nubo::GraphWindow& g = graph();
        g.typeText("x_minimo", -1, xmin);
        g.typeText("x_massimo", -1, xmax);
        g.typeText("y_minimo", -1, ymin);
        g.typeText("y_massimo", -1, ymax);
    }
};
using Calculator = CalculatorOn<nubo::HeadlessPlatform>;

// The plot, then its picture painted as the window paints it.
template <class C>
void plotAndPaint(benchmark::State& state, C& c, nubo::QtBinding& binding) {
    c.main().clickControl("grafico");
    c.range("-360", "360", "0", "2");
    c.graph().setValue("precis", -1, 1);
    binding.sync();
    qint64 pixels = 0;
    for (auto _ : state) {
        c.graph().clickControl("mostra");
        QImage image = nubo::renderPicture(c.graph(), c.graph().control("graf"), binding);
        pixels += image.width();
    }
    benchmark::DoNotOptimize(pixels);
    state.counters["drawOps"] = static_cast<double>(c.graph().control("graf").drawing.size());
}

// The event pump of the scenario runner: nothing to do.
void BM_PlotMorePrecision(benchmark::State& state) {
    Calculator c("sen(x)^2+cos(x)^2");
    nubo::QtBinding binding(c.program);
    plotAndPaint(state, c, binding);
}

// The desktop program's event pump: the widgets brought in step with the
// models and Qt's events processed (at most once a frame).
void BM_PlotMorePrecisionDesktop(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("NUBO_HOME", home.path().toUtf8());
    CalculatorOn<nubo::QtPlatform> c("sen(x)^2+cos(x)^2");
    nubo::QtBinding binding(c.program);
    c.platform.setBeforeProcessEvents([&binding] { binding.sync(); });
    plotAndPaint(state, c, binding);
}

void integrate(benchmark::State& state, int option, const char* step) {
    Calculator c("sen(x)^2+cos(x)^2");
    for (auto _ : state) {
        c.main().clickControl("integrale");
        nubo::IntegrationDialog& d = c.program.integrationDialog();
        if (option != 1) d.clickControl("Option" + std::to_string(option));
        if (*step) d.typeText("intervallo", -1, step);
        d.typeText("coeff_a", -1, "0");
        d.typeText("coeff_b", -1, "pi");
        d.clickControl("coeff_ok");
    }
    if (std::abs(c.main().state.X - 180) > 1e-6) state.SkipWithError("wrong integral");
}

void BM_IntegralGauss(benchmark::State& state) { integrate(state, 1, ""); }
void BM_IntegralSimpson(benchmark::State& state) { integrate(state, 2, "0.01"); }

void BM_ZeroSearch(benchmark::State& state) {
    Calculator c("x^2-2");
    for (auto _ : state) {
        c.main().clickControl("grafico");  // the zeros fill the boxes from w again
        c.range("0", "3", "0", "0");
        c.graph().clickControl("mostra");
    }
    if (c.main().control("val_x", 0).caption != "1.414213562") state.SkipWithError("wrong zero");
}

}  // namespace

BENCHMARK(BM_PlotMorePrecision)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotMorePrecisionDesktop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegralGauss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegralSimpson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeroSearch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
// What one pass of the desktop event pump costs: the binding's sync alone, and
// sync with Qt's events when nothing changed (0) or the plot grew by a point (1).
namespace {
void BM_SyncOnly(benchmark::State& state) {
    Calculator c("x");
    nubo::QtBinding binding(c.program);
    c.main().clickControl("grafico");
    binding.sync();
    for (auto _ : state) binding.sync();
}
void BM_SyncAndProcess(benchmark::State& state) {
    Calculator c("x");
    nubo::QtBinding binding(c.program);
    c.main().clickControl("grafico");
    binding.sync();
    for (auto _ : state) {
        if (state.range(0)) c.graph().control("graf").drawing.push_back(c.graph().control("graf").drawing.back());
        binding.sync();
        QCoreApplication::processEvents();
    }
}
}  // namespace
BENCHMARK(BM_SyncOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncAndProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
