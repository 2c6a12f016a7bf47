// libFuzzer target: the per-user settings store as the desktop program reads
// it. The input is the INI file's text; every window's place and the layout
// flags are read from it through the Qt platform and the placement store.
// A place must come back finite and within the limits the store promises.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/form.h"
#include "qt/qt_platform.h"
#include "shell/placement.h"

namespace {

// A memory file system where there is one: every save syncs to the disk, which
// would make each run of the target wait for it.
std::filesystem::path scratchRoot()
{
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

const std::filesystem::path& home()
{
    static const std::filesystem::path dir = [] {
        auto d = scratchRoot() / ("nubo-store-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        ::setenv("NUBO_HOME", d.c_str(), 1);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(home() / "nubo.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nubo::QtPlatform platform;  // a fresh store reads the file again
    nubo::PlacementStore store(platform);
    for (const char* name : {"form1", "Form4", "Form30", "Form5", "Form6", "Form36", "Form31", "Form28", "Form32"}) {
        nubo::Form form(name);
        store.readPlace(form);
        if (std::abs(static_cast<long long>(form.top)) > nubo::maxStoredTwips ||
            std::abs(static_cast<long long>(form.left)) > nubo::maxStoredTwips) {
            std::fprintf(stderr, "settings store fuzz: %s placed at %d, %d\n", name, form.top, form.left);
            std::abort();
        }
    }
    for (const char* key : {"verticale", "orrizzontale", "CA_vert", "TA_orr", "pic", "picm"}) {
        float v = store.readPosition(key, 7.0f);
        if (!std::isfinite(v) || std::fabs(v) > static_cast<float>(nubo::maxStoredTwips)) std::abort();
        store.readFlag(key, false);
    }
    return 0;
}
