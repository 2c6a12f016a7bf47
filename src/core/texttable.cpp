/*
 * Loads the numbered text table into one string pool and an index sorted by id. load reads the
 * whole file into memory and hands it to parse. parse splits the text into lines and tab-separated
 * fields as views, unescapes the four language texts into the pool, and records an offset and a
 * length for each at id + 200 × language. sortEntries then orders the index so that findEntry can
 * binary-search it for get and has. resourceDir stands apart and finds the folder holding the data
 * file.
 */
#include "core/texttable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace nubo {

namespace {
// Appends s with its escapes (\t \n \r \\) turned into the characters they stand for.
void appendUnescaped(std::string& out, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        switch (n) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape such as \q keeps both of its characters.
        default: out += '\\'; out += n; break;
        }
    }
}
}  // namespace

// Read at every start before the first window: one pass over the text with
// views into it, no copies per line or field.
bool TextTable::parse(const std::string& content, std::string* error) {
    std::string_view rest(content);
    int lineNo = 0;
    // Unescaping only shortens text, so the pool grows by at most the content size and one reserve
    // covers it; the entry count is a rough estimate of one per 16 bytes.
    pool_.reserve(pool_.size() + content.size());
    entries_.reserve(entries_.size() + content.size() / 16);
    while (!rest.empty()) {
        std::size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        ++lineNo;
        // Drops the \r of a CRLF line end so the last text does not keep it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        std::string_view fields[5];
        std::size_t count = 0;
        for (std::size_t start = 0;;) {
            std::size_t tab = line.find('\t', start);
            // Fields past the fifth are still counted, so a line with extra tabs fails the count
            // check below instead of being cut short.
            if (count < 5) fields[count] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
            ++count;
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        long id = -1;
        auto [end, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), id);
        // The id must fill the whole first field: from_chars stops at the first non-digit, so
        // "12a" fails the end check, "+12" fails from_chars and "-3" fails id < 0.
        if (count != 5 || fields[0].empty() || ec != std::errc() || end != fields[0].data() + fields[0].size() ||
            id < 0 || id > 1000000) {
            if (error) *error = "line " + std::to_string(lineNo) + ": expected an id and four texts";
            // Sorting before the early return leaves the entries of the good lines read so far
            // searchable by findEntry.
            sortEntries();
            return false;
        }
        for (int lang = 0; lang < 4; ++lang) {
            std::size_t offset = pool_.size();
            appendUnescaped(pool_, fields[lang + 1]);
            // Example: base id 15 stores its four texts at ids 15, 215, 415 and 615, each pointing
            // at its own stretch of the pool.
            entries_.push_back({static_cast<int>(id) + 200 * lang, static_cast<std::uint32_t>(offset),
                                static_cast<std::uint32_t>(pool_.size() - offset)});
        }
    }
    sortEntries();
    return true;
}

bool TextTable::load(const std::filesystem::path& file, std::string* error) {
    // Read straight into one string of the file's size: at start-up every
    // fresh page of memory touched costs time.
    std::string content;
    bool read = false;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec) {
            content.resize(static_cast<std::size_t>(size));
            content.resize(std::fread(content.data(), 1, content.size(), f));
            // A short read, or a file whose size differs from what file_size gave, leaves read
            // false, so parse never sees partial content.
            read = !std::ferror(f) && content.size() == size;
        }
        std::fclose(f);
    }
    if (!read) {
        if (error) *error = "cannot read the text table " + file.string();
        return false;
    }
    std::string why;
    if (!parse(content, &why)) {
        if (error) *error = file.string() + ", " + why;
        return false;
    }
    return true;
}

// By id; of two lines with the same id the later one holds.
void TextTable::sortEntries() {
    // stable_sort keeps equal ids in file order, so the loop below ends with the last of them; two
    // lines for id 7 leave only the later text, whose earlier pool text stays unreferenced.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (const Entry& e : entries_) {
        if (!kept.empty() && kept.back().id == e.id)
            kept.back() = e;
        else
            kept.push_back(e);
    }
    entries_ = std::move(kept);
}

const TextTable::Entry* TextTable::findEntry(int id) const {
    // Binary search needs entries_ sorted by id with no repeats, which sortEntries establishes
    // after every parse.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, int v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

std::string TextTable::get(int id) const {
    const Entry* e = findEntry(id);
    return e ? pool_.substr(e->offset, e->length) : std::string();
}

std::filesystem::path resourceDir() {
    // A NUBO_RESOURCES that is set but empty is ignored.
    if (const char* env = std::getenv("NUBO_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /proc/self/exe is the Linux link to the running program; when it cannot be read, the
    // relative folder "resources" is used.
    if (ec) return "resources";
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "nubo";
    if (std::filesystem::exists(installed / "texts.tsv", ec)) return installed;
    // The build folder keeps a copy beside the programs; tools one level down find it too.
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "share" / "nubo" / "texts.tsv", ec)) return dir / "share" / "nubo";
        if (dir == dir.parent_path() || dir == exe.parent_path().parent_path()) break;
    }
    // When neither place has texts.tsv, the installed path is still returned.
    return installed;
}

}  // namespace nubo
