// The two tables of named rates ("cambi.vmc" for the currencies, "altro.vmc"
// for the user's own quantities): their first contents, and their files of 40
// fixed-width text records (20 names, then 20 rate texts), blank-padded,
// Windows-1252 on disk.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace nubo::measures {

constexpr int rateEntries = 20;

struct RateTable {
    std::array<std::string, rateEntries> names;
    std::array<std::string, rateEntries> rates;  // the rate texts as the user sees them
    bool operator==(const RateTable&) const = default;
};

struct RateFileSpec {
    const char* fileName;
    std::size_t fieldWidth;
};
constexpr RateFileSpec currencyFile{"cambi.vmc", 25};
constexpr RateFileSpec otherFile{"altro.vmc", 15};

// The contents a table window holds before any file is read (the same for both).
RateTable initialTable();
// The currency table as "Ripristina" restores it.
RateTable restoredCurrencyTable();

struct RateFileLoad {
    RateTable table;            // what could be read, the rest from the fallback
    bool damaged = false;       // fewer than 40 whole records, or a field with a control byte
    std::filesystem::path movedTo;  // where a damaged file was put aside ("" when it could not be)
    std::string moveError;      // why it could not be put aside
};
// Reads the file at `path`. A missing or empty file gives `fallback` whole, as
// a first run. A damaged file keeps every whole field free of control bytes,
// takes the others from `fallback`, and is renamed at once to the first free
// name of "<name>.damaged", "<name>.damaged-2", ... so that no save replaces it.
RateFileLoad loadRateFile(const std::filesystem::path& path, std::size_t fieldWidth, const RateTable& fallback);

// The first text of the table that Windows-1252 cannot hold, or nullopt.
std::optional<std::string> unrepresentableText(const RateTable& table);
// Writes the 40 records whole (temporary file, then rename), each text cut
// or padded to the field width. False with *error when the file could not be
// written; the old file is then unchanged.
bool saveRateFile(const std::filesystem::path& path, std::size_t fieldWidth, const RateTable& table,
                  std::string* error);

}  // namespace nubo::measures
