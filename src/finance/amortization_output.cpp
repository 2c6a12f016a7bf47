// "&Amm" of the main window: the repayment plan shown in the table window,
// printed or written as CSV, after the choices of the output dialog.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/numfmt.h"
#include "finance/amortization.h"
#include "finance/csv_export.h"
#include "core/tab_page.h"
#include "finance/table_window.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr const char* amountPattern = "#,##0.00;-#,##0.00;#,##0.00";
// A plan longer than this would print for ever: the bound of the period search.
constexpr double maxPrintedPeriods = 100000;

}  // namespace

// Stores the run-time error number, then shows it through the common error display.
void MainWindow::reportRuntimeError(int number) {
    state.runtimeErrorNumber = number;
    showError();
}

// Asks the output dialog where the plan goes. For the screen, the table window opens on rows 1 to
// 20 of the amortization table (tableKind 0); otherwise the plan is written as CSV or printed.
void MainWindow::amortizationKey() {
    program_.playKeySound();
    focusEnter();
    output.outputCancelled = 0;
    program_.outputDialog().choose();
    if (output.outputCancelled) return;
    if (output.outputToScreen) {
        output.tableKind = 0;
        output.firstRow = 1;
        output.lastRow = 20;
        program_.tableWindow().open();
        return;
    }
    if (output.outputToFile) return writeAmortizationCsv();
    printAmortization();
}

void MainWindow::drawTableRows(TabPage& page) {
    if (output.tableKind == 0) drawAmortizationRows(page);
    else drawCashFlowRows(page);
}

// The amortization table has one row per whole period: floor(n), limited to 0..32767. A non-finite
// n gives no rows. Example: n = 360.7 gives 360.
int MainWindow::tableRowCount() const {
    constexpr double mostRows = std::numeric_limits<int16_t>::max();
    if (output.tableKind != 0) return cashFlowRowCount();
    const double n = std::floor(state.n);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0, mostRows)) : 0;
}

// Draws the on-screen table, header first. Each row also writes its F into the FV register, so FV
// ends up holding the last row drawn.
void MainWindow::drawAmortizationRows(TabPage& page) {
    CalcState& s = state;
    page.newLine().at(4, "Nr.").at(12, program_.text(127)).at(38, program_.text(128)).at(65, program_.text(129));
    page.newLine();
    const TvmRegisters r = tvmRegisters(s);
    if (amortizationDataMissing(r)) {
        s.errorCode = 6;
        showError();
        return;
    }
    double first = 1, last = s.n;
    // Plans of up to 20 periods are shown whole; longer plans show the range chosen in the table
    // window, cut at n.
    if (s.n > 20) {
        first = output.firstRow;
        last = std::min<double>(output.lastRow, s.n);
    }
    const NumberSeparators sep = program_.separators();
    // k is a double and is compared with n directly, so n = 12.5 draws rows 1 to 12.
    for (double k = first; k <= last; ++k) {
        AmortizationRow row = amortizationRow(r, k);
        // A failing row stops drawing; the rows already drawn stay, and the memories window is not
        // refreshed.
        if (row.runtimeError) return reportRuntimeError(row.runtimeError);
        s.FV = row.futureValue;
        page.newLine()
            .at(4, numberToText(k) + " ")
            .endingIn(27, formatNumber(row.principal, amountPattern, sep))
            .endingIn(53, formatNumber(row.interest, amountPattern, sep))
            .endingIn(85, formatNumber(row.balance, amountPattern, sep));
    }
    refreshMemoriesWindow();
}

// Six blank lines, the program name, then the heading chosen in the output dialog.
void MainWindow::printPageHeading(TabPage& page) {
    for (int blank = 0; blank < 6; ++blank) page.newLine();
    page.newLine().at(15, "Nubo", true);
    page.newLine();
    page.newLine().at(36, output.printHeading, true, true);
    page.newLine();
    page.newLine();
}

