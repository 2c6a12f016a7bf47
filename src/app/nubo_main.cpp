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
#include "qt/font_warm_up.h"
#include "qt/qt_platform.h"
#include "qt/picture_painter.h"
#include "measures/unit_conversion_window.h"
#include "rpn/main_window.h"

namespace {
const char* usage =
    "usage: nubo [Qt options]\n"
    "RPN scientific, mathematical and financial calculator.\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "The options of every Qt program (-platform NAME, -display DISPLAY, ...) are accepted.\n"
    "Settings and data live in $XDG_DATA_HOME/nubo and $XDG_CONFIG_HOME/nubo, or in $NUBO_HOME; see nubo(1).\n";

// Qt's own options that take a value; the others are single words.
bool qtOptionWithValue(const std::string& a) {
    for (const char* o : {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
                          "-qwindowicon", "-qwindowtitle", "-display", "-geometry", "-style", "-stylesheet",
                          "-session", "-name", "-title", "-widgetcount", "-graphicssystem"})
        if (a == o) return true;
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    // The command line is read before Qt starts, so --help and --version work without a display.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (a == "-V" || a == "--version") {
            std::printf("nubo %s\n", NUBO_VERSION_TEXT);
            return 0;
        }
        bool qtOption = a.size() > 1 && a[0] == '-' && a[1] != '-';
        if (!qtOption) {
            std::fprintf(stderr, "nubo: unknown argument %s\n%s", a.c_str(), usage);
            return 2;
        }
        if (qtOptionWithValue(a)) ++i;
    }
    nubo::FontConfigWarmUp fonts;  // on another core while Qt connects to the display
    QApplication app(argc, argv);
    fonts.wait();
    QApplication::setDesktopFileName("io.github.nubo.Nubo");
    QApplication::setApplicationName("Nubo");
    // The program ends with its main window, not with the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);

    nubo::QtPlatform platform;
    nubo::Program program(platform);
    nubo::QtBinding binding(program);
    platform.setModalRunner([&binding](nubo::Form& form) { binding.runModal(form); });
    platform.setAfterChange([&binding] { binding.sync(); });
    platform.setBeforeProcessEvents([&binding] { binding.sync(); });
    platform.setPictureRenderer([&binding](const nubo::Form& form, const nubo::Control& box) {
        return nubo::renderPicture(form, box, binding);
    });
    platform.setDialogOwner([&binding, &program]() -> QWidget* {
        return program.running() ? binding.window(program.mainWindow()) : nullptr;
    });
    binding.onProgramEnded = [] { QCoreApplication::quit(); };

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
        measuresProbe.target = [&binding, &program]() -> QObject* {
            return binding.window(program.unitConversionWindow());
        };
        QCoreApplication::instance()->installEventFilter(&measuresProbe);
        key->click();
    };
    const bool measures = qEnvironmentVariable("NUBO_BENCH_OPEN") == "measures";
    nubo::PaintProbe probe("painted_ns", measures ? std::function<void()>(openMeasures) : std::function<void()>());
    // The main window paints within its first sync: the probe watches from before it exists.
    probe.target = [&binding, &program]() -> QObject* {
        return program.running() ? binding.window(program.mainWindow()) : nullptr;
    };
    if (!qEnvironmentVariableIsEmpty("NUBO_BENCH")) app.installEventFilter(&probe);

    if (!program.startUp(/*soundsLater=*/true)) return 1;
    binding.sync();
    // What can wait until the main window has painted: the icon (loading it costs
    // a few milliseconds; every window, shown or still to come, takes it then) and
    // the sounds copied into a new data folder.
    QApplication::setWindowIcon(
        QIcon(QString::fromStdString((nubo::resourceDir() / "icons" / "nubo.png").string())));
    program.installSounds();
    return QApplication::exec();
}
