#include "core/recordfile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>

namespace nubo {

namespace {

// Files of the original platform could not exceed 2 GB; refusing to grow
// beyond that also keeps a stray huge record number from exhausting memory.
constexpr std::size_t kMaxFileSize = 0x7FFFFFFF;

// Longest text a 16-bit signed length field can describe.
constexpr std::size_t kMaxTextLength = 0x7FFF;

uint16_t getU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t getU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t getU64(const unsigned char* p)
{
    return static_cast<uint64_t>(getU32(p)) | (static_cast<uint64_t>(getU32(p + 4)) << 32);
}

void putU16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

void putU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

float bitsToFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double bitsToDouble(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

uint32_t floatToBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

uint64_t doubleToBits(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// Code points of bytes 0x80-0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every Windows-1252 character lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char unicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] != 0 && kHighTable[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Rounds half to even, like the original platform's integer conversions, and
// reports whether the result fits in [lo, hi]. NaN never fits.
std::optional<double> roundInRange(double value, double lo, double hi)
{
    double r = std::nearbyint(value);
    if (!(r >= lo && r <= hi))
        return std::nullopt;
    return r;
}

std::string quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

void setError(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
}

std::string errnoSuffix(int err)
{
    if (err == 0)
        return {};
    return ": " + std::generic_category().message(err);
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            char32_t cp = kHighTable[b - 0x80];
            appendUtf8(out, cp != 0 ? cp : char32_t(0xFFFD));
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    while (i < n) {
        unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Length and allowed range of the second byte; the tight ranges reject
        // overlong forms, surrogates and values above U+10FFFF.
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2; cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3; cp = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4; cp = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A broken sequence becomes one '?' and reading resumes at the byte
        // that broke it, so a following valid character is not swallowed.
        std::size_t k = 1;
        for (; k < len; ++k) {
            if (i + k >= n)
                break;
            unsigned char b = byteAt(i + k);
            unsigned char min = k == 1 ? lo : 0x80;
            unsigned char max = k == 1 ? hi : 0xBF;
            if (b < min || b > max)
                break;
            cp = (cp << 6) | (b & 0x3F);
        }
        out += k == len ? unicodeToCp1252(cp) : '?';
        i += k;
    }
    return out;
}

RecordFile::RecordFile(std::size_t recordLength) : recordLength_(recordLength) {}

std::size_t RecordFile::recordCount() const
{
    if (recordLength_ == 0)
        return 0;
    return bytes_.size() / recordLength_ + (bytes_.size() % recordLength_ != 0 ? 1 : 0);
}

bool RecordFile::load(const std::filesystem::path& path, std::string* error)
{
    bytes_.clear();
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    if (ec) {
        setError(error, "Cannot read file " + quoted(path) + ": " + ec.message());
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        setError(error, "Cannot read file " + quoted(path) + ": it is a folder");
        return false;
    }

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "Cannot open file " + quoted(path) + errnoSuffix(errno));
        return false;
    }
    std::vector<unsigned char> data;
    std::array<char, 65536> chunk;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::streamsize got = in.gcount();
        if (got > 0)
            data.insert(data.end(), chunk.data(), chunk.data() + got);
    }
    if (in.bad()) {
        setError(error, "Error while reading file " + quoted(path) + errnoSuffix(errno));
        return false;
    }
    bytes_ = std::move(data);
    return true;
}

bool RecordFile::save(const std::filesystem::path& path, std::string* error) const
{
    namespace fs = std::filesystem;
    if (path.filename().empty()) {
        setError(error, "Cannot save to " + quoted(path) + ": no file name");
        return false;
    }

    // The temporary file sits next to the target so the final rename stays on
    // one file system and is atomic.
    std::random_device device;
    auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    fs::path temp;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long suffix = stamp ^ (static_cast<unsigned long long>(device()) << 16) ^
                                    static_cast<unsigned long long>(attempt);
        fs::path candidate = path;
        candidate += ".tmp" + std::to_string(suffix % 100000000ULL);
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            temp = candidate;
            break;
        }
    }
    if (temp.empty()) {
        setError(error, "Cannot save file " + quoted(path) + ": no free temporary file name");
        return false;
    }

    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        setError(error, "Cannot save file " + quoted(path) + ": cannot create " + quoted(temp) +
                            errnoSuffix(errno));
        // Nothing to remove: the file was not created.
        return false;
    }
    if (!bytes_.empty())
        out.write(reinterpret_cast<const char*>(bytes_.data()),
                  static_cast<std::streamsize>(bytes_.size()));
    out.flush();
    out.close();
    if (out.fail()) {
        int err = errno;
        fs::remove(temp, ec);
        setError(error, "Cannot save file " + quoted(path) + ": writing failed" + errnoSuffix(err));
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        setError(error, "Cannot save file " + quoted(path) + ": " + ec.message());
        return false;
    }
    return true;
}

