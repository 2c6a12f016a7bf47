// A QApplication on the offscreen platform for the life of one test, so that it
// is gone before the process ends.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <memory>

class OffscreenApplication {
public:
    OffscreenApplication() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char name_[11] = "nubo_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
