// The conversions of the measures window, free of any window: the unit tables
// of the twelve physical kinds, the temperature scales, the number bases and
// the conversion through a table of relative rates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nubo::measures {

// The kinds, in the order of the window's option buttons.
enum Kind : int {
    Length = 0, Area, SolidVolume, LiquidCapacity, DryCapacity, Mass, Speed, Temperature, Work, Power,
    Pressure, Numbers, Currencies, Other
};
constexpr int kindCount = 14;

struct KindInfo {
    int captionId;    // text id of the option button's caption
    int firstNameId;  // text id of unit 0's name (0 for the rate tables)
    int unitCount;    // units in the list (the rate tables have 20 entries)
};
// The kind's caption, names and size; kinds outside 0..13 give Length's.
const KindInfo& kindInfo(int kind);

// The value of unit `unit` of a physical kind (not Temperature, Numbers or the
// rate tables) in the kind's reference unit; nullopt for anything else.
std::optional<double> unitValue(int kind, int unit);

// `value` from unit `from` to unit `to` of a physical kind: value × from / to,
// and the value itself when both are the same unit. nullopt when either unit
// is not in the kind. The result may be infinite: the caller checks.
std::optional<double> convertPhysical(double value, int kind, int from, int to);

// Temperature scales in list order.
enum Scale : int { Fahrenheit = 0, Celsius, Kelvin, Rankine, Reaumur };
constexpr int scaleCount = 5;
// nullopt for a scale outside 0..4.
std::optional<double> convertTemperature(double value, int from, int to);

// Number bases in list order; octal is the last.
enum Base : int { Decimal = 0, Hexadecimal, Binary, Octal };
constexpr int baseCount = 4;
constexpr std::uint64_t largestWhole = 4294967295u;
int radixOf(int base);  // 10, 16, 2, 8
// Whether `c` is a digit of the base (a to f count for hexadecimal).
bool isBaseDigit(char c, int base);

// The outcome of a conversion between bases.
struct BaseResult {
    enum Status { Ok, NoNumber, TooLarge } status = NoNumber;
    std::uint64_t value = 0;  // the whole number converted (Ok)
    std::string text;         // the result in the "to" base, capital letters (Ok)
};
// The whole number written in `text` in `base` (leading blanks skipped, reading
// stops at the first character that is not a digit of the base). For Decimal,
// `decimalValue` is read instead, its integer part. A value of 0, a negative
// decimal, or no digits at all give NoNumber; a value above 4294967295 gives
// TooLarge, however many digits the text has.
BaseResult readWhole(std::string_view text, double decimalValue, int base);
// `value` written in `base` ("0" for 0), capital letters for hexadecimal.
std::string writeWhole(std::uint64_t value, int base);
// Reads in `from` and writes in `to`; a result longer than the base allows
// (hexadecimal over 18 characters, binary 33 or more) gives TooLarge.
BaseResult convertBase(std::string_view text, double decimalValue, int from, int to);

// Pasted text for a hexadecimal, binary or octal input: blanks at the ends
// removed, small a to f made capital. nullopt when it is empty or holds any
// character that is not a digit of the base.
std::optional<std::string> cleanBaseText(std::string_view text, int base);

// Conversion through a table of rates: value × toRate / fromRate.
struct RateResult {
    enum Status { Ok, BadFrom, BadTo, Overflow } status = Ok;
    double value = 0;
};
// Both rates must be finite numbers above 0 (a rate text that is no number is
// given here as nullopt); an infinite result is Overflow.
RateResult convertByRates(double value, std::optional<double> fromRate, std::optional<double> toRate);
// A rate as the table's text states it: nullopt when the text, blanks at the
// ends removed, is not wholly one number.
std::optional<double> rateFromText(std::string_view text);

}  // namespace nubo::measures
