#include "shell/placement.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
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
    // readPosition keeps both within ±maxStoredTwips, so the conversions are defined.
    form.top = static_cast<int>(readPosition(keys->topKey, keys->top));
    form.left = static_cast<int>(readPosition(keys->leftKey, keys->left));
}

void PlacementStore::writePlace(const Form& form) {
    const Defaults* keys = defaultsFor(form.name());
    if (!keys) return;
    writePosition(keys->topKey, static_cast<float>(form.top));
    writePosition(keys->leftKey, static_cast<float>(form.left));
}

}  // namespace nubo
