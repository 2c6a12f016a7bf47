// The list of cash flows ("&S"): shown in the table window, printed or written
// as CSV, sorted by date first when the output dialog asks for it.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/numfmt.h"
#include "core/runtime_errors.h"
#include "finance/cash_flows.h"
#include "finance/csv_export.h"
#include "core/tab_page.h"
#include "finance/table_window.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
std::size_t at(int k) { return static_cast<std::size_t>(k); }

// A list of calendar dates rather than day counts.
bool listDated(const CalcState& s) { return s.flowDate[1] != 0 && !isDayCount(s.flowDate[1]); }

// The annual rate in per cent cut to two decimals. The search stops a hair
// below the rate that balances, so 9.9999999999 % must read 10, not 9.99.
double listedRate(double annual) { return std::floor(10000 * annual + 1e-6) / 100; }

// Year, month and day of a European encoding, for comparing dates.
double dateKey(double encoded) {
    DateFields d = decodeDate(encoded, false);
    return d.year * 10000 + d.month * 100 + d.day;
}
}  // namespace

void MainWindow::sortFlowsByDate(int last) {
    CalcState& s = state;
    std::vector<int> order(at(last));
    std::iota(order.begin(), order.end(), 1);
    // Stable: movements of the same day keep the order they were typed in.
    std::stable_sort(order.begin(), order.end(),
                     [&s](int a, int b) { return dateKey(s.flowDate[at(a)]) < dateKey(s.flowDate[at(b)]); });
    const auto dates = s.flowDate, amounts = s.flowAmount, gaps = s.flowGap;
    for (int k = 1; k <= last; ++k) {
        s.flowDate[at(k)] = dates[at(order[at(k - 1)])];
        s.flowAmount[at(k)] = amounts[at(order[at(k - 1)])];
        s.flowGap[at(k)] = gaps[at(order[at(k - 1)])];
    }
}

void MainWindow::cashFlowListKey() {
    program_.playKeySound();
    focusEnter();
    program_.outputDialog().choose();
    if (output.outputCancelled) return;
    CalcState& s = state;
    const int m = lastCashFlow(s.flowDate);
    if (output.sortByDate == 1 && s.flowDate[2] != 0 && !isDayCount(s.flowDate[2])) sortFlowsByDate(m);
    if (output.outputToScreen) {
        output.firstRow = 1;
        output.lastRow = 20;
        output.tableKind = 1;
        program_.tableWindow().open();
        return;
    }
    if (output.outputToFile) return writeCashFlowCsv();
    printCashFlows();
}

namespace {
// The rows of a list: every movement with a date, or, for day counts, up to the
// first movement with neither days nor amount.
bool listRow(const CalcState& s, bool dated, int k) {
    if (k < 1 || k > CalcState::maxFlows) return false;
    if (dated) return s.flowDate[at(k)] != 0;
    return s.flowDate[at(k)] != 0 || s.flowAmount[at(k)] != 0;
}
}  // namespace

int MainWindow::cashFlowRowCount() const {
    const bool dated = listDated(state);
    int k = 0;
    while (listRow(state, dated, k + 1)) ++k;
    return k;
}

void MainWindow::drawCashFlowRows(TabPage& page) {
    const CalcState& s = state;
    const bool dated = listDated(s);
    const NumberSeparators sep = program_.separators();
    if (dated) page.newLine().at(4, "Nr.").at(14, program_.text(130)).at(36, program_.text(131));
    else page.newLine().at(4, "Nr.").at(18, program_.text(135)).at(34, program_.text(136));
    for (int k = output.firstRow; k <= output.lastRow && listRow(s, dated, k); ++k) {
        TabPage& line = page.newLine().at(4, numberToText(k) + " ");
        const double v = s.flowDate[at(k)];
        if (dated) line.at(12, formatDate(decodeDate(v, false), s.dateFormatUSA != 0, true));
        else line.at(22, formatNumber(v, "#,##0", sep));
        const double amount = s.flowAmount[at(k)];
        line.endingIn(45, formatNumber(amount, "#,##0", sep));
        if (amount < 0) line.at(50, program_.text(132));
        else if (amount > 0) line.at(50, program_.text(133));
    }
    page.newLine();
    const double annual = std::pow(1 + s.dailyRate, 365) - 1;
    if (!std::isfinite(annual)) return reportRuntimeError(runtime::overflow);
    const double rate = listedRate(annual);
    if (rate != 0) page.newLine().at(4, program_.text(134) + numberToText(rate) + " %");
}

void MainWindow::printCashFlows() {
    const CalcState& s = state;
    const bool dated = listDated(s);
    const NumberSeparators sep = program_.separators();
    TabPage page;
    printPageHeading(page);
    if (dated) page.newLine().at(40, "Nr.").at(49, program_.text(130)).at(67, program_.text(131));
    else page.newLine().at(40, "Nr.").at(47, program_.text(135)).at(67, program_.text(136));
    page.newLine();
    for (int k = 1; listRow(s, dated, k); ++k) {
        const double v = s.flowDate[at(k)];
        const double amount = s.flowAmount[at(k)];
        TabPage& line = page.newLine().at(40, numberToText(k) + " ");
        line.at(48, dated ? formatDate(decodeDate(v, false), s.dateFormatUSA != 0, true) : formatNumber(v, "#,##0", sep));
        line.endingIn(77, formatNumber(amount, "#,##0", sep));
        if (amount < 0) line.at(83, program_.text(132));
        else if (amount > 0) line.at(83, program_.text(133));
    }
    page.newLine();
    const double annual = std::pow(1 + s.dailyRate, 365) - 1;
    const bool rateOk = std::isfinite(annual);
    const double rate = rateOk ? listedRate(annual) : 0;
    if (rate != 0) page.newLine().at(40, program_.text(134) + numberToText(rate) + " %");
    Platform& p = program_.platform();
    p.setMousePointer(MousePointer::Hourglass);
    p.printText(program_.text(142), page);
    p.setMousePointer(MousePointer::Default);
    if (!rateOk) reportRuntimeError(runtime::overflow);
}

void MainWindow::writeCashFlowCsv() {
    const CalcState& s = state;
    const bool dated = listDated(s);
    const std::string decimal = program_.separators().decimal;
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Nr.", program_.text(dated ? 130 : 135), program_.text(131)});
    for (int k = 1; listRow(s, dated, k); ++k) {
        const double v = s.flowDate[at(k)];
        rows.push_back({csvNumber(k, decimal),
                        dated ? formatDate(decodeDate(v, false), s.dateFormatUSA != 0, true) : csvNumber(v, decimal),
                        csvNumber(s.flowAmount[at(k)], decimal)});
    }
    saveCsv(rows);
}

}  // namespace nubo
