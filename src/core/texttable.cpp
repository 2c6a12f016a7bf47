#include "core/texttable.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace nubo {

namespace {
std::string unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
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
        default: out += '\\'; out += n; break;
        }
    }
    return out;
}
}  // namespace

bool TextTable::parse(const std::string& content, std::string* error) {
    std::istringstream in(content);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        char* end = nullptr;
        long id = std::strtol(fields[0].c_str(), &end, 10);
        if (fields.size() != 5 || fields[0].empty() || *end != '\0' || id < 0 || id > 1000000) {
            if (error) *error = "line " + std::to_string(lineNo) + ": expected an id and four texts";
            return false;
        }
        for (int lang = 0; lang < 4; ++lang) {
            const std::string text = unescape(fields[static_cast<std::size_t>(lang) + 1]);
            entries_.push_back({static_cast<int>(id) + 200 * lang, static_cast<std::uint32_t>(pool_.size()),
                                static_cast<std::uint32_t>(text.size())});
            pool_ += text;
        }
    }
    sortEntries();
    return true;
}

bool TextTable::load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the text table " + file.string();
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::string why;
    if (!parse(content.str(), &why)) {
        if (error) *error = file.string() + ", " + why;
        return false;
    }
    return true;
}

// By id; of two lines with the same id the later one holds.
void TextTable::sortEntries() {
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
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, int v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

std::string TextTable::get(int id) const {
    const Entry* e = findEntry(id);
    return e ? pool_.substr(e->offset, e->length) : std::string();
}

std::filesystem::path resourceDir() {
    if (const char* env = std::getenv("NUBO_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "resources";
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "nubo";
    if (std::filesystem::exists(installed / "texts.tsv", ec)) return installed;
    // The build folder keeps a copy beside the programs; tools one level down find it too.
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "share" / "nubo" / "texts.tsv", ec)) return dir / "share" / "nubo";
        if (dir == dir.parent_path() || dir == exe.parent_path().parent_path()) break;
    }
    return installed;
}

}  // namespace nubo
