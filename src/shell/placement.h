// Window positions and layout flags, kept in the per-user settings store under
// application "Nubo", section "posizione", so they survive whether or not the
// calculator state is saved on exit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/platform.h"

namespace nubo {

constexpr const char* placementApp = "Nubo";
constexpr const char* placementSection = "posizione";
// A stored place beyond this many twips either way is off any screen ever
// made, and reads as no number at all.
constexpr int maxStoredTwips = 36000 * 100;

class PlacementStore {
public:
    explicit PlacementStore(Platform& platform);

    // A window's Top or Left in twips. Stored as the text of a single; a
    // missing key, a text that does not begin with a number, or a number
    // that is not finite or lies beyond ±maxStoredTwips gives `fallback`. Limits such as the main
    // window's 36000 twips are the caller's business.
    float readPosition(const std::string& key, float fallback);
    // Written as the plain number-to-text conversion of the single, with its
    // leading blank (" 150"), in the fewest digits that read back as the same single.
    void writePosition(const std::string& key, float value);

    // A layout flag: "-1"/"0", "True"/"False" (any case) or "1" (set); blanks
    // around the text are ignored. Anything else, or a missing key, gives `fallback`.
    bool readFlag(const std::string& key, bool fallback);
    // "-1"/"0", or "True"/"False" for the keys that use that form ("picm").
    void writeFlag(const std::string& key, bool value, bool trueFalseForm = false);

    // The position keys of a window and where it opens on a first run.
    struct Defaults {
        const char* topKey;
        const char* leftKey;
        float top;
        float left;
    };
    // By window name ("form1", "Form4", ...; any case); nullptr for a window
    // whose position is not stored.
    static const Defaults* defaultsFor(const std::string& formName);

    // A window's stored Top and Left (its keys and defaults from the table),
    // and storing them; nothing for a window that has no keys. A window with
    // neither key remembered (a first run) opens at its default, moved beside
    // the windows of `windowsToKeepClear` it would cover there.
    void readPlace(Form& form);
    void writePlace(const Form& form);

    // Called with the store's reason the first time in a run that a write
    // cannot be kept; later failures are not reported again.
    std::function<void(const std::string& reason)> onWriteFailure;
    // The windows on the screen that a window opening at its default place
    // must not cover (the main window and its companions); none when unset.
    std::function<std::vector<const Form*>()> windowsToKeepClear;

private:
    void checkWrite();

    Platform& platform_;
    bool failureReported_ = false;
};

// Which way keepClear looks first for a free place.
enum class ClearFirst { Vertically, Horizontally };

// Moves `window` off the windows of `others` (those on the screen) that it overlaps, so that
// it covers none of their keys: below or above them, or to their right or
// left (in that order, or the other way round with ClearFirst::Horizontally),
// at the first place that lies on the screen and clear of all of them. With
// no such place it goes below them. A window that covers none stays put.
void keepClear(Form& window, const std::vector<const Form*>& others, const ScreenSize& screen,
               ClearFirst first = ClearFirst::Vertically);

}  // namespace nubo
