// For bench/startup.py: with NUBO_BENCH set, the program prints the monotonic
// clock when its main window is first painted ("painted_ns N") and its resident
// memory a second later ("rss_kb N"), then ends. Install it as an event filter
// on the main window.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace nubo {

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

}  // namespace nubo
