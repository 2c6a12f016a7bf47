// Random-access files of fixed-length records, numbered from 1, as the original
// platform wrote them: each record holds one value at its start, little-endian,
// texts in Windows-1252 on disk and UTF-8 in memory.
//
// The whole file is held in memory: load() reads it, the write* calls change the
// copy, save() replaces the file on disk whole (temporary file + rename), so a
// failure never leaves a half-written file. The temporary file is flushed to the
// disk before the rename and the folder after it, so a power cut leaves the old
// file or the new one; a temporary file that a killed run left behind is removed
// when its target is next loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nubo {

// A value stored with its 16-bit type code (variant).
struct Variant {
    enum Type : int16_t {
        Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5,
        Currency = 6, Date = 7, String = 8, Boolean = 11
    };
    int16_t type = Empty;
    double number = 0;   // Integer, Long, Single, Double, Currency, Date, Boolean (-1/0)
    std::string text;    // String (UTF-8)
};

// Why the last load() or save() failed, for a message in the user's language.
struct FileProblem {
    enum Kind {
        None,
        Folder,      // the path names a folder
        NotRegular,  // a FIFO, device or socket (or a link to one)
        TooLarge,    // more bytes than the records the caller reads can occupy
        System,      // the system refused: systemError holds errno
    };
    Kind kind = None;
    int systemError = 0;
    // The reason in English ("it is a folder", the C library's errno text).
    std::string reason() const;
};

class RecordFile {
public:
    explicit RecordFile(std::size_t recordLength);

    // Reads the whole file. A missing file gives an empty record file and
    // returns true. Returns false (with *error set) when the file exists but
    // cannot be read; the contents are then empty.
    // Only regular files (or links to them) are read, opened without blocking,
    // so a FIFO or a device never hangs the caller. Stale temporary files of
    // save() beside `path` are removed first.
    bool load(const std::filesystem::path& path, std::string* error = nullptr);
    // The same, failing with FileProblem::TooLarge when the file holds more than
    // `maxBytes`; no more than maxBytes + 1 bytes are ever read.
    bool load(const std::filesystem::path& path, std::string* error, std::size_t maxBytes);
    // Writes the whole file atomically. Returns false (with *error) on failure;
    // the file on disk is then unchanged.
    // A link is followed: the file it names is replaced. A target that is not
    // a regular file is refused.
    bool save(const std::filesystem::path& path, std::string* error = nullptr) const;
    // The reason of the last failed load() or save(); kind None after a success.
    const FileProblem& problem() const { return problem_; }

    // Removes temporary files that save() left beside `target` in runs that
    // were killed (their process no longer exists). Returns how many went.
    static int removeStaleTemporaries(const std::filesystem::path& target);

    std::size_t recordLength() const { return recordLength_; }
    // Number of records the file holds, counting a last partial one.
    std::size_t recordCount() const;
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    // Replaces the whole contents (text files are saved through the same writer).
    void setBytes(std::vector<unsigned char> bytes) { bytes_ = std::move(bytes); }

    // Readers give nullopt when the record lies beyond the end of the file, or
    // its value is cut short, or (text) its length does not fit the record.
    std::optional<int16_t> readInt16(std::size_t record) const;
    std::optional<int32_t> readInt32(std::size_t record) const;
    std::optional<float> readSingle(std::size_t record) const;
    std::optional<double> readDouble(std::size_t record) const;
    std::optional<std::string> readText(std::size_t record) const;                    // 16-bit length + bytes
    std::optional<std::string> readFixedText(std::size_t record, std::size_t width) const;  // blank-padded, trailing blanks kept
    std::optional<Variant> readVariant(std::size_t record) const;

    // Writers grow the file to the end of the written record (new bytes are 0)
    // and leave the rest of the record as it was. They return false when the
    // value does not fit in one record, or the file would pass 2 GB (the file
    // is then unchanged).
    bool writeInt16(std::size_t record, int16_t value);
    bool writeInt32(std::size_t record, int32_t value);
    bool writeSingle(std::size_t record, float value);
    bool writeDouble(std::size_t record, double value);
    bool writeText(std::size_t record, const std::string& utf8);
    bool writeFixedText(std::size_t record, const std::string& utf8, std::size_t width);  // cut or padded with blanks
    bool writeVariant(std::size_t record, const Variant& value);

private:
    // Byte offset of a record; nullopt for record 0 or on overflow.
    std::optional<std::size_t> recordOffset(std::size_t record) const;
    // Start of `size` bytes at the start of a record, or nullptr when they do
    // not fit in the record or in the loaded bytes.
    const unsigned char* readable(std::size_t record, std::size_t size) const;
    // Same for writing; grows the file. nullptr leaves the file unchanged.
    unsigned char* writable(std::size_t record, std::size_t size);
    // 16-bit length + bytes, `at` bytes into the record.
    std::optional<std::string> readCountedText(std::size_t record, std::size_t at) const;
    bool writeCountedText(std::size_t record, std::size_t at, const std::string& cp1252);

    bool fail(std::string* error, const std::string& message, FileProblem problem) const;

    std::size_t recordLength_;
    std::vector<unsigned char> bytes_;
    mutable FileProblem problem_;
};

// Windows-1252 <-> UTF-8. Characters with no Windows-1252 form become '?';
// the five undefined bytes map to U+FFFD on reading.
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace nubo
