// nubo: the calculator on the desktop.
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
    platform.setDialogOwner([&binding, &program]() -> QWidget* {
        return program.running() ? binding.window(program.mainWindow()) : nullptr;
    });
    binding.onProgramEnded = [] { QCoreApplication::quit(); };
    if (!program.startUp()) return 1;
    binding.sync();

    nubo::PaintProbe probe;
    if (!qEnvironmentVariableIsEmpty("NUBO_BENCH"))
        if (QWidget* w = binding.window(program.mainWindow())) w->installEventFilter(&probe);
    return QApplication::exec();
}