std::optional<std::size_t> RecordFile::recordOffset(std::size_t record) const
{
    if (record == 0)
        return std::nullopt;
    if (recordLength_ != 0 && record - 1 > std::numeric_limits<std::size_t>::max() / recordLength_)
        return std::nullopt;
    return (record - 1) * recordLength_;
}

const unsigned char* RecordFile::readable(std::size_t record, std::size_t size) const
{
    if (recordLength_ == 0 || size > recordLength_)
        return nullptr;
    auto offset = recordOffset(record);
    if (!offset || *offset >= bytes_.size() || size > bytes_.size() - *offset)
        return nullptr;
    return bytes_.data() + *offset;
}

unsigned char* RecordFile::writable(std::size_t record, std::size_t size)
{
    // A zero record length has no valid record.
    if (recordLength_ == 0 || size > recordLength_)
        return nullptr;
    auto offset = recordOffset(record);
    if (!offset || *offset > kMaxFileSize || recordLength_ > kMaxFileSize - *offset)
        return nullptr;
    // A written record is always complete on disk, as the original platform did.
    std::size_t end = *offset + recordLength_;
    if (bytes_.size() < end)
        bytes_.resize(end, 0);
    return bytes_.data() + *offset;
}

std::optional<int16_t> RecordFile::readInt16(std::size_t record) const
{
    const unsigned char* p = readable(record, 2);
    if (!p)
        return std::nullopt;
    return static_cast<int16_t>(getU16(p));
}

std::optional<int32_t> RecordFile::readInt32(std::size_t record) const
{
    const unsigned char* p = readable(record, 4);
    if (!p)
        return std::nullopt;
    return static_cast<int32_t>(getU32(p));
}

std::optional<float> RecordFile::readSingle(std::size_t record) const
{
    const unsigned char* p = readable(record, 4);
    if (!p)
        return std::nullopt;
    return bitsToFloat(getU32(p));
}

std::optional<double> RecordFile::readDouble(std::size_t record) const
{
    const unsigned char* p = readable(record, 8);
    if (!p)
        return std::nullopt;
    return bitsToDouble(getU64(p));
}

std::optional<std::string> RecordFile::readCountedText(std::size_t record, std::size_t at) const
{
    const unsigned char* p = readable(record, at + 2);
    if (!p)
        return std::nullopt;
    auto length = static_cast<int16_t>(getU16(p + at));
    if (length < 0)
        return std::nullopt;
    std::size_t size = at + 2 + static_cast<std::size_t>(length);
    const unsigned char* whole = readable(record, size);
    if (!whole)
        return std::nullopt;
    return cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(whole + at + 2),
                                         static_cast<std::size_t>(length)));
}

bool RecordFile::writeCountedText(std::size_t record, std::size_t at, const std::string& cp1252)
{
    if (cp1252.size() > kMaxTextLength)
        return false;
    unsigned char* p = writable(record, at + 2 + cp1252.size());
    if (!p)
        return false;
    putU16(p + at, static_cast<uint16_t>(cp1252.size()));
    if (!cp1252.empty())
        std::memcpy(p + at + 2, cp1252.data(), cp1252.size());
    return true;
}

std::optional<std::string> RecordFile::readText(std::size_t record) const
{
    return readCountedText(record, 0);
}

std::optional<std::string> RecordFile::readFixedText(std::size_t record, std::size_t width) const
{
    const unsigned char* p = readable(record, width);
    if (!p)
        return std::nullopt;
    return cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), width));
}

std::optional<Variant> RecordFile::readVariant(std::size_t record) const
{
    const unsigned char* p = readable(record, 2);
    if (!p)
        return std::nullopt;
    Variant v;
    v.type = static_cast<int16_t>(getU16(p));
    auto payload = [&](std::size_t size) { return readable(record, 2 + size); };
    switch (v.type) {
    case Variant::Empty:
    case Variant::Null:
        return v;
    case Variant::Integer:
    case Variant::Boolean: {
        const unsigned char* q = payload(2);
        if (!q)
            return std::nullopt;
        auto value = static_cast<int16_t>(getU16(q + 2));
        if (v.type == Variant::Boolean)
            v.number = value != 0 ? -1 : 0;
        else
            v.number = value;
        return v;
    }
    case Variant::Long: {
        const unsigned char* q = payload(4);
        if (!q)
            return std::nullopt;
        v.number = static_cast<int32_t>(getU32(q + 2));
        return v;
    }
    case Variant::Single: {
        const unsigned char* q = payload(4);
        if (!q)
            return std::nullopt;
        v.number = bitsToFloat(getU32(q + 2));
        return v;
    }
    case Variant::Double:
    case Variant::Date: {
        const unsigned char* q = payload(8);
        if (!q)
            return std::nullopt;
        v.number = bitsToDouble(getU64(q + 2));
        return v;
    }
    case Variant::Currency: {
        const unsigned char* q = payload(8);
        if (!q)
            return std::nullopt;
        v.number = static_cast<double>(static_cast<int64_t>(getU64(q + 2))) / 10000.0;
        return v;
    }
    case Variant::String: {
        auto text = readCountedText(record, 2);
        if (!text)
            return std::nullopt;
        v.text = std::move(*text);
        return v;
    }
    default:
        return std::nullopt;
    }
}

