// The conversions of the measures window: unit tables, temperature, number
// bases and rates, and the names of every unit in the text table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/texttable.h"
#include "measures/unit_conversion.h"

using namespace nubo;
using namespace nubo::measures;

// Every kind caption and every unit name must have a non-empty text at offsets 0, 200, 400 and 600
// of its id; kinds with firstNameId 0 have no unit names to check.
TEST(UnitNames, EveryUnitHasFourTextsAndTheScalesReadTheSame) {
    TextTable t;
    ASSERT_TRUE(t.load(resourceDir() / "texts.tsv"));
    for (int k = 0; k < kindCount; ++k) {
        const KindInfo& info = kindInfo(k);
        for (int offset : {0, 200, 400, 600}) EXPECT_FALSE(t.get(info.captionId + offset).empty()) << k;
        if (info.firstNameId == 0) continue;
        for (int i = 0; i < info.unitCount; ++i)
            for (int offset : {0, 200, 400, 600})
                EXPECT_FALSE(t.get(info.firstNameId + i + offset).empty()) << info.firstNameId + i + offset;
    }
    // With Octal as the unit index, firstNameId + Octal lands on 13163; the text at the same id
    // plus 200 differs from it.
    EXPECT_EQ(kindInfo(Numbers).firstNameId + Octal, 13163);
    EXPECT_EQ(t.get(13163), "ottali");
    EXPECT_EQ(t.get(13363), "octal");
    // Scale names at 13120 + s must read the same at every offset as at offset 0.
    for (int s = 0; s < scaleCount; ++s)
        for (int offset : {200, 400, 600}) EXPECT_EQ(t.get(13120 + s + offset), t.get(13120 + s));
    // The lists hold 23 entries: no kind may name more units than that.
    for (int k = 0; k < kindCount; ++k) EXPECT_LE(kindInfo(k).unitCount, 23);
}

TEST(UnitConversion, CustomaryRatiosHoldToTheTablesRounding) {
    struct Ratio {
        int kind, larger, smaller;
        double expected;
    };
    // Each row states how many units of smaller make one larger, within the same kind.
    const Ratio ratios[] = {
        {Length, 2, 1, 12},        {Length, 3, 2, 3},          {Length, 4, 3, 2},          {Length, 5, 3, 5.5},
        {Length, 6, 5, 4},         {Length, 7, 6, 10},         {Length, 8, 7, 8},          {Area, 1, 0, 144},
        {Area, 2, 1, 9},           {Area, 3, 2, 30.25},        {Area, 4, 3, 40},           {Area, 6, 4, 4},
        {Area, 5, 6, 640},         {SolidVolume, 1, 0, 1728},  {SolidVolume, 2, 1, 27},    {LiquidCapacity, 1, 0, 4},
        {LiquidCapacity, 2, 1, 2}, {LiquidCapacity, 3, 2, 4},  {LiquidCapacity, 6, 5, 4},  {LiquidCapacity, 7, 6, 2},
        {LiquidCapacity, 8, 7, 4}, {LiquidCapacity, 10, 9, 2}, {DryCapacity, 4, 3, 2},     {DryCapacity, 5, 4, 4},
        {DryCapacity, 6, 5, 8},    {DryCapacity, 7, 6, 10},    {DryCapacity, 9, 8, 2},     {DryCapacity, 10, 9, 8},
        {DryCapacity, 11, 10, 4},  {Mass, 5, 4, 16},           {Mass, 4, 1, 16},           {Mass, 3, 2, 12},
        {Mass, 2, 0, 480},         {Mass, 6, 5, 14},           {Mass, 7, 6, 2},            {Mass, 9, 7, 4},
        {Mass, 12, 9, 20},         {Mass, 10, 5, 100},         {Mass, 8, 5, 25},           {Mass, 10, 8, 4},
        {Mass, 11, 5, 2000},       {Speed, 3, 1, 5280.0 / 3600}, {Pressure, 8, 7, 760},    {Pressure, 5, 6, 1000},
    };
    for (const Ratio& r : ratios) {
        // unitValue is dereferenced unchecked, so every index listed in the table must name a unit
        // of its kind.
        const double got = *unitValue(r.kind, r.larger) / *unitValue(r.kind, r.smaller);
        // The comparison is relative: got / expected must lie within 1.2e-4 of 1, the rounding
        // allowed in the table's values.
        EXPECT_NEAR(got / r.expected, 1, 1.2e-4) << "kind " << r.kind << " " << r.larger << "/" << r.smaller;
    }
}

