// The numbered text table: every language-dependent text of the program. The
// data file has one line per base id with the Italian, English, German and
// Spanish texts; they are stored at id, id+200, id+400 and id+600.
#pragma once

#include <filesystem>
#include <map>
#include <string>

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
    bool has(int id) const { return texts_.count(id) != 0; }
    std::size_t size() const { return texts_.size(); }

private:
    std::map<int, std::string> texts_;
};

// Folder of the program's resources (text table, help, sounds, icons):
// $NUBO_RESOURCES if set, else share/nubo found from the program's own place
// (bin/../share/nubo when installed under any prefix, share/nubo beside the
// program in the build folder), so the same binary runs wherever it is put.
std::filesystem::path resourceDir();

}  // namespace nubo
