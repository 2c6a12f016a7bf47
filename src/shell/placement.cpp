#include "shell/placement.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "core/numfmt.h"

namespace nubo {

namespace {

struct NamedDefaults {
    const char* formName;
    PlacementStore::Defaults defaults;
};

constexpr NamedDefaults placementDefaults[] = {
    {"form1", {"verticale", "orrizzontale", 45.0f, 45.0f}},
    {"Form4", {"CA_vert", "CA_orr", 150.0f, 0.0f}},
    {"Form30", {"EQ_vert", "EQ_orr", 150.0f, 0.0f}},
    {"Form5", {"MAT_vert", "MAT_orr", 150.0f, 0.0f}},
    {"Form6", {"SIS_vert", "SIS_orr", 150.0f, 0.0f}},
    {"Form36", {"VE_vert", "VE_orr", 150.0f, 0.0f}},
    {"Form31", {"CC_vert", "CC_orr", 150.0f, 0.0f}},
    {"Form28", {"MI_vert", "MI_orr", 150.0f, 0.0f}},
    {"Form32", {"TA_vert", "TA_orr", 30.0f, 4485.0f}},
};

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// The blanks the text-to-number conversion skips.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the text-to-number conversion finds a number at the start of the
// text; it gives 0 both for "0" and for "abc", and only the first is a position.
bool startsWithNumber(std::string_view text)
{
    std::size_t i = 0;
    auto next = [&]() -> char {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        return i < text.size() ? text[i++] : '\0';
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    char c = next();
    if (c == '&') {
        char radix = lowerAscii(next());
        char d = lowerAscii(next());
        if (radix == 'h')
            return isDigit(d) || (d >= 'a' && d <= 'f');
        return radix == 'o' && d >= '0' && d <= '7';
    }
    if (c == '+' || c == '-')
        c = next();
    if (c == '.')
        c = next();
    return isDigit(c);
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

PlacementStore::PlacementStore(Platform& platform) : platform_(platform) {}

float PlacementStore::readPosition(const std::string& key, float fallback)
{
    std::string text = platform_.getSetting(placementApp, placementSection, key, "");
    if (!startsWithNumber(text))
        return fallback;
    double value = textToNumber(text);
    // Also keeps the conversions to a single and to whole twips defined.
    if (!std::isfinite(value) || std::fabs(value) > maxStoredTwips)
        return fallback;
    return static_cast<float>(value);
}

void PlacementStore::writePosition(const std::string& key, float value)
{
    // The shortest decimal form of the single, not the noise digits of its
    // double (0.1f is written " .1", as a single's own conversion writes it).
    std::array<char, 64> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    double shortest = static_cast<double>(value);
    if (ec == std::errc{})
        std::from_chars(digits.data(), end, shortest);
    platform_.saveSetting(placementApp, placementSection, key, numberToText(shortest));
    checkWrite();
}

void PlacementStore::checkWrite()
{
    std::string failure = platform_.settingsStoreFailure();
    if (failure.empty() || failureReported_)
        return;
    failureReported_ = true;
    if (onWriteFailure)
        onWriteFailure(failure);
}

bool PlacementStore::readFlag(const std::string& key, bool fallback)
{
    std::string stored = platform_.getSetting(placementApp, placementSection, key, "");
    std::string_view text = trimBlanks(stored);
    if (text == "-1" || text == "1" || equalNoCase(text, "true"))
        return true;
    if (text == "0" || equalNoCase(text, "false"))
        return false;
    return fallback;
}

void PlacementStore::writeFlag(const std::string& key, bool value, bool trueFalseForm)
{
    const char* text = trueFalseForm ? (value ? "True" : "False") : (value ? "-1" : "0");
    platform_.saveSetting(placementApp, placementSection, key, text);
    checkWrite();
}

const PlacementStore::Defaults* PlacementStore::defaultsFor(const std::string& formName)
{
    for (const auto& entry : placementDefaults) {
        if (equalNoCase(formName, entry.formName))
            return &entry.defaults;
    }
    return nullptr;
}

}  // namespace nubo

namespace nubo {

void PlacementStore::readPlace(Form& form) {
    const Defaults* keys = defaultsFor(form.name());
    if (!keys) return;
    const float none = std::numeric_limits<float>::quiet_NaN();
    const float top = readPosition(keys->topKey, none);
    const float left = readPosition(keys->leftKey, none);
    // readPosition keeps both within ±maxStoredTwips, so the conversions are defined.
    form.top = static_cast<int>(std::isnan(top) ? keys->top : top);
    form.left = static_cast<int>(std::isnan(left) ? keys->left : left);
    // A remembered place, even on one axis, is where the user put the window:
    // it stays. The default places lie under the main window, whose keys must
    // stay reachable.
    if (std::isnan(top) && std::isnan(left) && windowsToKeepClear)
        keepClear(form, windowsToKeepClear(), platform_.screenSize(), ClearFirst::Horizontally);
}

void PlacementStore::writePlace(const Form& form) {
    const Defaults* keys = defaultsFor(form.name());
    if (!keys) return;
    writePosition(keys->topKey, static_cast<float>(form.top));
    writePosition(keys->leftKey, static_cast<float>(form.left));
}

}  // namespace nubo

namespace nubo {

namespace {

struct Box {
    int left, top, width, height;
};

bool covers(const Box& box, const Form& other) {
    return box.left < other.left + other.width && other.left < box.left + box.width &&
           box.top < other.top + other.height && other.top < box.top + box.height;
}

enum class Way { Down, Up, Right, Left };

// Moves the box one way past each window it covers. Every step leaves one
// window behind for good, so there are at most as many steps as windows.
// Nothing when the box leaves the screen on that side (unless `anywhere`).
std::optional<Box> slide(Box box, const std::vector<const Form*>& others, const ScreenSize& screen, Way way,
                         bool anywhere = false) {
    for (;;) {
        const Form* hit = nullptr;
        for (const Form* o : others)
            if (covers(box, *o)) {
                hit = o;
                break;
            }
        if (!hit) return box;
        switch (way) {
        case Way::Down: box.top = hit->top + hit->height; break;
        case Way::Up: box.top = hit->top - box.height; break;
        case Way::Right: box.left = hit->left + hit->width; break;
        case Way::Left: box.left = hit->left - box.width; break;
        }
        if (anywhere) continue;
        const bool off = way == Way::Down    ? box.top + box.height > screen.height
                         : way == Way::Up    ? box.top < 0
                         : way == Way::Right ? box.left + box.width > screen.width
                                             : box.left < 0;
        if (off) return std::nullopt;
    }
}

}  // namespace

void keepClear(Form& window, const std::vector<const Form*>& others, const ScreenSize& screen, ClearFirst first) {
    std::vector<const Form*> shown;
    for (const Form* o : others)
        if (o && o != &window) shown.push_back(o);
    const Box box{window.left, window.top, window.width, window.height};
    std::optional<Box> place;
    const Way vertical[] = {Way::Down, Way::Up};
    const Way horizontal[] = {Way::Right, Way::Left};
    for (const Way* ways : first == ClearFirst::Vertically ? std::array{vertical, horizontal}
                                                          : std::array{horizontal, vertical})
        for (int k = 0; k < 2 && !place; ++k) place = slide(box, shown, screen, ways[k]);
    if (!place) place = slide(box, shown, screen, Way::Down, true);
    window.left = place->left;
    window.top = place->top;
}

}  // namespace nubo
