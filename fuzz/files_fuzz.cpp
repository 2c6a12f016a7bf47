// libFuzzer targets for the file loaders, one per loader, chosen at build
// time with -DNUBO_LOADER=1..5: 1 the state file (main window and tool
// windows' records), 2 a data file, 3 the pages file, 4 a formula file with
// its flags file, 5 a notes file. Besides not crashing, what is read, written
// and read again must read the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/recordfile.h"
#include "files/formula_pages.h"
#include "files/notes_window.h"
#include "files/state_records.h"
#include "files/tool_records.h"

using namespace nubo;

namespace {

[[noreturn]] void mismatch() { std::abort(); }

template <typename T>
std::vector<unsigned char> written(const T& records, StateFileKind* kind)
{
    RecordFile f(stateRecordLength);
    FieldWriter out(f);
    if constexpr (std::is_same_v<T, MainStateRecords>)
        writeMainRecords(out, records, *kind);
    else
        records.write(out);
    return f.bytes();
}

// Reads T from the bytes, writes it, reads the written file from defaults and
// writes that again: both writes must be the same bytes.
template <typename T>
void roundTrip(const RecordFile& input, StateFileKind kind)
{
    T first;
    FieldReader in(input);
    if constexpr (std::is_same_v<T, MainStateRecords>)
        readMainRecords(in, first, kind);
    else
        first.read(in);
    auto once = written(first, &kind);
    RecordFile again(stateRecordLength);
    again.setBytes(once);
    T second;
    FieldReader in2(again);
    if constexpr (std::is_same_v<T, MainStateRecords>)
        readMainRecords(in2, second, kind);
    else
        second.read(in2);
    if (written(second, &kind) != once)
        mismatch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    std::string text(reinterpret_cast<const char*>(data), size);
#if NUBO_LOADER == 1 || NUBO_LOADER == 2
    // Small inputs are spread over the file: the input fills the records
    // from 1 and is repeated at the tool windows' records.
    RecordFile file(stateRecordLength);
    std::vector<unsigned char> image(2534 * stateRecordLength, 0);
    for (std::size_t k = 0; k < bytes.size() && k < image.size(); ++k) image[k] = bytes[k];
#if NUBO_LOADER == 1
    for (std::size_t k = 0; k < bytes.size() && (2106 * 25 + k) < image.size(); ++k) image[2106 * 25 + k] = bytes[k];
    if (size > 0 && data[0] & 1) image.resize(image.size() - (size % 4096));
    file.setBytes(image);
    roundTrip<MainStateRecords>(file, StateFileKind::State);
    roundTrip<ComplexWindowRecords>(file, StateFileKind::State);
    roundTrip<EquationWindowRecords>(file, StateFileKind::State);
    roundTrip<LinearSystemRecords>(file, StateFileKind::State);
    roundTrip<MatrixRecords>(file, StateFileKind::State);
    image.assign(2521 * stateRecordLength, 0);
    for (std::size_t k = 0; k < bytes.size() && (2439 * 25 + k) < image.size(); ++k) image[2439 * 25 + k] = bytes[k];
    file.setBytes(image);
    roundTrip<VectorRecords>(file, StateFileKind::State);
#else
    image.resize(1899 * stateRecordLength);
    if (size > 0 && data[0] & 1) image.resize(image.size() - (size % 4096));
    file.setBytes(image);
    roundTrip<MainStateRecords>(file, StateFileKind::Data);
#endif
#elif NUBO_LOADER == 3
    FormulaPages pages{};
    std::string joined = joinLines(cp1252ToUtf8(text));
    parsePageTexts(joined, pages, 0);
    std::string saved = joinLines(pagesFileText(pages));
    FormulaPages again{};
    parsePageTexts(saved, again, 0);
    if (joinLines(pagesFileText(again)) != saved)
        mismatch();
    (void)wellFormedPagesText(joined);
#elif NUBO_LOADER == 4
    // The first byte picks single or range and the page; a line feed after the
    // formula text starts the flags file.
    if (size == 0)
        return 0;
    bool range = data[0] & 1;
    int first = data[0] % 11;
    std::size_t split = text.find('\n', 1);
    std::string formula = text.substr(1, split == std::string::npos ? std::string::npos : split - 1);
    std::vector<unsigned char> flags;
    if (split != std::string::npos) flags.assign(bytes.begin() + static_cast<long>(split) + 1, bytes.end());
    FormulaPages pages{};
    std::string joined = joinLines(cp1252ToUtf8(formula));
    if (range) {
        parsePageTexts(joined, pages, first);
    } else if (auto saved = parseSinglePageFile(joined, pages[static_cast<std::size_t>(first)])) {
        FormulaPage back;
        std::string again = joinLines(singlePageFileText(pages, first));
        if (!parseSinglePageFile(again, back) || pageText(back) != pageText(pages[static_cast<std::size_t>(first)]))
            mismatch();
    }
    (void)readPageFlags(flags, range, first, first);
#elif NUBO_LOADER == 5
    if (auto note = notesFromFile(text)) {
        std::string file = notesToFile(*note);
        auto back = notesFromFile(file);
        if (!back || *back != *note)
            mismatch();
    }
#endif
    return 0;
}