TEST(UnitConversion, PhysicalAndTemperatureCases) {
    struct Case {
        int kind, from, to;
        double input, expected;
    };
    const Case cases[] = {
        {Length, 1, 20, 1, 2.5399978},        {Length, 20, 1, 1, 0.39370113},     {Length, 8, 22, 1, 1.6093426},
        {Length, 21, 21, 7.25, 7.25},         {SolidVolume, 1, 4, 1, 28316.8466}, {Mass, 8, 14, 1, 11.3398},
        {Pressure, 8, 3, 1, 101325},          {Temperature, 1, 0, 100, 212},      {Temperature, 1, 0, -40, -40},
        {Temperature, 2, 3, 0, 0},            {Temperature, 0, 1, 212, 100},      {Temperature, 4, 1, 80, 100},
        {Temperature, 1, 4, 100, 80},         {Temperature, 3, 2, 491.67, 273.15}, {Temperature, 1, 2, -273.15, 0},
    };
    for (const Case& c : cases) {
        // Temperature goes through its own function; every other kind goes through the table-based
        // conversion.
        const std::optional<double> got = c.kind == Temperature ? convertTemperature(c.input, c.from, c.to)
                                                                 : convertPhysical(c.input, c.kind, c.from, c.to);
        ASSERT_TRUE(got) << c.kind << " " << c.from << " " << c.to;
        // The tolerance is 1e-8 relative plus 1e-9 absolute, so cases expecting exactly 0 still
        // pass.
        EXPECT_NEAR(*got, c.expected, std::fabs(c.expected) * 1e-8 + 1e-9) << c.kind << " " << c.from << " " << c.to;
    }
    // An out-of-range unit, a kind without a unit table, or an unknown temperature scale gives no
    // value rather than a number.
    EXPECT_FALSE(convertPhysical(1, Length, 0, 23));
    EXPECT_FALSE(convertPhysical(1, Temperature, 0, 1));
    EXPECT_FALSE(convertPhysical(1, Numbers, 0, 1));
    EXPECT_FALSE(convertTemperature(1, 5, 0));
    // Beyond the double range the result is infinite; the window reports it.
    EXPECT_TRUE(std::isinf(*convertPhysical(1e300, Length, 22, 15)));
}

TEST(UnitConversion, NumberBases) {
    struct Case {
        const char* text;
        double decimal;
        int from, to;
        BaseResult::Status status;
        const char* expected;
    };
    // When from is Decimal the decimal field is converted; otherwise text is read. Decimal inputs
    // are cut, so 255.9 gives FF.
    const Case cases[] = {
        {"FF", 0, Hexadecimal, Decimal, BaseResult::Ok, "255"},
        {"  ff", 0, Hexadecimal, Binary, BaseResult::Ok, "11111111"},
        {"", 255, Decimal, Binary, BaseResult::Ok, "11111111"},
        {"", 255.9, Decimal, Hexadecimal, BaseResult::Ok, "FF"},
        {"FFFFFFFF", 0, Hexadecimal, Decimal, BaseResult::Ok, "4294967295"},
        {"", 4294967295.0, Decimal, Binary, BaseResult::Ok, "11111111111111111111111111111111"},
        {"", 4294967296.0, Decimal, Hexadecimal, BaseResult::TooLarge, ""},
        {"100000000", 0, Hexadecimal, Decimal, BaseResult::TooLarge, ""},
        {"0000000000000000000000000000000000000001", 0, Hexadecimal, Decimal, BaseResult::Ok, "1"},
        // 2^64 + 1 in binary would wrap a 64-bit value to 1: it must stay too large.
        {"10000000000000000000000000000000000000000000000000000000000000001", 0, Binary, Decimal,
         BaseResult::TooLarge, ""},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 0, Hexadecimal, Octal, BaseResult::TooLarge, ""},
        {"777", 0, Octal, Decimal, BaseResult::Ok, "511"},
        {"", 8, Decimal, Octal, BaseResult::Ok, "10"},
        {"", 4294967295.0, Decimal, Octal, BaseResult::Ok, "37777777777"},
        {"12", 0, Binary, Decimal, BaseResult::Ok, "1"},  // reading stops at the first foreign digit
        {"", 0, Decimal, Binary, BaseResult::NoNumber, ""},
        {"", 0.5, Decimal, Binary, BaseResult::NoNumber, ""},
        {"", -5, Decimal, Binary, BaseResult::NoNumber, ""},
        {"0", 0, Hexadecimal, Decimal, BaseResult::NoNumber, ""},
        {"", 0, Binary, Decimal, BaseResult::NoNumber, ""},
        {"G1", 0, Hexadecimal, Decimal, BaseResult::NoNumber, ""},
        {"", 1e300, Decimal, Binary, BaseResult::TooLarge, ""},
        {"", std::numeric_limits<double>::infinity(), Decimal, Binary, BaseResult::TooLarge, ""},
        {"", std::numeric_limits<double>::quiet_NaN(), Decimal, Binary, BaseResult::NoNumber, ""},
    };
    for (const Case& c : cases) {
        const BaseResult r = convertBase(c.text, c.decimal, c.from, c.to);
        EXPECT_EQ(r.status, c.status) << c.text << " " << c.decimal;
        if (c.status == BaseResult::Ok) {
            // A decimal result is checked through its numeric value, and every other base through
            // its text.
            if (c.to == Decimal) EXPECT_EQ(std::to_string(r.value), c.expected) << c.text;
            else EXPECT_EQ(r.text, c.expected) << c.text << " " << c.decimal;
        }
    }
    EXPECT_EQ(writeWhole(0, Binary), "0");
    EXPECT_EQ(writeWhole(0xABCDEF, Hexadecimal), "ABCDEF");
}

