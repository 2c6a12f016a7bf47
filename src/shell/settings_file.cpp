/*
 * Reads and writes the settings records 12 to 26 of a fixed-length record file through RecordFile.
 * loadSettingsFile loads the file under a size cap, then readAll checks each record with the small
 * readers below and keeps the default of any record that fails, collecting its number for a
 * message. writeSettingsRecords loads the current bytes, adds every settings record the file does
 * not yet hold whole, writes each one from SettingsRecords through writeRecord, and saves only
 * when every write succeeded. colourToSingle and colourFromSingle convert between Colour and the
 * single the file stores.
 */
#include "shell/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <system_error>

#include "core/recordfile.h"

namespace nubo {

namespace {

// A float holds every integer up to 2^24 exactly, so comparing against this bound is exact.
constexpr float maxColour = 16777215.0f;  // &H00FFFFFF
// The date range of the original platform: 1 January 100 to 31 December 9999.
constexpr double minDate = -657434.0;
// An exclusive bound, since readAlarm tests `<`: any time of day on the last day passes.
constexpr double maxDateEnd = 2958466.0;

// A stored 0 reads as 0, and both -1 and 1 read as -1. Any other value, such as 2, gives nullopt,
// so the record is listed as unreadable.
std::optional<int16_t> readFlag(const RecordFile& f, int record)
{
    auto v = f.readInt16(record);
    if (!v)
        return std::nullopt;
    if (*v == 0)
        return int16_t{0};
    // Some writers stored "set" as 1 rather than -1.
    if (*v == -1 || *v == 1)
        return int16_t{-1};
    return std::nullopt;
}

// Both bounds are inclusive: with 0..2, a sound of 2 passes and 3 is refused.
std::optional<int16_t> readRange(const RecordFile& f, int record, int16_t lo, int16_t hi)
{
    auto v = f.readInt16(record);
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

std::optional<float> readColour(const RecordFile& f, int record)
{
    auto v = f.readSingle(record);
    // A value is accepted when it is finite and from 0 to maxColour, or when it equals
    // systemColourSingle exactly; -1 and NaN are refused, 2^31 is accepted.
    if (!v || !std::isfinite(*v) || ((*v < 0.0f || *v > maxColour) && *v != systemColourSingle))
        return std::nullopt;
    return v;
}

// nullopt: unreadable; an inner nullopt: the alarm is unset.
std::optional<std::optional<double>> readAlarm(const RecordFile& f, int record)
{
    // The outer optional tells whether the record could be used; the inner one whether an alarm is
    // set.
    auto v = f.readVariant(record);
    if (!v)
        return std::nullopt;
    if (v->type == Variant::Empty)
        return std::optional<double>{};
    if (v->type == Variant::Date && std::isfinite(v->number) && v->number >= minDate &&
        v->number < maxDateEnd)
        return std::optional<double>{v->number};
    return std::nullopt;
}

void readAll(const RecordFile& f, SettingsLoad& out)
{
    SettingsRecords& s = out.records;
    // On nullopt the field keeps the default it had when `out` was built, and the record is
    // listed. The calls below run in ascending record order, so `unreadable` stays ascending. For
    // the alarm, *value is itself an optional<double>, which is assigned to the field whole.
    auto take = [&](int record, auto value, auto& field) {
        if (value)
            field = *value;
        else
            out.unreadable.push_back(record);
    };
    take(DateFormatRecord, readRange(f, DateFormatRecord, 0, 1), s.dateFormat);
    take(SaveOnExitRecord, readFlag(f, SaveOnExitRecord), s.saveOnExit);
    auto language = f.readText(LanguageRecord);
    // An empty language text is taken as "it" rather than listed as unreadable.
    if (language && language->empty())
        language = "it";
    take(LanguageRecord, language, s.language);
    // The reserved record has no range check: any readable int16 is kept, so it can be written
    // back unchanged.
    take(ReservedRecord, f.readInt16(ReservedRecord), s.reserved);
    take(SoundRecord, readRange(f, SoundRecord, 0, 2), s.soundMode);
    take(AlgebraicActiveRecord, readFlag(f, AlgebraicActiveRecord), s.algebraicActive);
    take(PageRecord, readRange(f, PageRecord, 0, 10), s.page);
    take(DisplayBackRecord, readColour(f, DisplayBackRecord), s.displayBack);
    take(CalculatorBackRecord, readColour(f, CalculatorBackRecord), s.calculatorBack);
    take(DisplayForeRecord, readColour(f, DisplayForeRecord), s.displayFore);
    take(CalculatorForeRecord, readColour(f, CalculatorForeRecord), s.calculatorFore);
    take(LeftJustifiedRecord, readFlag(f, LeftJustifiedRecord), s.leftJustified);
    take(AlarmTimeRecord, readAlarm(f, AlarmTimeRecord), s.alarmTime);
    take(AlarmSetRecord, readFlag(f, AlarmSetRecord), s.alarmSet);
    take(AlarmRecurringRecord, readFlag(f, AlarmRecurringRecord), s.alarmRecurring);
}

// Builds the list for the message, so {16, 19} gives "16, 19".
std::string recordList(const std::vector<int>& records)
{
    std::string text;
    for (int r : records) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(r);
    }
    return text;
}

void listAll(SettingsLoad& out)
{
    // The list is cleared first, so records that readAll has already listed are not repeated.
    out.unreadable.clear();
    for (int r = firstSettingsRecord; r <= lastSettingsRecord; ++r)
        out.unreadable.push_back(r);
}

bool writeRecord(RecordFile& f, int record, const SettingsRecords& s)
{
    // Returns false only when a write fails, for example a language text too long for its record.
    switch (record) {
    case DateFormatRecord: return f.writeInt16(record, s.dateFormat);
    case SaveOnExitRecord: return f.writeInt16(record, s.saveOnExit);
    case LanguageRecord: return f.writeText(record, s.language);
    case ReservedRecord: return f.writeInt16(record, s.reserved);
    case SoundRecord: return f.writeInt16(record, s.soundMode);
    case AlgebraicActiveRecord: return f.writeInt16(record, s.algebraicActive);
    case PageRecord: return f.writeInt16(record, s.page);
    case DisplayBackRecord: return f.writeSingle(record, s.displayBack);
    case CalculatorBackRecord: return f.writeSingle(record, s.calculatorBack);
    case DisplayForeRecord: return f.writeSingle(record, s.displayFore);
    case CalculatorForeRecord: return f.writeSingle(record, s.calculatorFore);
    case LeftJustifiedRecord: return f.writeInt16(record, s.leftJustified);
    case AlarmTimeRecord: {
        Variant v;
        // With no alarm set, `v` is written as constructed, without the Date type.
        if (s.alarmTime) {
            v.type = Variant::Date;
            v.number = *s.alarmTime;
        }
        return f.writeVariant(record, v);
    }
    case AlarmSetRecord: return f.writeInt16(record, s.alarmSet);
    case AlarmRecurringRecord: return f.writeInt16(record, s.alarmRecurring);
    default: return true;  // not a settings record: ignored
    }
}

void setError(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
}

}  // namespace

float colourToSingle(Colour colour) {
    // Only the low 24 bits are kept: 0x0100FFFF is stored as 65535.0f.
    return isSystemColour(colour) ? systemColourSingle : static_cast<float>(colour & 0xFFFFFF);
}

Colour colourFromSingle(float value) {
    if (value == systemColourSingle) return colourButtonFace;
    // A negated test, so NaN also fails it and gives 0. An accepted value is truncated: 255.7
    // gives 255.
    if (!(value >= 0.0f && value <= maxColour)) return 0;
    return static_cast<Colour>(value);
}

SettingsLoad loadSettingsFile(const std::filesystem::path& file)
{
    SettingsLoad out;
    try {
        // Also when the file itself is missing: a first save may have been cut short.
        RecordFile::removeStaleTemporaries(file);
        // The error_code overload does not throw; any status other than not_found goes on to load,
        // which reports its own failure.
        std::error_code ec;
        auto status = std::filesystem::status(file, ec);
        if (status.type() == std::filesystem::file_type::not_found)
            return out;
        out.fileExisted = true;
        RecordFile f(settingsRecordLength);
        std::string error;
        // On a failed load no record is read: all fifteen are listed and the defaults stand.
        if (!f.load(file, &error, settingsFileMaxBytes)) {
            listAll(out);
            out.unusable = true;
            out.problem = f.problem();
            out.message = error + "; default settings are used";
            return out;
        }
        readAll(f, out);
        // With one record, {16}, the text says "record 16"; with {16, 19} it says "records 16,
        // 19".
        if (!out.unreadable.empty())
            out.message = "Settings file \"" + file.string() + "\" is damaged: record" +
                          (out.unreadable.size() > 1 ? "s " : " ") + recordList(out.unreadable) +
                          " could not be read; default values are used";
    } catch (const std::exception& e) {
        // Out of memory on an absurdly large file, say: start from the defaults.
        out.records = SettingsRecords{};
        listAll(out);
        out.unusable = true;
        out.problem = {FileProblem::System, ENOMEM};
        out.message = std::string("Cannot read the settings file: ") + e.what() +
                      "; default settings are used";
    }
    return out;
}

bool writeSettingsRecords(const std::filesystem::path& file, const SettingsRecords& s,
                          std::initializer_list<int> records, std::string* error)
{
    return writeSettingsRecords(file, s, records, error, nullptr);
}

bool writeSettingsRecords(const std::filesystem::path& file, const SettingsRecords& s,
                          std::initializer_list<int> records, std::string* error, FileProblem* problem)
{
    // Cleared first, so a value that does not fit leaves the kind None.
    if (problem)
        *problem = {};
    try {
        RecordFile f(settingsRecordLength);
        auto failed = [&] {
            if (problem)
                *problem = f.problem();
            return false;
        };
        // A file beyond the records is refused, not cut down to them.
        if (!f.load(file, error, settingsFileMaxBytes))
            return failed();
        std::vector<int> todo(records);
        for (int r = firstSettingsRecord; r <= lastSettingsRecord; ++r) {
            // Record r takes bytes (r-1)*34 up to r*34. A file of 476 bytes holds records 1 to 14
            // whole, so records 15 to 26 are added to the list. A record that is already listed is
            // then written twice, to the same value.
            if (f.bytes().size() < static_cast<std::size_t>(r) * settingsRecordLength)
                todo.push_back(r);
        }
        for (int r : todo) {
            if (!writeRecord(f, r, s)) {
                setError(error, "Setting record " + std::to_string(r) +
                                    " does not fit in its record of the settings file");
                // Returning before save leaves the file on disk unchanged.
                return false;
            }
        }
        if (!f.save(file, error))
            return failed();
        return true;
    } catch (const std::exception& e) {
        if (problem)
            *problem = {FileProblem::System, ENOMEM};
        setError(error, std::string("Cannot write the settings file: ") + e.what());
        return false;
    }
}

}  // namespace nubo
