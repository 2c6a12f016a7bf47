// The settings file "apa95z.dmc": the user's choices that survive between runs
// (date format, save on exit, language, sound, colours, alarm...), one value per
// 34-byte record, records 12 to 26.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/recordfile.h"

namespace nubo {

constexpr const char* settingsFileName = "apa95z.dmc";
constexpr std::size_t settingsRecordLength = 34;
// The most the settings file can hold: records 1 to 26. A larger file is no
// settings file of ours, and is neither read whole nor written back.
constexpr std::size_t settingsFileMaxBytes = 26 * settingsRecordLength;

// Record numbers of the settings, for writeSettingsRecords.
enum SettingsRecordNumber : int {
    DateFormatRecord = 12,
    SaveOnExitRecord = 13,
    LanguageRecord = 14,
    ReservedRecord = 15,
    SoundRecord = 16,
    AlgebraicActiveRecord = 17,
    PageRecord = 18,
    DisplayBackRecord = 19,
    CalculatorBackRecord = 20,
    DisplayForeRecord = 21,
    CalculatorForeRecord = 22,
    LeftJustifiedRecord = 23,
    AlarmTimeRecord = 24,
    AlarmSetRecord = 25,
    AlarmRecurringRecord = 26,
};
constexpr int firstSettingsRecord = DateFormatRecord;
constexpr int lastSettingsRecord = AlarmRecurringRecord;

// A colour as the settings file holds it, a single. The system's button face,
// which a single cannot hold exactly, is written as 2^31 and read back from it.
constexpr float systemColourSingle = 2147483648.0f;
float colourToSingle(Colour colour);
Colour colourFromSingle(float value);

// The values of records 12 to 26. Flags hold -1 (set) or 0 (clear). The
// defaults are what a first run starts with.
struct SettingsRecords {
    int16_t dateFormat = 0;        // 1 USA, 0 European
    int16_t saveOnExit = 0;
    std::string language = "it";   // "it", "en", "de", "es"
    int16_t reserved = 0;          // kept and written back unchanged
    int16_t soundMode = 1;         // 0 none, 1 own sounds, 2 system sound
    int16_t algebraicActive = 0;
    int16_t page = 0;              // algebraic keypad page, 0 to 10
    // Colours &H00BBGGRR, stored as singles. The window's designed colours:
    // a yellow display on keypads of the system's button face, black text.
    float displayBack = 65535.0f;
    float calculatorBack = systemColourSingle;
    float displayFore = 0.0f;
    float calculatorFore = 0.0f;
    int16_t leftJustified = 0;
    std::optional<double> alarmTime;  // days since 30 December 1899; nullopt = unset
    int16_t alarmSet = 0;
    int16_t alarmRecurring = 0;

    friend bool operator==(const SettingsRecords&, const SettingsRecords&) = default;
};

struct SettingsLoad {
    SettingsRecords records;
    bool fileExisted = false;
    // Record numbers, ascending, that could not be read and took their default.
    std::vector<int> unreadable;
    // A short English description of what went wrong; empty when all is well.
    std::string message;
    // The file exists but cannot serve as the settings file at all (a folder,
    // a FIFO or device, unreadable, larger than its records): the defaults
    // hold, every record is listed as unreadable, and `problem` says why.
    // Nothing should be written to it in this run.
    bool unusable = false;
    FileProblem problem;
};

// Reads records 12 to 26. Never throws, never blocks on a FIFO or device and
// never reads more than settingsFileMaxBytes + 1 bytes. A missing file gives the
// defaults with fileExisted false; a file that is not usable, see `unusable`. A record that is cut short, or holds a value outside its
// range (a flag other than -1/0/1, a sound other than 0..2, a page other than
// 0..10, a colour that is neither a number from 0 to &HFFFFFF nor the system colour, a text longer than
// the record, an alarm that is neither unset nor a date) takes its default and
// is listed; every other record keeps what the file holds. A flag of 1 reads
// as -1.
SettingsLoad loadSettingsFile(const std::filesystem::path& file);

// Writes the listed records from `s` and keeps every other byte of the file;
// unknown record numbers are ignored. The file is replaced atomically and
// created when missing. Records 12 to 26 the file does not yet hold whole are
// written from `s` as well, so `s` must hold the current values of every
// setting: a gap left zero-filled would read back as values nobody chose
// (sound 0 means "no sound"). Returns false with *error set when the file
// cannot be read or written, or a value does not fit its record (a language
// longer than 32 bytes); the file is then unchanged. *problem, when given,
// tells why the file could not be read or written (kind None when a value did
// not fit).
bool writeSettingsRecords(const std::filesystem::path& file, const SettingsRecords& s,
                          std::initializer_list<int> records, std::string* error, FileProblem* problem);
bool writeSettingsRecords(const std::filesystem::path& file, const SettingsRecords& s,
                          std::initializer_list<int> records, std::string* error);

}  // namespace nubo