bool RecordFile::writeInt16(std::size_t record, int16_t value)
{
    unsigned char* p = writable(record, 2);
    if (!p)
        return false;
    putU16(p, static_cast<uint16_t>(value));
    return true;
}

bool RecordFile::writeInt32(std::size_t record, int32_t value)
{
    unsigned char* p = writable(record, 4);
    if (!p)
        return false;
    putU32(p, static_cast<uint32_t>(value));
    return true;
}

bool RecordFile::writeSingle(std::size_t record, float value)
{
    unsigned char* p = writable(record, 4);
    if (!p)
        return false;
    putU32(p, floatToBits(value));
    return true;
}

bool RecordFile::writeDouble(std::size_t record, double value)
{
    unsigned char* p = writable(record, 8);
    if (!p)
        return false;
    putU64(p, doubleToBits(value));
    return true;
}

bool RecordFile::writeText(std::size_t record, const std::string& utf8)
{
    return writeCountedText(record, 0, utf8ToCp1252(utf8));
}

bool RecordFile::writeFixedText(std::size_t record, const std::string& utf8, std::size_t width)
{
    // Cut after conversion, so a multi-byte UTF-8 character is never split.
    std::string text = utf8ToCp1252(utf8);
    text.resize(width, ' ');
    unsigned char* p = writable(record, width);
    if (!p)
        return false;
    if (width != 0)
        std::memcpy(p, text.data(), width);
    return true;
}

bool RecordFile::writeVariant(std::size_t record, const Variant& value)
{
    // Everything is encoded first, so a value that cannot be stored leaves the
    // file unchanged.
    std::vector<unsigned char> data(2);
    putU16(data.data(), static_cast<uint16_t>(value.type));
    auto append = [&](std::size_t size) {
        data.resize(2 + size);
        return data.data() + 2;
    };
    switch (value.type) {
    case Variant::Empty:
    case Variant::Null:
        break;
    case Variant::Integer: {
        auto r = roundInRange(value.number, -32768.0, 32767.0);
        if (!r)
            return false;
        putU16(append(2), static_cast<uint16_t>(static_cast<int16_t>(*r)));
        break;
    }
    case Variant::Boolean:
        putU16(append(2), value.number != 0 ? 0xFFFF : 0);
        break;
    case Variant::Long: {
        auto r = roundInRange(value.number, -2147483648.0, 2147483647.0);
        if (!r)
            return false;
        putU32(append(4), static_cast<uint32_t>(static_cast<int32_t>(*r)));
        break;
    }
    case Variant::Single: {
        // Converting a finite double beyond the float range is undefined;
        // the original platform reported an overflow.
        if (std::isfinite(value.number) &&
            std::fabs(value.number) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        putU32(append(4), floatToBits(static_cast<float>(value.number)));
        break;
    }
    case Variant::Double:
    case Variant::Date:
        putU64(append(8), doubleToBits(value.number));
        break;
    case Variant::Currency: {
        // 2^63 is exact as a double; the upper bound is exclusive.
        auto r = roundInRange(value.number * 10000.0, -9223372036854775808.0,
                              std::nextafter(9223372036854775808.0, 0.0));
        if (!r)
            return false;
        putU64(append(8), static_cast<uint64_t>(static_cast<int64_t>(*r)));
        break;
    }
    case Variant::String: {
        std::string text = utf8ToCp1252(value.text);
        if (text.size() > kMaxTextLength)
            return false;
        unsigned char* q = append(2 + text.size());
        putU16(q, static_cast<uint16_t>(text.size()));
        if (!text.empty())
            std::memcpy(q + 2, text.data(), text.size());
        break;
    }
    default:
        return false;
    }
    unsigned char* p = writable(record, data.size());
    if (!p)
        return false;
    std::memcpy(p, data.data(), data.size());
    return true;
}

}  // namespace nubo