TEST(UnitConversion, PastedDigitsOfABase) {
    // Surrounding blanks, CR and LF are dropped and letters upper-cased; the result is optional.
    EXPECT_EQ(cleanBaseText(" ff\r\n", Hexadecimal), "FF");
    EXPECT_EQ(cleanBaseText("0101", Binary), "0101");
    EXPECT_EQ(cleanBaseText("17", Octal), "17");
    // Inner blanks, a 0x prefix, digits foreign to the base, and empty or blank text all give no
    // value.
    for (auto [text, base] : {std::pair<const char*, int>{"12G", Hexadecimal}, {"102", Binary}, {"8", Octal},
                              {"", Hexadecimal}, {"   ", Binary}, {"F F", Hexadecimal}, {"0x1F", Hexadecimal}})
        EXPECT_FALSE(cleanBaseText(text, base)) << text;
}

TEST(UnitConversion, Rates) {
    auto near = [](double a, double b) { return std::fabs(a - b) <= std::fabs(b) * 1e-12; };
    // The amount is scaled by to / from: 1000 * 0.5164569 / 1000 = 0.5164569.
    RateResult r = convertByRates(1000, rateFromText("1000"), rateFromText(".5164569"));
    EXPECT_EQ(r.status, RateResult::Ok);
    EXPECT_TRUE(near(r.value, 0.5164569));
    r = convertByRates(1, rateFromText(".5164569"), rateFromText("1.01012"));
    // 1 * 1.01012 / 0.5164569 is about 1.955865.
    EXPECT_NEAR(r.value, 1.955865, 5e-7);
    // Empty, zero, negative, non-numeric, partly numeric, infinite, NaN and overflowing texts must
    // all give a rate that the conversion refuses.
    for (const char* bad : {"", "0", "-3", "abc", "1.5x", "inf", "nan", "1e999", "  "})
        EXPECT_NE(convertByRates(1, rateFromText(bad), 2.0).status, RateResult::Ok) << bad;
    EXPECT_EQ(convertByRates(1, 2.0, rateFromText("0")).status, RateResult::BadTo);
    EXPECT_EQ(convertByRates(1, rateFromText("0"), 2.0).status, RateResult::BadFrom);
    // 1e300 * 1e300 / 1e-300 exceeds the double range and is reported as Overflow instead of being
    // returned.
    EXPECT_EQ(convertByRates(1e300, 1e-300, 1e300).status, RateResult::Overflow);
    // Blanks around the text and a leading plus sign are accepted.
    EXPECT_EQ(rateFromText(" 4.5666270 "), 4.566627);
    EXPECT_EQ(rateFromText("+2"), 2.0);
}
