// nubo: the calculator on the desktop.
#include <QApplication>
#include <QIcon>

#include "core/texttable.h"
#include "qt/binding.h"
#include "qt/qt_platform.h"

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
    binding.onProgramEnded = [] { QCoreApplication::quit(); };
    if (!program.startUp()) return 1;
    binding.sync();
    return QApplication::exec();
}
