// nubo: the calculator on the desktop.
#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/paint_probe.h"
#include "core/texttable.h"
#include "qt/binding.h"
#include "qt/qt_platform.h"
#include "measures/unit_conversion_window.h"
#include "rpn/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Nubo");
    QApplication::setWindowIcon(
        QIcon(QString::fromStdString((nubo::resourceDir() / "icons" / "nubo.png").string())));
    // The program ends with its main window, not with the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);

    nubo::QtPlatform platform;
    nubo::Program program(platform);
    nubo::QtBinding binding(program);
    platform.setModalRunner([&binding](nubo::Form& form) { binding.runModal(form); });
    platform.setAfterChange([&binding] { binding.sync(); });
    platform.setBeforeProcessEvents([&binding] { binding.sync(); });
    binding.onProgramEnded = [] { QCoreApplication::quit(); };
    if (!program.startUp()) return 1;
    binding.sync();

    // With NUBO_BENCH_OPEN=measures the measurement goes on: "&MIS" is clicked once
    // the main window has painted, and the measures window's first paint is timed.
    nubo::PaintProbe measuresProbe("opened_ns");
    auto openMeasures = [&] {
        nubo::MainWindow& main = program.mainWindow();
        auto* key = qobject_cast<QAbstractButton*>(binding.widget(main, main.control("misure")));
        if (!key) {
            QCoreApplication::exit(1);
            return;
        }
        std::printf("click_ns %lld\n", nubo::monotonicNs());
        key->click();
        if (QWidget* w = binding.window(program.unitConversionWindow())) w->installEventFilter(&measuresProbe);
    };
    const bool measures = qEnvironmentVariable("NUBO_BENCH_OPEN") == "measures";
    nubo::PaintProbe probe("painted_ns", measures ? std::function<void()>(openMeasures) : std::function<void()>());
    if (!qEnvironmentVariableIsEmpty("NUBO_BENCH"))
        if (QWidget* w = binding.window(program.mainWindow())) w->installEventFilter(&probe);
    return QApplication::exec();
}
