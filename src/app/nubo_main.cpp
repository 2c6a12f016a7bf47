// nubo: the calculator on the desktop.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/texttable.h"
#include "qt/binding.h"
#include "qt/qt_platform.h"
#include "rpn/form1.h"

namespace {

// For bench/startup: with NUBO_BENCH set, prints the monotonic clock when the
// main window is first painted and the resident memory a second later, then ends.
class PaintProbe : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
            std::printf("painted_ns %lld\n", static_cast<long long>(ns));
            QTimer::singleShot(1000, [] {
                std::ifstream status("/proc/self/status");
                std::string line;
                while (std::getline(status, line))
                    if (line.rfind("VmRSS:", 0) == 0) std::printf("rss_kb %ld\n", std::stol(line.substr(6)));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

}  // namespace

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

    PaintProbe probe;
    if (!qEnvironmentVariableIsEmpty("NUBO_BENCH"))
        if (QWidget* w = binding.window(program.form1())) w->installEventFilter(&probe);
    return QApplication::exec();
}
