#include "core/recordfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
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

// Temporary files of save() are named "<target>.tmp<pid>.<number>".
constexpr const char* kTempMarker = ".tmp";

// The process id of a temporary file's name after its marker; nullopt when
// the rest is not "<pid>.<number>", which is no file of ours.
std::optional<pid_t> temporaryOwner(std::string_view rest)
{
    std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9 || dot + 1 == rest.size())
        return std::nullopt;
    auto allDigits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1)) || rest.size() - dot - 1 > 9)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
}

// The file a chain of links ends at (the path itself when it is no link);
// a dangling link gives the file it would create. Gives up after 40 links,
// as the system does, leaving the rename to report the loop.
std::filesystem::path resolveLinks(std::filesystem::path path)
{
    namespace fs = std::filesystem;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return path;
        fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

void syncFolder(const std::filesystem::path& folder)
{
    std::string name = folder.empty() ? std::string(".") : folder.string();
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is already safe.
    ::fsync(fd);
    ::close(fd);
}

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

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

std::string FileProblem::reason() const
{
    switch (kind) {
    case None: return {};
    case Folder: return "it is a folder";
    case NotRegular: return "it is not a regular file";
    case TooLarge: return "it is larger than its records can be";
    case System: return systemError != 0 ? std::generic_category().message(systemError) : "unknown error";
    }
    return {};
}

bool RecordFile::fail(std::string* error, const std::string& message, FileProblem problem) const
{
    problem_ = problem;
    setError(error, message + ": " + problem.reason());
    return false;
}

bool RecordFile::load(const std::filesystem::path& path, std::string* error)
{
    return load(path, error, kMaxFileSize);
}

bool RecordFile::load(const std::filesystem::path& path, std::string* error, std::size_t maxBytes)
{
    bytes_.clear();
    problem_ = {};
    removeStaleTemporaries(path);
    const std::string what = "Cannot read file " + quoted(path);

    // Looked at before opening: a FIFO or a device must never be opened for
    // reading, which could block for ever or never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        return fail(error, what, {FileProblem::System, errno});
    }
    if (S_ISDIR(st.st_mode))
        return fail(error, what, {FileProblem::Folder, 0});
    if (!S_ISREG(st.st_mode))
        return fail(error, what, {FileProblem::NotRegular, 0});

    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(error, what, {FileProblem::System, errno});
    FdCloser closer{fd};
    // The file may have been replaced between the look and the open.
    if (::fstat(fd, &st) != 0)
        return fail(error, what, {FileProblem::System, errno});
    if (!S_ISREG(st.st_mode))
        return fail(error, what, {S_ISDIR(st.st_mode) ? FileProblem::Folder : FileProblem::NotRegular, 0});

    // One byte beyond the limit tells a file that is too large, whatever its
    // stated size, without reading the rest of it.
    const std::size_t limit = std::min(maxBytes, kMaxFileSize) + 1;
    std::vector<unsigned char> data;
    if (st.st_size > 0)
        data.reserve(std::min(limit, static_cast<std::size_t>(st.st_size)));
    std::array<unsigned char, 65536> chunk;
    while (data.size() < limit) {
        std::size_t want = std::min(chunk.size(), limit - data.size());
        ssize_t got = ::read(fd, chunk.data(), want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, "Error while reading file " + quoted(path), {FileProblem::System, errno});
        }
        if (got == 0)
            break;
        data.insert(data.end(), chunk.data(), chunk.data() + got);
    }
    if (data.size() > std::min(maxBytes, kMaxFileSize))
        return fail(error, what, {FileProblem::TooLarge, 0});
    bytes_ = std::move(data);
    return true;
}

int RecordFile::removeStaleTemporaries(const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    std::string prefix = target.filename().string() + kTempMarker;
    if (prefix.size() == std::strlen(kTempMarker))
        return 0;
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    std::vector<fs::path> stale;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "<target>.tmp<pid>.<number>": kept while that process still runs,
        // as it may be saving this very moment.
        auto pid = temporaryOwner(std::string_view(name).substr(prefix.size()));
        if (!pid)
            continue;
        if (*pid == ::getpid())
            continue;
        if (*pid > 0 && (::kill(*pid, 0) == 0 || errno == EPERM))
            continue;
        std::error_code kind;
        if (it->symlink_status(kind).type() == fs::file_type::regular)
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const auto& p : stale) {
        std::error_code ignored;
        if (fs::remove(p, ignored))
            ++removed;
    }
    return removed;
}

bool RecordFile::save(const std::filesystem::path& path, std::string* error) const
{
    namespace fs = std::filesystem;
    problem_ = {};
    const std::string what = "Cannot save file " + quoted(path);
    if (path.filename().empty()) {
        setError(error, what + ": no file name");
        problem_ = {FileProblem::System, EINVAL};
        return false;
    }

    // A link (to dotfiles kept elsewhere, say) stays a link: the file it names is replaced.
    fs::path target = resolveLinks(path);
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(error, what, {FileProblem::Folder, 0});
    if (exists && !S_ISREG(st.st_mode))
        return fail(error, what, {FileProblem::NotRegular, 0});

    // The temporary file sits next to the target so the final rename stays on
    // one file system and is atomic. Its name carries this process's id, so a
    // later run can tell a leftover from a save in progress.
    std::random_device device;
    const std::string base = target.filename().string() + kTempMarker + std::to_string(::getpid()) + ".";
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target.parent_path() / (base + std::to_string(device() % 100000000u));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(error, what, {FileProblem::System, errno});
    }
    if (fd < 0)
        return fail(error, what, {FileProblem::System, EEXIST});

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, what, {FileProblem::System, err});
    };
    // The replaced file's permissions carry over (a settings file kept private stays so).
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    std::size_t written = 0;
    while (written < bytes_.size()) {
        ssize_t n = ::write(fd, bytes_.data() + written, bytes_.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // On the disk before the rename: otherwise a power cut may leave the new
    // name pointing to an empty or zero-filled file.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, what, {FileProblem::System, err});
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, what, {FileProblem::System, err});
    }
    // The rename itself is kept only once the folder is on the disk.
    syncFolder(target.parent_path());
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
