// For bench/startup.py: with NUBO_BENCH set, the program prints the monotonic
// clock when its main window is first painted ("painted_ns N") and its resident
// memory a second later ("rss_kb N"), then ends. Install it as an event filter
// on the main window, or on the application with `target` naming the window
// (a window painted as soon as it is created, before it could be watched); a
// window whose controls cover it all is never painted itself, so the first paint
// of any widget in it counts. A probe given `then` prints its label and runs
// `then` instead of ending (the start of a further measurement).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <functional>
#include <fstream>
#include <string>

namespace nubo {

inline long long monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class PaintProbe : public QObject {
public:
    explicit PaintProbe(const char* label = "painted_ns", std::function<void()> then = {})
        : label_(label), then_(std::move(then)) {}
    // Only paints of target() count; without it, every paint the filter sees.
    std::function<QObject*()> target;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted_ && isTarget(watched)) {
            painted_ = true;
            std::printf("%s %lld\n", label_, monotonicNs());
            if (then_) {
                QTimer::singleShot(0, then_);
                return false;
            }
            QTimer::singleShot(1000, [] {
                std::ifstream status("/proc/self/status");
                std::string line;
                while (std::getline(status, line))
                    if (line.rfind("VmRSS:", 0) == 0) std::printf("rss_kb %ld\n", std::stol(line.substr(6)));
                std::fflush(stdout);
                // exit, not quit: quit would first close every window through the program.
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool isTarget(QObject* watched) const {
        if (!target) return true;
        QObject* window = target();
        if (!window) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        return watched == window || (widget && widget->window() == window);
    }

    const char* label_;
    std::function<void()> then_;
    bool painted_ = false;
};

}  // namespace nubo
