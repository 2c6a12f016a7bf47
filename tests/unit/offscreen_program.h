// A program with the Qt widgets drawn off screen, for tests of the binding.
// The application lives as long as this object, so it is gone before the process ends.
#pragma once

#include <QApplication>

#include "core/headless_platform.h"
#include "shell/program.h"

namespace nubo {

struct OffscreenProgram {
    int argc = 1;
    char name[11] = "nubo_tests";
    char* argv[2] = {name, nullptr};
    bool platformSet = (qputenv("QT_QPA_PLATFORM", "offscreen"), true);
    QApplication app{argc, argv};
    HeadlessPlatform platform;
    Program program{platform};
};

}  // namespace nubo
