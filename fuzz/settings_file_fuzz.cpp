// libFuzzer target: the settings file reader and its repair. The input is the
// file's bytes. Whatever they are, the reader keeps only values in range, and
// writing back the records it could not read leaves a file that reads whole.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/recordfile.h"
#include "shell/settings_file.h"

namespace {

// A memory file system where there is one: every save syncs to the disk, which
// would make each run of the target wait for it.
std::filesystem::path scratchRoot()
{
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

std::filesystem::path scratchFile()
{
    static const std::filesystem::path dir = [] {
        auto d = scratchRoot() / ("nubo-settings-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir / nubo::settingsFileName;
}

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "settings file fuzz: %s\n", what);
    std::abort();
}

void checkInRange(const nubo::SettingsRecords& s)
{
    auto flag = [](int16_t v) { return v == 0 || v == -1; };
    if (s.dateFormat < 0 || s.dateFormat > 1) fault("date format out of range");
    if (s.soundMode < 0 || s.soundMode > 2) fault("sound out of range");
    if (s.page < 0 || s.page > 10) fault("page out of range");
    if (!flag(s.saveOnExit) || !flag(s.algebraicActive) || !flag(s.leftJustified) || !flag(s.alarmSet) ||
        !flag(s.alarmRecurring))
        fault("flag out of range");
    // In memory the text is UTF-8; on disk it must fit the record's 32 bytes.
    if (nubo::utf8ToCp1252(s.language).size() > 32) fault("language longer than its record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto file = scratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nubo::SettingsLoad load = nubo::loadSettingsFile(file);
    checkInRange(load.records);
    if (load.unusable) {
        // Only a file beyond the records is refused; nothing may be written to it.
        if (size <= nubo::settingsFileMaxBytes) fault("a small regular file refused");
        return 0;
    }
    for (int r : load.unreadable) {
        std::string error;
        if (!nubo::writeSettingsRecords(file, load.records, {r}, &error)) fault(error.c_str());
    }
    nubo::SettingsLoad again = nubo::loadSettingsFile(file);
    if (!again.unreadable.empty()) fault("repaired file still damaged");
    if (!(again.records == load.records)) fault("repair changed a value");
    return 0;
}
