// The pure pieces behind the amortization table, the cash flows, the printed
// pages, the CSV files and the alarm labels.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finance/alarm_clock.h"
#include "finance/amortization.h"
#include "finance/cash_flows.h"
#include "finance/csv_export.h"
#include "core/tab_page.h"

namespace nubo {
namespace {

// Holds one cash-flow list in arrays sized kMaxCashFlows + 1 and filled from index 1, with slot 0
// left at zero; amount and gap go to the functions under test, date only to last().
struct Flows {
    std::array<double, kMaxCashFlows + 1> amount{}, date{}, gap{};
    // Movements with day counts: {days since the previous, amount}.
    Flows(std::initializer_list<std::pair<double, double>> movements) {
        // The first movement lands in slot 1, so slot 0 stays zero.
        int k = 1;
        for (auto [days, value] : movements) {
            date[static_cast<std::size_t>(k)] = days;
            // The same day count goes into date and gap, so last() works on these relative counts,
            // not on calendar dates as in CashFlowGaps.
            gap[static_cast<std::size_t>(k)] = days;
            amount[static_cast<std::size_t>(k)] = value;
            ++k;
        }
    }
    int last() const { return lastCashFlow(date); }
};

double annualFromDaily(double r) { return 100 * (std::pow(1 + r, 365) - 1); }

// Each case must give its annual rate in per cent, both as value and from dailyRate, in fewer than
// 1000 evaluations. For half a year, 1050 back for 1000 over 182 days is a daily factor of
// 1.05^(1/182), so 1.05^(365/182) a year; 1000 in and 1210 out a year later is 21 %.
TEST(CashFlowRate, FindsTheRateThatBalances) {
    struct Case {
        const char* name;
        Flows flows;
        double annual;  // per cent
    };
    const std::vector<Case> cases = {
        {"one year at 10 %", Flows{{0, -1000}, {365, 1100}}, 10},
        {"half a year", Flows{{0, -1000}, {182, 1050}}, 100 * (std::pow(1.05, 365.0 / 182) - 1)},
        {"a loss", Flows{{0, -1000}, {365, 800}}, -20},
        {"money in first", Flows{{0, 1000}, {365, -1210}}, 21},
        // Two years of 100 paid in, 1000 back: the rate solves 1000 = 100 v^-365 + 1100 v^-730.
        {"instalments", Flows{{0, -1000}, {365, 100}, {365, 1100}}, 10},
    };
    // At 10 % the instalments balance: 100 / 1.1 + 1100 / 1.21 = 90.91 + 909.09 = 1000.
    for (const Case& c : cases) {
        // The search gets the gaps, not the dates, and the index of the last movement.
        CashFlowOutcome out = searchCashFlowRate(c.flows.amount, c.flows.gap, c.flows.last());
        ASSERT_TRUE(out.ok()) << c.name << " error " << out.errorCode << "/" << out.runtimeError;
        EXPECT_NEAR(out.value, c.annual, 1e-6) << c.name;
        EXPECT_NEAR(annualFromDaily(out.dailyRate), c.annual, 1e-6) << c.name;
        EXPECT_LT(out.evaluations, 1000) << c.name;
    }
}

// Lists with no positive time, or with no rate that balances them, must each end with their own
// error code, and the daily rate is left at 0 on each of them.
TEST(CashFlowRate, EveryBadListEndsWithItsError) {
    struct Case {
        const char* name;
        Flows flows;
        int error;
    };
    const std::vector<Case> cases = {
        {"no time between the movements", Flows{{0, -1000}, {0, 1100}}, 6},
        {"gaps all negative", Flows{{0, -1000}, {-5, 1100}}, 6},
        {"a climb past 100000 %", Flows{{0, -1}, {1, 1e300}}, 18},
        {"a last amount of 0 descends for ever", Flows{{0, -1000}, {365, 0}}, 18},
    };
    for (const Case& c : cases) {
        CashFlowOutcome out = searchCashFlowRate(c.flows.amount, c.flows.gap, c.flows.last());
        EXPECT_EQ(out.errorCode, c.error) << c.name;
        EXPECT_EQ(out.dailyRate, 0) << c.name;
    }
}

// At rate 0 the amounts already sum to 0, so the first evaluation settles the search with a value
// of exactly 0.
TEST(CashFlowRate, BalancedAtNoInterestIsZero) {
    Flows f{{0, -1000}, {30, 1000}};
    CashFlowOutcome out = searchCashFlowRate(f.amount, f.gap, f.last());
    EXPECT_TRUE(out.ok());
    EXPECT_EQ(out.value, 0);
    EXPECT_EQ(out.evaluations, 1);
}

TEST(CashFlowRate, YieldsOncePerStep) {
    Flows f{{0, -1000}, {365, 1100}};
    int steps = 0;
    CashFlowOutcome out = searchCashFlowRate(f.amount, f.gap, f.last(), [&steps] { ++steps; });
    // For this list the evaluations must come to exactly one more than the yields.
    EXPECT_EQ(steps + 1, out.evaluations);
}

TEST(CashFlowAmounts, ClosingAndOpeningAtTenPerCent) {
    // A daily rate that compounds to 1.1 over 365 days, so 1000 grows to 1100 in one year.
    const double daily = std::pow(1.1, 1.0 / 365) - 1;
    Flows closing{{0, -1000}, {365, 0}};
    // closingAmount gives the last movement that balances the list: 1000 paid out at day 0 needs
    // 1100 back at day 365.
    EXPECT_NEAR(closingAmount(closing.amount, closing.gap, 2, daily).value, 1100, 1e-8);
    Flows opening{{0, 0}, {365, 1100}};
    // openingAmount discounts the 1100 back to day 0 and gives it with the opposite sign, -1000.
    EXPECT_NEAR(openingAmount(opening.amount, opening.gap, 2, daily).value, -1000, 1e-8);
    // A rate of -100 % a day and a gap: the power divides by zero.
    Flows broken{{0, 0}, {3, 1100}};
    EXPECT_FALSE(openingAmount(broken.amount, broken.gap, 2, -1).ok());
}

// Gaps follow the calendar: 2023 has 365 days, January and a leap February 2024 give 31 + 29 = 60,
// and going back from 1 March to 15 February gives -15.
TEST(CashFlowGaps, CalendarDatesGiveTheirDayCounts) {
    std::array<double, kMaxCashFlows + 1> dates{}, gaps{};
    dates[1] = 1.012023;   // 01/01/2023
    dates[2] = 1.012024;   // 01/01/2024
    dates[3] = 1.032024;   // 01/03/2024, after a leap day
    dates[4] = 15.022024;  // out of order: a negative gap
    // Slots after 4 are zero, and the list is read as ending at 4.
    EXPECT_EQ(lastCashFlow(dates), 4);
    EXPECT_TRUE(cashFlowsDated(dates, 4));
    recomputeCashFlowGaps(dates, gaps, 4);
    EXPECT_EQ(gaps[2], 365);
    EXPECT_EQ(gaps[3], 60);
    EXPECT_EQ(gaps[4], -15);
    std::array<double, kMaxCashFlows + 1> full{};
    // With no zero slot anywhere, slot 0 included, the list runs to the last index, kMaxCashFlows.
    full.fill(3);
    EXPECT_EQ(lastCashFlow(full), kMaxCashFlows);
}

TEST(AmortizationRows, TheLoanOfTwelvePeriods) {
    struct Case {
        int advance;
        double pmt, k, principal, interest, balance;
    };
    const std::vector<Case> cases = {
        {0, -88.85, 1, 78.85, 10.00, 921.15},  {0, -88.85, 2, 158.49, 19.21, 841.51},
        {0, -88.85, 12, 1000.02, 66.18, 0.02}, {1, -87.97, 1, 78.85, 9.12, 921.15},
        {1, -87.97, 12, 1000.01, 55.63, 0.01},
    };
    for (const Case& c : cases) {
        TvmRegisters r;
        r.n = 12;
        r.i = 1;
        r.PV = 1000;
        r.PMT = c.pmt;
        r.advance = c.advance;
        AmortizationRow row = amortizationRow(r, c.k);
        ASSERT_EQ(row.runtimeError, 0);
        EXPECT_NEAR(row.principal, c.principal, 0.005) << c.k;
        EXPECT_NEAR(row.interest, c.interest, 0.005) << c.k;
        EXPECT_NEAR(row.balance, c.balance, 0.005) << c.k;
        // The balance is the futureValue without its sign, to the last bit.
        EXPECT_EQ(row.balance, std::fabs(row.futureValue));
    }
}

TEST(AmortizationRows, FailuresAreRuntimeErrorsNeverInfinities) {
    TvmRegisters r;
    r.n = 10;
    r.PV = 1000;
    r.PMT = -1;
    r.i = -100;  // (1 + a)^-k = 0^-k
    EXPECT_EQ(amortizationRow(r, 1).runtimeError, 6);
    r.i = 1e6;  // (1 + a)^-k underflows for a long plan
    // Only a nonzero error is required here, not a particular code.
    EXPECT_NE(amortizationRow(r, 2000).runtimeError, 0);
    // A zero in the first or the fourth place counts as missing data; a zero in the third place
    // alone, as in the last list, does not.
    EXPECT_TRUE(amortizationDataMissing({0, 1, 1000, -10, 0}));
    EXPECT_TRUE(amortizationDataMissing({12, 1, 0, 0, 0}));
    EXPECT_FALSE(amortizationDataMissing({12, 1, 0, -10, 0}));
}

// Columns count from 1: at puts a piece's first character in its column, endingIn its last. In
// line two, 1,000.02 has 8 characters and ends in 15, so it starts in 8. Columns count characters,
// not bytes: the two-byte ü ending in 12 takes one column, after the space in 11.
TEST(TabPage, PiecesSitInTheirCells) {
    TabPage page;
    page.newLine().at(4, "Nr.").at(12, "DATA");
    page.newLine().at(4, " 1 ").endingIn(15, "1,000.02").at(17, "x");
    page.newLine();
    // A piece that would overlap what is before it follows after one blank.
    page.newLine().at(1, "abcdef").at(3, "gh").endingIn(4, "ij");
    page.newLine().at(2, "Zins: 9 %").endingIn(12, "ü");
    const std::vector<std::string> expected = {"   Nr.     DATA", "    1  1,000.02 x", "", "abcdef gh ij",
                                               " Zins: 9 % ü"};
    EXPECT_EQ(page.plainLines(), expected);
}

// A comma as decimal separator needs a semicolon between fields, a point needs a comma. csvRow
// quotes only the fields holding the separator or a quote, doubles the quotes inside and ends the
// row with CR LF. csvTarget puts a bare name in the folder with .csv added, keeps an extension
// that is there, and keeps an absolute path but still adds .csv to it.
TEST(CsvExport, FieldsFollowTheDecimalSeparator) {
    EXPECT_EQ(csvFieldSeparator(","), ";");
    EXPECT_EQ(csvFieldSeparator("."), ",");
    EXPECT_EQ(csvNumber(1234.5, ","), "1234,5");
    EXPECT_EQ(csvNumber(-0.25, "."), "-0.25");
    // Negative zero is written as 0, with no minus sign.
    EXPECT_EQ(csvNumber(-0.0, "."), "0");
    EXPECT_EQ(csvRow({"Nr.", "a;b", "say \"hi\""}, ";"), "Nr.;\"a;b\";\"say \"\"hi\"\"\"\r\n");
    const std::filesystem::path folder = "/tmp/folder";
    EXPECT_EQ(csvTarget("piano", folder), folder / "piano.csv");
    EXPECT_EQ(csvTarget("piano.txt", folder), folder / "piano.txt");
    EXPECT_EQ(csvTarget("/elsewhere/x", folder), std::filesystem::path("/elsewhere/x.csv"));
}

TEST(CsvExport, WritesWholeOrNotAtAll) {
    const auto dir = std::filesystem::temp_directory_path() / "nubo_csv_test";
    std::filesystem::create_directories(dir);
    const auto target = dir / "plan.csv";
    std::string error;
    ASSERT_TRUE(writeFileWhole(target, "a,b\r\n", &error)) << error;
    // A second write replaces the first content rather than adding to it.
    ASSERT_TRUE(writeFileWhole(target, "c,d\r\n", &error)) << error;
    std::ifstream in(target, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "c,d\r\n");
    // No file with the .tmp ending is left beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.csv.tmp"));
    // A folder that does not exist makes the write fail and fills in the error text.
    EXPECT_FALSE(writeFileWhole(dir / "missing" / "x.csv", "x", &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

TEST(AlarmTexts, TimesDaysAndTypedDays) {
    const double moment = serialFromDateTime({2024, 3, 1, 10, 0, 10, 600});
    EXPECT_EQ(longTimeText(moment, ":"), "10:00:11");  // to the nearest second
    EXPECT_EQ(longTimeText(moment, "."), "10.00.11");
    // false puts the day first, true the month.
    EXPECT_EQ(dateTimeText(moment, false, ":"), "01/03/2024 10:00:11");
    EXPECT_EQ(dateTimeText(moment, true, ":"), "03/01/2024 10:00:11");
    // Day 0 is 30/12/1899, so 1/1/2000 is day 36526.
    EXPECT_EQ(serialDate(1899, 12, 30), 0);
    EXPECT_EQ(serialDate(2000, 1, 1), 36526);
    // Two days and three hours show the whole days with the given word in lower case; under a day
    // the rest is shown as hh:mm:ss.
    EXPECT_EQ(remainingText(2 + 3.0 / 24, ":", "GIORNI"), "2 giorni");
    EXPECT_EQ(remainingText(10.0 / 86400, ":", "GIORNI"), "00:00:10");
    // Seconds are cut, not rounded: 23:59:59.6 shows 23:59:59, unlike longTimeText.
    EXPECT_EQ(remainingText(1 - 0.4 / 86400, ":", "DAYS"), "23:59:59");
    // Time already past shows as zero.
    EXPECT_EQ(remainingText(-1, ":", "DAYS"), "00:00:00");
    EXPECT_EQ(parseAlarmDay("29/02/2024", false), serialDate(2024, 2, 29));
    EXPECT_EQ(parseAlarmDay("02/29/2024", true), serialDate(2024, 2, 29));
    // A two-digit year 24 is read as 2024.
    EXPECT_EQ(parseAlarmDay("1/3/24", false), serialDate(2024, 3, 1));
    // Days that do not exist, day 0, month 13, a word, empty text, a missing year and an empty
    // field must all be refused.
    for (const char* bad : {"29/02/2023", "31/04/2024", "00/01/2024", "1/13/2024", "domani", "", "1/2", "1//2024"})
        EXPECT_FALSE(parseAlarmDay(bad, false)) << bad;
}

}  // namespace
}  // namespace nubo
