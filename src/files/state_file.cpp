/*
 * Moves the calculator model between memory and its files. capture reads the model into
 * MainStateRecords, and apply writes one back; readMainRecords and writeMainRecords turn those
 * records into fields of a RecordFile. loadState fills image_ and vectorImage_ at start-up and
 * keeps their bytes in imageAtStart_ and vectorLoaded_; saveState later merges, writes and
 * compares against those copies, so loadState must run first. Damaged program files go to
 * setAsideDamaged, while failed saves and rejected data files go to failureMessage. The pages file
 * is plain text handled by loadPages and savePages.
 */
#include "files/state_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "files/formula_pages.h"
#include "files/notes_window.h"
#include "formula/evaluator.h"
#include "rpn/main_window.h"
#include "shell/program.h"
#include "shell/settings_file.h"

namespace nubo {

namespace fs = std::filesystem;

namespace {

// Texts of this file's messages.
constexpr int textDamaged = 22401;
constexpr int textRenamed = 22402;
constexpr int textNotDataSize = 29020;
constexpr int textNotDataValues = 29021;

// FieldReader lists the record numbers it could not read. loadState uses this to ask about a
// single record, the display caption.
bool hasProblemAt(const FieldReader& in, std::size_t record)
{
    const auto& p = in.problems();
    return std::find(p.begin(), p.end(), record) != p.end();
}

}  // namespace

StateFile::StateFile(Program& program)
    : program_(program), image_(stateRecordLength), vectorImage_(stateRecordLength)
{
}

// Either out-pointer may be null. tooLong is cleared first, so callers see false on every other
// failure.
std::optional<std::string> StateFile::readSmallFile(const fs::path& path, bool* tooLong, std::string* error)
{
    if (tooLong)
        *tooLong = false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        if (error)
            *error = ec.message();
        return std::nullopt;
    }
    if (size > maxTextFileSize) {
        if (tooLong)
            *tooLong = true;
        if (error)
            *error = "longer than 16 MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot be opened";
        return std::nullopt;
    }
    std::string data;
    // The size is taken before the file is opened, so a file that has since shrunk is cut to what
    // was actually read (gcount). Only a hard stream error (bad) counts as a failure, not a short
    // read.
    data.resize(static_cast<std::size_t>(size));
    in.read(data.data(), static_cast<std::streamsize>(size));
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (in.bad()) {
        if (error)
            *error = "read error";
        return std::nullopt;
    }
    return data;
}

// Callers may have set the hourglass before a save, so the pointer is reset first. An empty reason
// shows text 4025 alone.
void StateFile::failureMessage(const std::string& reason)
{
    program_.platform().setMousePointer(MousePointer::Default);
    program_.platform().messageBox(program_.text(4025) + (reason.empty() ? "" : "\r\n" + reason), MsgButtons::Ok,
                                   MsgIcon::Exclamation, "Nubo!");
}

fs::path StateFile::setAsideDamaged(const fs::path& path)
{
    std::error_code ec;
    fs::path target = path;
    target += ".damaged";
    // Tries path.damaged, then .damaged-2 and onward. The loop stops at the first free name or
    // when n reaches 1000. symlink_status makes a dangling link count as a taken name.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) {
        target = path;
        target += ".damaged-" + std::to_string(n);
    }
    // A failed rename clears target. The message then names only the original file, and the caller
    // gets an empty path.
    fs::rename(path, target, ec);
    if (ec)
        target.clear();
    program_.platform().setMousePointer(MousePointer::Default);
    std::string text = program_.text(textDamaged) + "\r\n" + path.string();
    if (!target.empty())
        text += "\r\n" + program_.text(textRenamed) + "\r\n" + target.string();
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
    return target;
}

bool StateFile::saveBytes(const fs::path& path, std::vector<unsigned char> bytes)
{
    // A record length of 1 lets the RecordFile treat the bytes as a flat file. Its save puts the
    // reason for a failure into error.
    RecordFile file(1);
    file.setBytes(std::move(bytes));
    std::string error;
    if (file.save(path, &error))
        return true;
    failureMessage(error);
    return false;
}

