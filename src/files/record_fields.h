// Typed fields of the 25-byte record files (the state file nubo.mcd, the
// vector file ".mcd", data files *.95d), read and written with the rules every
// loader of the program keeps:
//  - a value that cannot be read (past the end, cut short, a flag that is not
//    -1, 0 or 1, a number out of its range or not finite, a text longer than
//    its record) leaves its field as it was and is counted as a problem;
//  - a record of zero bytes, which the original program leaves unwritten,
//    reads quietly: fields whose zero form is a valid value take it, the
//    others (blank-padded texts, variants) keep their value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/recordfile.h"

namespace nubo {

// Record length of the state, vector and data files.
constexpr std::size_t stateRecordLength = 25;
// Width of the blank-padded texts the tool windows write.
constexpr std::size_t paddedTextWidth = 25;
// Longest text with a 16-bit length prefix that fits one record.
constexpr std::size_t countedTextMax = stateRecordLength - 2;

class FieldReader {
public:
    explicit FieldReader(const RecordFile& file) : file_(file) {}

    // 16-bit integer, any value, or within [lo, hi].
    void int16(std::size_t record, int16_t& field);
    void int16(std::size_t record, int16_t& field, int16_t lo, int16_t hi);
    // 16-bit flag: -1 or 1 read as `setValue`, 0 as 0.
    void flag16(std::size_t record, int16_t& field, int16_t setValue = -1);
    // Eight-byte double; non-finite values are refused.
    void real(std::size_t record, double& field);
    // Double holding a flag (-1 or 1 set, 0 clear), as the equation window stores visibility.
    void realFlag(std::size_t record, bool& field);
    // Four-byte single, finite, within [lo, hi].
    void single(std::size_t record, float& field, float lo, float hi);
    // Text with a 16-bit length prefix, at most one record long.
    void text(std::size_t record, std::string& field);
    // 25 blank-padded characters, read back with blanks trimmed on both sides.
    void paddedText(std::size_t record, std::string& field);
    // Padded text "-1" (set) or "0" (clear); 1 is taken as set.
    void flagText(std::size_t record, bool& field);
    // Variant of type integer (or boolean) holding -1, 1 (set) or 0.
    void variantFlag(std::size_t record, bool& field);

    // Marks the values read from here on as possibly foreign: a value that
    // cannot be read is skipped without counting as a problem.
    void setLenient(bool lenient) { lenient_ = lenient; }

    // Records whose value could not be read, in reading order.
    const std::vector<std::size_t>& problems() const { return problems_; }
    bool clean() const { return problems_.empty(); }

private:
    void problem(std::size_t record);
    // True when the record lies inside the file and holds only zero bytes.
    bool unwritten(std::size_t record) const;

    const RecordFile& file_;
    std::vector<std::size_t> problems_;
    bool lenient_ = false;
};

class FieldWriter {
public:
    explicit FieldWriter(RecordFile& file) : file_(file) {}

    void int16(std::size_t record, int16_t value);
    void real(std::size_t record, double value);
    void realFlag(std::size_t record, bool value);
    void single(std::size_t record, float value);
    // Cut to 23 characters, the most a record holds.
    void text(std::size_t record, const std::string& utf8);
    void paddedText(std::size_t record, const std::string& utf8);
    void flagText(std::size_t record, bool value);
    void variantFlag(std::size_t record, bool value);
    void variantInt(std::size_t record, int16_t value);

    // False when some value could not be stored (the record number out of
    // the file's range); the values before it are written.
    bool ok() const { return ok_; }

private:
    RecordFile& file_;
    bool ok_ = true;
};

// The first `maxChars` characters of a UTF-8 text (a broken sequence counts as one).
std::string firstCharacters(const std::string& utf8, std::size_t maxChars);

}  // namespace nubo
