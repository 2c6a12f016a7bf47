/*
 * Builds the two first tables and moves a rate table between memory and its file of fixed-width
 * records. Loading starts from the fallback table and overwrites each slot whose record is whole
 * and free of control bytes, then renames a damaged file aside before any save could replace it.
 * Saving writes every name and rate into its record and leaves the writing of the file to
 * RecordFile. In both directions record r + 1 holds name r for r below 20, and rate r − 20 for r
 * from 20 to 39.
 */
#include "measures/rate_tables.h"

#include <system_error>

#include "core/recordfile.h"

namespace nubo::measures {

namespace {

// Removes only spaces, at both ends; an all-blank field becomes empty, so "  Lira   " gives
// "Lira".
std::string trimBlanks(const std::string& t) {
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// Bytes 0x80 and above pass, since the fields are Windows-1252 text; only bytes below 0x20 and DEL
// mark a field as damaged.
bool hasControlByte(const unsigned char* p, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        if (p[i] < 0x20 || p[i] == 0x7F) return true;
    return false;
}

// The first free name beside `path` for a damaged file.
std::filesystem::path damagedName(const std::filesystem::path& path) {
    std::error_code ec;
    // Tries ".damaged", then ".damaged-2" and on up to ".damaged-999"; symlink_status counts even
    // a dangling link as taken, and the empty path returned after all of them means there is no
    // free name.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path candidate = path;
        candidate += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
    return {};
}

}  // namespace

RateTable initialTable() {
    return {{"Lira", "Dollaro USA", "Marco tedesco", "Franco Francese", "Sterlina inglese", "Franco svizzero",
             "Scellino austriaco", "Fiorino Olandese", "Dracma greca", "Marco finlandese", "Scudo portoghese",
             "Corona svedese", "Corona norvegese", "Corona danese", "Peseta spagnola", "Franco belga",
             "Yeng Giapponese", "Dollaro Canadese", "Rupia indiana", "ECU"},
            {"1000", ".5709", "1.0271", "3.4697", ".3413", ".0472", ".1229", "1.1563", ".0571", ".4292", ".0520",
             "4.4439", "4.2402", "3.911", "86.5052", "21.2089", ".3552", ".7863", "18.5185", ".5202"}};
}

RateTable restoredCurrencyTable() {
    return {{"Lira italiana", "Dollaro Usa", "Marco tedesco", "Franco Francese", "Sterlina inglese",
             "Franco svizzero", "Scellino austriaco", "Fiorino olandese", "Dracma greca", "Marco finlandese",
             "Scudo portoghese", "Corona svedese", "Corona norvegese", "Corona danese", "Peseta spagnola",
             "Franco belga", "Yeng giapponese", "Dollaro canadese", "Rupia indiana", "EURO"},
            {"1000", ".602189", "1.01012", "3.3877351", ".348402", ".85931198", "7.1066018", "1.1381212",
             "165.9634248", "3.0707132", "103.54031", "4.8859139", "4.5666270", "3.8465976", "85.9312",
             "20.833959", "68.038", ".93793673", "25.387154", ".5164569"}};
}

RateFileLoad loadRateFile(const std::filesystem::path& path, std::size_t fieldWidth, const RateTable& fallback) {
    RateFileLoad out;
    out.table = fallback;
    RecordFile file(fieldWidth);
    std::string error;
    std::error_code ec;
    // A missing file is no error: the fallback is returned untouched, and the error_code form of
    // exists does not throw.
    if (!std::filesystem::exists(path, ec)) return out;
    if (!file.load(path, &error)) {
        // Unreadable as a whole: nothing of it is used, and it is kept aside as damaged.
        out.damaged = true;
    } else if (file.bytes().empty()) {
        return out;
    }
    const std::size_t records = 2 * rateEntries;
    // Example: the currency file needs 40 × 25 = 1000 bytes; a 990-byte file is damaged, records 0
    // to 38 are read, and the loop stops at record 39 because 975 + 25 > 990.
    if (file.bytes().size() < records * fieldWidth) out.damaged = true;
    for (std::size_t r = 0; r < records; ++r) {
        const std::size_t at = r * fieldWidth;
        if (at + fieldWidth > file.bytes().size()) break;  // a cut record is not read
        const unsigned char* p = file.bytes().data() + at;
        // Such a field keeps the fallback's text in its slot, while the later records are still
        // read.
        if (hasControlByte(p, fieldWidth)) {
            out.damaged = true;
            continue;
        }
        std::optional<std::string> text = file.readFixedText(r + 1, fieldWidth);
        if (!text) continue;
        std::string& slot = r < rateEntries ? out.table.names[r] : out.table.rates[r - rateEntries];
        slot = trimBlanks(*text);
    }
    if (out.damaged) {
        const std::filesystem::path target = damagedName(path);
        if (target.empty()) {
            out.moveError = "no free name";
        } else {
            // The error_code form reports a failed rename in moveError instead of throwing, and
            // the file then stays under its own name.
            std::filesystem::rename(path, target, ec);
            if (ec) out.moveError = ec.message();
            else out.movedTo = target;
        }
    }
    return out;
}

std::optional<std::string> unrepresentableText(const RateTable& table) {
    // Names are checked before rates; a text fails when its round trip through Windows-1252 does
    // not give it back unchanged.
    for (const auto* list : {&table.names, &table.rates})
        for (const std::string& t : *list)
            if (cp1252ToUtf8(utf8ToCp1252(t)) != t) return t;
    return std::nullopt;
}

bool saveRateFile(const std::filesystem::path& path, std::size_t fieldWidth, const RateTable& table,
                  std::string* error) {
    RecordFile file(fieldWidth);
    for (std::size_t k = 0; k < rateEntries; ++k) {
        file.writeFixedText(k + 1, table.names[k], fieldWidth);
        file.writeFixedText(k + 1 + rateEntries, table.rates[k], fieldWidth);
    }
    return file.save(path, error);
}

}  // namespace nubo::measures