// Deletes each entry in the target's folder whose name is the target's name plus ".tmp" followed
// by at least one more character. For example, nubo.mcd.tmp1 is deleted but nubo.mcd.tmp is not. A
// folder that cannot be listed, or an entry that cannot be removed, is skipped without a message.
void StateFile::removeStaleTemporaries(const fs::path& target)
{
    // A save killed half-way leaves its temporary beside the target.
    std::error_code ec;
    const std::string prefix = target.filename().string() + ".tmp";
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// A missing file returns true, so start-up carries on with an empty image. A file over
// maxTextFileSize is renamed without being read and returns false. If file_size fails, the size
// check is skipped and load decides.
bool StateFile::loadImage(RecordFile& image, const fs::path& path)
{
    removeStaleTemporaries(path);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return true;
    auto size = fs::file_size(path, ec);
    if (!ec && size > maxTextFileSize) {
        setAsideDamaged(path);
        return false;
    }
    std::string error;
    if (!image.load(path, &error)) {
        failureMessage(error);
        return false;
    }
    return true;
}

MainStateRecords StateFile::capture()
{
    MainWindow& main = program_.mainWindow();
    MainStateRecords r;
    r.calc = main.state;
    r.carried = carried_;
    // Dates are swapped back only when the USA format is on, and apply swaps them again when
    // loading. Only the current page's formulaChecked is captured.
    const bool usa = main.state.dateFormatUSA != 0;
    for (std::size_t l = 0; l < stateCaptionLabels.size(); ++l) {
        std::string caption = main.control(stateCaptionLabels[l]).caption;
        // Dates are kept in day/month order whatever the format shown.
        if (usa && (l == finDataCaption || l == displayCaption))
            caption = swapDateOrder(caption);
        r.captions[l] = caption;
    }
    r.notesWindowShown = program_.notesWindow().shownFlag() ? 1 : 0;
    FormulaEvaluator& ev = main.formula();
    r.angleFactor = ev.angleFactor;
    r.settingsReserved = program_.settings.reserved;
    // The complex memories A-D belong to the program: the complex and equation windows fill them.
    for (std::size_t m = 0; m < 4; ++m) {
        r.complexMemories.modulus[m] = program_.complexMemories[m].modulus;
        r.complexMemories.angle[m] = program_.complexMemories[m].angle;
    }
    r.alwaysOnTop = program_.alwaysOnTop ? -1 : 0;
    r.pageFlags.currentPage = static_cast<int16_t>(ev.currentPage);
    r.pageFlags.constantsNaming = ev.constantsNaming ? -1 : 0;
    r.pageFlags.formulaChecked = ev.pages[static_cast<std::size_t>(ev.currentPage)].formulaChecked;
    for (std::size_t p = 0; p < PageFlagRecords::pages; ++p) {
        r.pageFlags.boxChecked[p] = ev.pages[p].boxChecked;
        r.pageFlags.storedChecked[p] = ev.pages[p].storedChecked;
    }
    r.colours = {colourToSingle(program_.displayBack), colourToSingle(program_.calculatorBack),
                 colourToSingle(program_.displayFore), colourToSingle(program_.calculatorFore)};
    return r;
}

// A Data file carries only part of the model. The mantissa and exponent captions are cleared,
// because their records hold numbers in that layout, and nothing after the angle factor is
// applied. For State, the captions as shown are kept for takePendingCaptions.
void StateFile::apply(const MainStateRecords& r, StateFileKind kind)
{
    MainWindow& main = program_.mainWindow();
    main.state = r.calc;
    carried_ = r.carried;
    const bool usa = r.calc.dateFormatUSA != 0;
    std::array<std::string, 9> shown;
    for (std::size_t l = 0; l < stateCaptionLabels.size(); ++l) {
        std::string caption = r.captions[l];
        if (kind == StateFileKind::Data && (l == mantissaCaption || l == esponenteCaption))
            caption.clear();
        if (usa && (l == finDataCaption || l == displayCaption))
            caption = swapDateOrder(caption);
        main.control(stateCaptionLabels[l]).caption = caption;
        shown[l] = caption;
    }
    if (kind == StateFileKind::State)
        pendingCaptions_ = shown;
    FormulaEvaluator& ev = main.formula();
    ev.angleFactor = r.angleFactor;
    if (kind == StateFileKind::Data)
        return;
    program_.notesWindow().restoreShownFlag(r.notesWindowShown != 0);
    program_.settings.reserved = r.settingsReserved;
    for (std::size_t m = 0; m < 4; ++m)
        program_.complexMemories[m] = {r.complexMemories.modulus[m], r.complexMemories.angle[m]};
    program_.alwaysOnTop = r.alwaysOnTop != 0;
    ev.currentPage = r.pageFlags.currentPage;
    ev.constantsNaming = r.pageFlags.constantsNaming != 0;
    for (std::size_t p = 0; p < PageFlagRecords::pages; ++p) {
        ev.pages[p].boxChecked = r.pageFlags.boxChecked[p];
        ev.pages[p].storedChecked = r.pageFlags.storedChecked[p];
    }
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formulaChecked = r.pageFlags.formulaChecked;
    program_.displayBack = colourFromSingle(r.colours[0]);
    program_.calculatorBack = colourFromSingle(r.colours[1]);
    program_.displayFore = colourFromSingle(r.colours[2]);
    program_.calculatorFore = colourFromSingle(r.colours[3]);
}

// Gives the captions out once. A moved-from optional still holds a value, so the explicit reset is
// what makes a second call return nullopt.
std::optional<std::array<std::string, 9>> StateFile::takePendingCaptions()
{
    auto out = std::move(pendingCaptions_);
    pendingCaptions_.reset();
    return out;
}

void StateFile::loadState()
{
    const fs::path path = program_.platform().dataDir() / stateFileName;
    displayCaptionLost_ = false;
    if (loadImage(image_, path) && !image_.bytes().empty()) {
        // r starts from capture, so any field that cannot be read keeps the model's current value
        // instead of a default.
        MainStateRecords r = capture();
        FieldReader in(image_);
        readMainRecords(in, r, StateFileKind::State);
        apply(r, StateFileKind::State);
        // The display caption is one of the captions that start at record 1889, which is why its
        // problem is looked up at 1889 + displayCaption.
        displayCaptionLost_ = hasProblemAt(in, 1889 + displayCaption);
        checkToolRecords();
        if (!in.clean() || !toolRecordsClean_)
            setAsideDamaged(path);
    }
    // This copy is taken after checkToolRecords may have rewritten records, and also when no file
    // was read. saveState treats only blocks that differ from it as changed.
    imageAtStart_ = image_.bytes();
    const fs::path vectorPath = program_.platform().dataDir() / vectorFileName;
    if (loadImage(vectorImage_, vectorPath) && !vectorImage_.bytes().empty()) {
        VectorRecords v;
        FieldReader in(vectorImage_);
        v.read(in);
        if (!in.clean()) {
            // What could be read goes back in place of the unreadable values.
            FieldWriter out(vectorImage_);
            v.write(out);
            setAsideDamaged(vectorPath);
        }
    }
    vectorLoaded_ = vectorImage_.bytes();
}

void StateFile::checkToolRecords()
{
    // The windows read their records when they open; a damaged record is
    // found here once, and rewritten from what could be read.
    toolRecordsClean_ = true;
    // Each record type arrives as a fresh default object taken by value, is read over the image
    // and, on any problem, is written back. A single damaged type clears toolRecordsClean_, which
    // makes loadState rename nubo.mcd.
    auto check = [this](auto records) {
        FieldReader in(image_);
        records.read(in);
        if (!in.clean()) {
            toolRecordsClean_ = false;
            FieldWriter out(image_);
            records.write(out);
        }
    };
    check(ComplexWindowRecords{});
    check(EquationWindowRecords{});
    check(LinearSystemRecords{});
    check(MatrixRecords{});
}

bool StateFile::saveState()
{
    const fs::path path = program_.platform().dataDir() / stateFileName;
    // Windows that write their records straight into the file have done so
    // since start-up: the state goes over the file as it is now, with the
    // records changed in the image since then.
    RecordFile current(stateRecordLength);
    std::error_code ec;
    // The merge walks image_ in stateRecordLength blocks. A block that differs from imageAtStart_,
    // or lies beyond its end, is copied over the disk contents, which grow with zeros if needed.
    // Unchanged blocks keep the disk bytes. For example, if only the block at 3L changed, only
    // bytes 3L to 4L of the file are replaced. If the file is missing, too large or unreadable,
    // image_ is used as it is.
    if (fs::exists(path, ec) && fs::file_size(path, ec) <= maxTextFileSize && !ec && current.load(path)) {
        std::vector<unsigned char> merged = current.bytes();
        const auto& now = image_.bytes();
        for (std::size_t at = 0; at < now.size(); at += stateRecordLength) {
            std::size_t end = std::min(now.size(), at + stateRecordLength);
            bool changed = imageAtStart_.size() < end ||
                           !std::equal(now.begin() + static_cast<long>(at), now.begin() + static_cast<long>(end),
                                       imageAtStart_.begin() + static_cast<long>(at));
            if (!changed)
                continue;
            if (merged.size() < end)
                merged.resize(end, 0);
            std::copy(now.begin() + static_cast<long>(at), now.begin() + static_cast<long>(end),
                      merged.begin() + static_cast<long>(at));
        }
        image_.setBytes(std::move(merged));
    }
    // The main records are written after the merge, so they win over anything the merge brought in
    // from disk.
    MainStateRecords r = capture();
    FieldWriter out(image_);
    writeMainRecords(out, r, StateFileKind::State);
    std::string error;
    bool ok = out.ok() && image_.save(path, &error);
    // imageAtStart_ moves forward only after a successful save, so a failed save keeps its blocks
    // marked as changed for the next attempt.
    if (ok)
        imageAtStart_ = image_.bytes();
    else
        failureMessage(error);
    // The vector file is saved only when its image differs from what was loaded or last saved. A
    // vector failure shows a message only if the state save succeeded, so at most one message
    // appears per call.
    if (vectorImage_.bytes() != vectorLoaded_) {
        if (vectorImage_.save(program_.platform().dataDir() / vectorFileName, &error))
            vectorLoaded_ = vectorImage_.bytes();
        else if (ok) {
            failureMessage(error);
            ok = false;
        }
    }
    return ok;
}

// If the file is missing or cannot be read, all check flags are cleared. An over-long file is
// renamed; other read errors are shown.
void StateFile::loadPages()
{
    const fs::path path = program_.platform().dataDir() / pagesFileName;
    FormulaEvaluator& ev = program_.mainWindow().formula();
    auto clearFlags = [&ev] {
        for (FormulaPage& p : ev.pages) {
            p.formulaChecked = false;
            p.boxChecked.fill(false);
            p.storedChecked.fill(false);
        }
    };
    removeStaleTemporaries(path);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        clearFlags();
        return;
    }
    bool tooLong = false;
    std::string error;
    auto data = readSmallFile(path, &tooLong, &error);
    if (!data) {
        clearFlags();
        if (tooLong)
            setAsideDamaged(path);
        else
            failureMessage(error);
        return;
    }
    // The text is converted from CP-1252 and its lines are joined before parsePageTexts fills the
    // pages from page 0. A badly formed text keeps what was parsed, but it loses its flags and the
    // file is renamed.
    std::string joined = joinLines(cp1252ToUtf8(*data));
    parsePageTexts(joined, ev.pages, 0);
    if (!wellFormedPagesText(joined)) {
        clearFlags();
        setAsideDamaged(path);
    }
    // The keypad shows the current page (before the window is loaded: no events).
    MainWindow& main = program_.mainWindow();
    const FormulaPage& page = ev.pages[static_cast<std::size_t>(ev.currentPage)];
    main.control("display").caption = page.formula;
    // The eight box texts go both into the val_x controls and into the evaluator's boxWork, so the
    // two start out matching.
    for (std::size_t k = 0; k < 8; ++k) {
        main.control("val_x", static_cast<int>(k)).caption = page.boxText[k];
        ev.boxWork[k] = page.boxText[k];
    }
    main.control("livel").caption = std::to_string(ev.currentPage);
}

