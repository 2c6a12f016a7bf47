// The numbered text table: every language-dependent text of the program. The
// data file has one line per base id with the Italian, English, German and
// Spanish texts; they are stored at id, id+200, id+400 and id+600.
#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

namespace nubo {

class TextTable {
public:
    // Reads the data file; false (with *error) when it is missing or has a bad
    // line. Lines read before a bad one are kept.
    bool load(const std::filesystem::path& file, std::string* error = nullptr);
    // Adds the lines of a text in the data file's format (used by tests).
    bool parse(const std::string& content, std::string* error = nullptr);

    // The entry with exactly this id, or "" when it has none.
    std::string get(int id) const;
    bool has(int id) const { return findEntry(id) != nullptr; }
    std::size_t size() const { return entries_.size(); }

private:
    // The texts one after another in one string and a table sorted by id:
    // a few thousand short texts, read all day long, never changed.
    struct Entry {
        int id;
        std::uint32_t offset, length;
    };
    void sortEntries();
    const Entry* findEntry(int id) const;

    std::string pool_;
    std::vector<Entry> entries_;
};

// Folder of the program's resources (text table, help, sounds, icons):
// $NUBO_RESOURCES if set, else share/nubo found from the program's own place
// (bin/../share/nubo when installed under any prefix, share/nubo beside the
// program in the build folder), so the same binary runs wherever it is put.
std::filesystem::path resourceDir();

}  // namespace nubo
