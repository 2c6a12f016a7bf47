/*
 * Reads and writes typed values at record numbers of a RecordFile. FieldReader changes a field
 * only when the stored value passes its check; otherwise it adds the record number to problems_,
 * unless lenient mode is on. Records of zero bytes are recognised by unwritten, and the
 * padded-text, flag-text and variant readers leave their field alone for them. FieldWriter
 * attempts every write and keeps a flag that turns false for good after the first failed one.
 * firstCharacters cuts UTF-8 texts to a character count for the counted-text writer.
 */
#include "files/record_fields.h"

#include <cmath>

namespace nubo {

namespace {

// Only spaces are trimmed; a text of nothing but blanks gives an empty string.
std::string trimBlanks(const std::string& s)
{
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string firstCharacters(const std::string& utf8, std::size_t maxChars)
{
    std::size_t i = 0, count = 0;
    while (i < utf8.size() && count < maxChars) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte, but only continuation bytes (10xxxxxx) are taken,
        // so a cut sequence counts as one character. Example: "é" (C3 A9) is one character of two
        // bytes.
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::size_t k = 1;
        while (k < len && i + k < utf8.size() && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80)
            ++k;
        i += k;
        ++count;
    }
    return utf8.substr(0, i);
}

void FieldReader::problem(std::size_t record)
{
    // In lenient mode failures are skipped without trace.
    if (!lenient_)
        problems_.push_back(record);
}

bool FieldReader::unwritten(std::size_t record) const
{
    // A record that cannot be read is not unwritten; the caller then judges it by its own read.
    auto raw = file_.readFixedText(record, stateRecordLength);
    if (!raw)
        return false;
    for (char c : *raw)
        if (c != '\0')
            return false;
    return true;
}

void FieldReader::int16(std::size_t record, int16_t& field)
{
    if (auto v = file_.readInt16(record))
        field = *v;
    else
        problem(record);
}

void FieldReader::int16(std::size_t record, int16_t& field, int16_t lo, int16_t hi)
{
    auto v = file_.readInt16(record);
    if (v && *v >= lo && *v <= hi)
        field = *v;
    else
        problem(record);
}

void FieldReader::flag16(std::size_t record, int16_t& field, int16_t setValue)
{
    auto v = file_.readInt16(record);
    // Both -1 and 1 are accepted as set and stored as setValue, so the field takes one form
    // whatever the file holds.
    if (v && *v == 0)
        field = 0;
    else if (v && (*v == -1 || *v == 1))
        field = setValue;
    else
        problem(record);
}

void FieldReader::real(std::size_t record, double& field)
{
    auto v = file_.readDouble(record);
    if (v && std::isfinite(*v))
        field = *v;
    else
        problem(record);
}

void FieldReader::realFlag(std::size_t record, bool& field)
{
    auto v = file_.readDouble(record);
    // Only the exact values -1, 0 and 1 pass; 0.5 is a problem.
    if (v && (*v == -1.0 || *v == 1.0 || *v == 0.0))
        field = *v != 0.0;
    else
        problem(record);
}

void FieldReader::single(std::size_t record, float& field, float lo, float hi)
{
    auto v = file_.readSingle(record);
    // NaN fails isfinite before the range test.
    if (v && std::isfinite(*v) && *v >= lo && *v <= hi)
        field = *v;
    else
        problem(record);
}

void FieldReader::text(std::size_t record, std::string& field)
{
    auto v = file_.readText(record);
    // The bound is in bytes: 4 × 23 = 92.
    if (v && v->size() <= 4 * countedTextMax && v->find('\0') == std::string::npos)
        field = std::move(*v);
    else
        problem(record);
}

void FieldReader::paddedText(std::size_t record, std::string& field)
{
    auto raw = file_.readFixedText(record, paddedTextWidth);
    if (!raw) {
        problem(record);
        return;
    }
    // Checked after the read so a record past the end is a problem, while an all-zero record
    // leaves the field unchanged.
    if (unwritten(record))
        return;
    if (raw->find('\0') != std::string::npos) {
        problem(record);
        return;
    }
    field = trimBlanks(*raw);
}

void FieldReader::flagText(std::size_t record, bool& field)
{
    if (unwritten(record))
        return;
    // The placeholder "?" matters in lenient mode, where a failed read adds no problem: the text
    // stays "?", matches no flag and leaves the field unchanged.
    std::string text = "?";
    auto before = problems_.size();
    paddedText(record, text);
    if (problems_.size() != before)
        return;
    if (text == "-1" || text == "1")
        field = true;
    else if (text == "0")
        field = false;
    else
        problem(record);
}

void FieldReader::variantFlag(std::size_t record, bool& field)
{
    auto v = file_.readVariant(record);
    if (!v) {
        problem(record);
        return;
    }
    if (v->type == Variant::Empty)
        return;  // never written
    if ((v->type == Variant::Integer || v->type == Variant::Boolean) &&
        (v->number == -1 || v->number == 0 || v->number == 1))
        field = v->number != 0;
    else
        problem(record);
}

void FieldWriter::int16(std::size_t record, int16_t value)
{
    // The write comes first so it is attempted even after an earlier failure; with ok_ first,
    // short-circuiting would skip it.
    ok_ = file_.writeInt16(record, value) && ok_;
}

void FieldWriter::real(std::size_t record, double value)
{
    ok_ = file_.writeDouble(record, value) && ok_;
}

void FieldWriter::realFlag(std::size_t record, bool value)
{
    // Set is written as -1.0, which realFlag reads back as set.
    real(record, value ? -1.0 : 0.0);
}

void FieldWriter::single(std::size_t record, float value)
{
    ok_ = file_.writeSingle(record, value) && ok_;
}

void FieldWriter::text(std::size_t record, const std::string& utf8)
{
    // Cut to 23 characters; the byte length is then left to writeText.
    ok_ = file_.writeText(record, firstCharacters(utf8, countedTextMax)) && ok_;
}

void FieldWriter::paddedText(std::size_t record, const std::string& utf8)
{
    ok_ = file_.writeFixedText(record, utf8, paddedTextWidth) && ok_;
}

void FieldWriter::flagText(std::size_t record, bool value)
{
    // Writes "-1" or "0", the forms flagText reads back.
    paddedText(record, value ? "-1" : "0");
}

void FieldWriter::variantFlag(std::size_t record, bool value)
{
    // Stored as an Integer variant of -1 or 0, which variantFlag accepts.
    variantInt(record, value ? -1 : 0);
}

void FieldWriter::variantInt(std::size_t record, int16_t value)
{
    Variant v;
    v.type = Variant::Integer;
    v.number = value;
    ok_ = file_.writeVariant(record, v) && ok_;
}

}  // namespace nubo