bool StateFile::savePages()
{
    MainWindow& main = program_.mainWindow();
    FormulaEvaluator& ev = main.formula();
    // The formula being edited belongs to its page.
    if (main.state.algebraicMode)
        ev.pages[static_cast<std::size_t>(ev.currentPage)].formula = main.control("display").caption;
    std::string text = utf8ToCp1252(pagesFileText(ev.pages));
    return saveBytes(program_.platform().dataDir() / pagesFileName, {text.begin(), text.end()});
}

bool StateFile::saveDataFile(const fs::path& path)
{
    // The data file is built in a fresh RecordFile rather than image_, so it holds only the main
    // records in their Data layout. If out.ok() fails, the message has an empty reason.
    RecordFile file(stateRecordLength);
    FieldWriter out(file);
    writeMainRecords(out, capture(), StateFileKind::Data);
    std::string error;
    if (out.ok() && file.save(path, &error))
        return true;
    failureMessage(error);
    return false;
}

StateFile::DataLoad StateFile::loadDataFile(const fs::path& path)
{
    // A data file is the user's own: one that is not whole (another kind of
    // file, cut short, or with values that cannot be read) changes nothing and
    // keeps its name; the dialog says why and stays open.
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        failureMessage(ec.message());
        return DataLoad::Failed;
    }
    // The size must equal exactly the Data layout's last record times stateRecordLength; any other
    // size is rejected before anything is read.
    if (size != lastMainRecord(StateFileKind::Data) * stateRecordLength) {
        failureMessage(program_.text(textNotDataSize));
        return DataLoad::Failed;
    }
    RecordFile file(stateRecordLength);
    std::string error;
    if (!file.load(path, &error)) {
        failureMessage(error);
        return DataLoad::Failed;
    }
    MainStateRecords r = capture();
    FieldReader in(file);
    readMainRecords(in, r, StateFileKind::Data);
    // The whole file is checked before apply, so a single unreadable field leaves the model
    // untouched. A successful load also clears displayCaptionLost_.
    if (!in.clean()) {
        failureMessage(program_.text(textNotDataValues));
        return DataLoad::Failed;
    }
    apply(r, StateFileKind::Data);
    displayCaptionLost_ = false;
    return DataLoad::Loaded;
}

}  // namespace nubo