// Prints the whole plan. Unlike the screen and CSV outputs, it still prints the heading page when
// data are missing, and shows that error after printing.
void MainWindow::printAmortization() {
    CalcState& s = state;
    const TvmRegisters r = tvmRegisters(s);
    const bool missing = amortizationDataMissing(r);
    // Plans with more than maxPrintedPeriods periods are refused before anything is printed.
    if (!missing && s.n > maxPrintedPeriods) {
        s.errorCode = 18;
        showError();
        return;
    }
    TabPage page;
    printPageHeading(page);
    page.newLine().at(30, "Nr.").at(39, program_.text(127)).at(68, program_.text(128)).at(95, program_.text(129));
    page.newLine();
    int failure = 0;
    if (missing) {
        s.errorCode = 6;
    } else {
        const NumberSeparators sep = program_.separators();
        for (double k = 1; k <= s.n; ++k) {
            AmortizationRow row = amortizationRow(r, k);
            // A run-time error ends the rows, but the page built so far is still printed; the
            // error is reported after printing.
            if (row.runtimeError) {
                failure = row.runtimeError;
                break;
            }
            s.FV = row.futureValue;
            page.newLine()
                .at(31, numberToText(k) + " ")
                .endingIn(58, formatNumber(row.principal, amountPattern, sep))
                .endingIn(85, formatNumber(row.interest, amountPattern, sep))
                .endingIn(113, formatNumber(row.balance, amountPattern, sep));
        }
    }
    program_.platform().setMousePointer(MousePointer::Hourglass);
    program_.platform().printText(program_.text(14000), page);
    program_.platform().setMousePointer(MousePointer::Default);
    if (missing) showError();
    if (failure) reportRuntimeError(failure);
    refreshMemoriesWindow();
}

// Builds every CSV row in memory first, so a run-time error part way through saves nothing.
void MainWindow::writeAmortizationCsv() {
    CalcState& s = state;
    const TvmRegisters r = tvmRegisters(s);
    if (amortizationDataMissing(r) || s.n > maxPrintedPeriods) {
        // Missing data take precedence over a plan that is too long.
        s.errorCode = amortizationDataMissing(r) ? 6 : 18;
        showError();
        return;
    }
    const std::string decimal = program_.separators().decimal;
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Nr.", program_.text(127), program_.text(128), program_.text(129)});
    for (double k = 1; k <= s.n; ++k) {
        AmortizationRow row = amortizationRow(r, k);
        if (row.runtimeError) return reportRuntimeError(row.runtimeError);
        s.FV = row.futureValue;
        rows.push_back({csvNumber(k, decimal), csvNumber(row.principal, decimal), csvNumber(row.interest, decimal),
                        csvNumber(row.balance, decimal)});
    }
    refreshMemoriesWindow();
    saveCsv(rows);
}

// Asks for a file name, trims its outer spaces, confirms an overwrite and writes the whole content
// at once. Cancelling the input box or declining the overwrite ends quietly; an empty name or a
// failed write is reported.
void MainWindow::saveCsv(const std::vector<std::vector<std::string>>& rows) {
    Platform& p = program_.platform();
    std::optional<std::string> name = p.inputBox(program_.text(21600), "Nubo!", "");
    if (!name) return;
    std::string trimmed = *name;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(trimmed.begin());
    if (trimmed.empty()) {
        p.messageBox(program_.text(4024), MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
        return;
    }
    std::filesystem::path target = csvTarget(trimmed, p.programDir());
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        MsgAnswer a = p.messageBox(program_.text(4046) + "\r\n" + program_.text(4047), MsgButtons::YesNo,
                                   MsgIcon::Question, "Nubo!");
        if (a != MsgAnswer::Yes) return;
    }
    // The field separator is chosen from the decimal separator in use.
    const std::string separator = csvFieldSeparator(program_.separators().decimal);
    std::string content;
    for (const auto& row : rows) content += csvRow(row, separator);
    std::string error;
    p.setMousePointer(MousePointer::Hourglass);
    bool written = writeFileWhole(target, content, &error);
    p.setMousePointer(MousePointer::Default);
    if (!written) {
        p.messageBox(program_.text(4025) + "\r\n" + target.string() + "\r\n" + error, MsgButtons::Ok,
                     MsgIcon::Critical, "Nubo!");
        return;
    }
    p.messageBox(program_.text(21601) + "\r\n" + target.string(), MsgButtons::Ok, MsgIcon::Information, "Nubo!");
}

}  // namespace nubo

namespace nubo {

// Answers a form-state lookup by name: first the print heading, then the output fields, then the
// alarm fields. Indexed lookups are not served.
std::optional<Form::StateValue> MainWindow::stateField(const std::string& name, int index) const {
    if (index >= 0) return std::nullopt;
    if (name == "printHeading") return output.printHeading;
    if (auto v = output.field(name)) return *v;
    if (auto v = alarm.field(name)) return *v;
    return std::nullopt;
}

}  // namespace nubo
