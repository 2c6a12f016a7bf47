/*
 * Implements the headless platform, in which every service records what the program asked for
 * instead of reaching a real desktop. Settings live in a map under a lowercased key, and each
 * write first notes the scripted failure reason, if one is set. Message and input boxes log their
 * text and take answers from queues that tests fill, falling back to a default when a queue is
 * empty. The clock returns its set value and may move on by a fixed step after each reading. The
 * data folder is either the one given or a fresh temporary one that the destructor removes.
 */
#include "core/headless_platform.h"

#include "core/png_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

#include "core/form.h"

namespace nubo {

namespace {
std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 valid input for std::tolower.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::filesystem::path makeTempFolder() {
    // A random number plus a process-wide counter names each candidate; create_directory fails on
    // a name that already exists, so up to 100 names are tried before throwing.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / ("nubo-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    throw std::runtime_error("cannot make a temporary folder");
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(std::filesystem::path dataFolder) {
    clock = DateTime{2024, 1, 1, 12, 0, 0, 0};
    if (dataFolder.empty()) {
        dataDir_ = makeTempFolder();
        ownsDataDir_ = true;
    } else {
        dataDir_ = std::move(dataFolder);
        std::filesystem::create_directories(dataDir_);
    }
    // Made in both cases, since programDir points here.
    std::filesystem::create_directories(dataDir_ / "files");
}

HeadlessPlatform::~HeadlessPlatform() {
    // Only a folder this object created is deleted; the error_code overload keeps the destructor
    // from throwing.
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

std::filesystem::path HeadlessPlatform::dataDir() { return dataDir_; }
std::filesystem::path HeadlessPlatform::programDir() { return dataDir_ / "files"; }

std::string HeadlessPlatform::getSetting(const std::string& app, const std::string& section,
                                         const std::string& key, const std::string& fallback) {
    // Lowercasing makes lookups ignore case: "App", "Sec", "Key" and "app", "sec", "key" name the
    // same entry.
    auto it = settings_.find(lower(app + "\n" + section + "\n" + key));
    return it == settings_.end() ? fallback : it->second;
}

void HeadlessPlatform::saveSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& value) {
    // Set on every write, and reset to "" when writes are kept, so settingsStoreFailure reports
    // only the most recent write.
    lastStoreFailure_ = settingsStoreFails.value_or("");
    if (settingsStoreFails) return;
    settings_[lower(app + "\n" + section + "\n" + key)] = value;
}

MsgAnswer HeadlessPlatform::messageBox(const std::string& text, MsgButtons buttons, MsgIcon, const std::string&) {
    unreadMessages.push_back(text);
    messageLog.push_back(text);
    // Default answer: Yes for YesNo and YesNoCancel, Retry for RetryCancel, Ok otherwise.
    MsgAnswer fallback = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                         : buttons == MsgButtons::RetryCancel                               ? MsgAnswer::Retry
                                                                                            : MsgAnswer::Ok;
    if (answers.empty()) return fallback;
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> HeadlessPlatform::inputBox(const std::string& prompt, const std::string&,
                                                      const std::string& initial) {
    unreadMessages.push_back(prompt);
    messageLog.push_back(prompt);
    // A queued nullopt is returned as it stands, unlike an empty queue, which gives back the
    // initial text.
    if (inputAnswers.empty()) return initial;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

void HeadlessPlatform::showModal(Form& form) {
    form.show();
    // Without the hook this returns at once, leaving the form shown.
    if (onRunModal) onRunModal(form);
}

void HeadlessPlatform::setAlwaysOnTop(Form& form, bool onTop) { form.alwaysOnTop = onTop; }

bool HeadlessPlatform::printText(const std::string& title, const TabPage& page) {
    const std::vector<std::string> lines = page.plainLines();
    printed.push_back(title);
    printed.insert(printed.end(), lines.begin(), lines.end());
    return true;
}

DateTime HeadlessPlatform::now() {
    // The value read before advancing is returned. For example, 12:00:00.000 with clockTick 1.5
    // reads as such, and the next call gives 12:00:01.500. The fmod wraps at midnight without
    // touching the date fields.
    DateTime reading = clock;
    if (clockTick > 0) {
        // Move on within the day; enough for the progress display of a computation.
        double seconds = clock.hour * 3600.0 + clock.minute * 60.0 + clock.second + clock.millisecond / 1000.0;
        seconds = std::fmod(seconds + clockTick, 86400.0);
        clock.hour = static_cast<int>(seconds / 3600);
        clock.minute = static_cast<int>(std::fmod(seconds, 3600) / 60);
        clock.second = static_cast<int>(std::fmod(seconds, 60));
        clock.millisecond = static_cast<int>(std::fmod(seconds, 1) * 1000);
    }
    return reading;
}

void HeadlessPlatform::processEvents() {
    if (onProcessEvents) onProcessEvents();
}

bool HeadlessPlatform::savePicture(const Form&, const Control& box, const std::filesystem::path& file) {
    // rasterize is called at 15 twips a pixel, and a file is recorded only once writePng succeeds.
    if (!writePng(rasterize(box, 15), file)) return false;
    savedPictures.push_back(file);
    return true;
}

bool HeadlessPlatform::showHelp(const std::string& helpFile) {
    helpOpened.push_back(helpFile);
    return true;
}

RegionalSettings HeadlessPlatform::regionFor(const std::string& code) {
    RegionalSettings r;
    // Any code other than "it" gets the English settings.
    if (code == "it") {
        r.separators = {".", ","};
        r.monthNames = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno",
                        "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
        r.dayNames = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};
        r.timeSeparator = ".";
    } else {
        r.separators = {",", "."};
        r.monthNames = {"January", "February", "March", "April", "May", "June",
                        "July", "August", "September", "October", "November", "December"};
        r.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    }
    return r;
}

}  // namespace nubo
