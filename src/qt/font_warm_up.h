// The desktop's font configuration takes several milliseconds to load, and Qt
// loads it at the first text a window lays out. Started before QApplication,
// the load runs on another core while Qt connects to the display, and Qt then
// finds it done.
#pragma once

#include <thread>

namespace nubo {

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;
    // Waits until the configuration is loaded (at once when it already is).
    void wait();

private:
    std::thread thread_;
};

}  // namespace nubo
