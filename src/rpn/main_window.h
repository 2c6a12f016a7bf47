// The main window `form1`: the RPN calculator with its display, keypads and
// menus. Behaviour is split by concern: entry.cpp (number entry and display),
// stack_keys.cpp (ENT and the operation keys), errors.cpp (the error routine).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/form.h"
#include "finance/alarm_clock.h"
#include "finance/dates.h"
#include "finance/output_dialog.h"
#include "rpn/calc_state.h"

namespace nubo {

class Program;
class FormulaEvaluator;
class TabPage;

enum class FinancialRegister { n, i, PV, PMT, FV };

class MainWindow : public Form {
public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    CalcState state;

    // Display and result operations shared with the other windows.
    std::string formatForDisplay(double v);
    void showX();
    // Every change of the display's text goes through here: the registers
    // window follows the display.
    void setDisplay(const std::string& text);
    // A value in the register windows' format (the fixed form ends 10^3 lower).
    std::string formatRegister(double v);
    void showEntry();
    void resetExponentView();
    void finishResult();
    // A tool window hands back a result: X is set and shown, the stack is not lifted.
    void handBack(double value);

    // Stack movements.
    void liftStack();   // automatic lift: V goes to stackSpare
    void enterLift();   // ENT lift: V is lost
    void drop();        // after a two-number operation

    // Keys.
    void digitKey(int index);
    void backspaceKey();
    void changeSignKey();
    void exponentKey();
    void sciKey();
    void decimalsKey();
    void enterKey();
    void operationKey(int index);

    // Memories and the register windows.
    void storeKey();
    void recallKey();
    void registersKey();
    void memoriesKey();
    void refreshRegistersWindow();
    void refreshMemoriesWindow();
    // Reopens the windows whose flags a restored state has set.
    void reopenRegisterWindows();

    // Files (src/files): data files ("salva", "apri"), formula files, notes,
    // and the window rebuilt from a loaded state.
    void saveDataFile();
    void loadDataFile();
    void saveFormulas();
    void loadFormulas();
    void notesKey();
    void rebuildFromState();
    // The algebraic keypad shows the current page (boxes, formula, number).
    void showAlgebraicPage();

    // Time value of money and leasing.
    void financialKey(FinancialRegister r);
    void advanceKey();
    void leasingKey();
    void advanceCountKey();
    // Payment timing: advance (start of each period) or arrears.
    void setAdvance(bool advance);

    // Keyboard, clipboard and window options.
    void keyDown(Event& e);
    void keyPress(Event& e);
    void compactKeyDown(Event& e);
    void copyX();
    void pasteX();
    void toggleAlwaysOnTop();
    void toggleKeyboardList();
    void showAbout();
    // The compact window ("q" and the key `piccolo`), back to `fullHeight`.
    void toggleCompact(int fullHeight);

    // The algebraic keypad.
    void enterAlgebraic();
    void leaveAlgebraic();
    void showAlgebraicKeypad(bool on);
    void insertAtCursor(const std::string& text);
    FormulaEvaluator& formula() { return *formula_; }
    // The progress display of a computation (bars and Stop); hiding it
    // enables the display box and the keypad again.
    void showProgress(bool visible);
    // The display box and the algebraic keypad, while a tool window computes.
    void setKeypadEnabled(bool on);

    // Date mode.
    void dateModeKey();
    void daysKey();
    void setDateFormat(bool usa);
    void openCalendar();
    void pickDate(const DateFields& picked);
    // The two lines of today's date in the label `calend`.
    void showCalendarLabel();
    // The weekday label of the date in slot 0.
    void showWeekday();

    // Amortization plan: "&Amm", its output choices and the table window's rows.
    OutputSettings output;
    void amortizationKey();
    // The rows under the table window's heading: the plan or the cash flows.
    void drawTableRows(TabPage& page);
    // How many rows the table window's plan or list has (at most what a row
    // number of the output settings holds).
    int tableRowCount() const;

    // Cash-flow mode.
    void cashFlowModeKey();
    void flowDateKey();
    void flowAmountKey();
    void flowRateKey();
    void flowRunKey();
    // Browsing: "&avanti" (+1), "i&ndietro" (-1).
    void flowStepKey(int step);
    // End, Home, Page Up, Page Down in cash-flow mode.
    void flowPageKey(int keyCode);
    void clearFlows();
    void cashFlowListKey();
    // The captions the keys take in cash-flow mode, in the current language.
    void showCashFlowCaptions();
    // Back to the ordinary financial keys (date mode leaves cash-flow mode too).
    void leaveCashFlowMode();

    // The alarm clock: the bell `Sveglia`, the timer `Timer2` and its labels.
    AlarmState alarm;
    void bellKey();
    void alarmTick();
    // Cancels the alarm: bell without border, labels hidden, timer stopped.
    void cancelAlarm();
    // Sets the alarm at `moment` (days since the platform's day zero).
    void setAlarm(double moment, bool recurring);
    // At start: a saved alarm resumes.
    void restoreAlarm();

    // The output, cash-flow and alarm fields for scenario checks.
    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    // Reports `state.errorCode` / `state.runtimeErrorNumber`.
    void showError();
    // The error sound and the unforeseen-error message box of a run-time error
    // number, for the tool windows' arithmetic failures.
    void reportUnforeseenError(int runtimeError);
    // The calculator-wide angle unit, as the key `rad_f` switches it.
    void setRadiansMode(bool radians);
    // The run-time library's text of a run-time error number (5, 6, 11).
    std::string runtimeErrorText(int number) const;
    // The same failure described in the program's language, from the text table.
    std::string faultDescription(int number) const;

    Program& program() { return program_; }
    // The four user colours on the controls that show them.
    void applyColours();
    static constexpr int compactHeight = 1600;

private:
    void wireHandlers();
    void onLoad();
    void focusEnter() { setFocus("entra"); }
    void abandonPendingRecall();
    // Ends the key with an arithmetic failure of the platform: the message box of
    // the power keys (lastX kept, stack unchanged).
    void reportPowerFailure(int runtimeError);
    void showUnforeseenErrorBox(int runtimeError);
    // A two-number result that left the double range: the unforeseen-error report.
    bool rejectNonFinite(double result);
    // The first key of a number: the automatic lift and a fresh entry, as the flags say.
    void beginEntry();
    void exponentDigit(const std::string& keyText);
    void decimalsDigit(int index);
    void memoryDigit(int index);
    void computeFinancial(FinancialRegister r);
    // The financial keys as the ordinary layout shows them (leasing or not).
    void showFinancialKeys();
    // Date mode pieces of the keys.
    // How a typed date is checked: `typing` in date mode checks nothing; typing
    // in cash-flow mode checks the month and the day once the year is not 0,
    // except a 29 February whose year may still grow; `complete` checks all.
    enum class DateCheck { typing, flowTyping, complete };
    // Parses the typed date into slot 2 and X; true when the date was refused.
    bool parseEntryDate(DateCheck check);
    // The date-mode part of a digit, decimal or ":" key: appends it to the
    // entry; false when the key was refused.
    bool appendDateKey(const std::string& keyText);
    void dateTyping(const std::string& keyText);
    void applyDateEntry();
    void dateEnter();
    void dateClear();
    void dateExchange();
    void dateLastX();
    void dateChangeSign();
    void dateBackspace();
    void dateRecalled();
    void showDateSlot(bool paddedYear);  // the year in four places, or as it is
    void showDateOrCount(const char* pattern);
    // Cash-flow pieces.
    void restoreOrdinaryKeys();
    // The start of "Data/gg" (date) and "Vers/prel": false when the entry is refused.
    bool beginFlowEntry(bool date);
    // A new date format rewrites the cash-flow dates shown, fields swapped.
    void swapShownFlowDates();
    void cashFlowTyping(const std::string& keyText);
    // X from the entry after a key in cash-flow mode: a date only with "/" second or third.
    void applyFlowEntry();
    void showFlow(int k);
    // The date or day count of movement k as the labels show it.
    std::string flowDateText(int k);
    // Refuses the 601st movement; true when refused.
    bool flowIndexFull();
    void advanceFlow();
    void drawAmortizationRows(TabPage& page);
    void drawCashFlowRows(TabPage& page);
    int cashFlowRowCount() const;
    void printAmortization();
    void printCashFlows();
    void writeAmortizationCsv();
    void writeCashFlowCsv();
    // Asks for a CSV file name and writes `rows`; says where it went.
    void saveCsv(const std::vector<std::vector<std::string>>& rows);
    void printPageHeading(TabPage& page);
    void sortFlowsByDate(int last);
    // A run-time failure (5, 6, 11) reported through the error routine.
    void reportRuntimeError(int number);
    void showAlarmLabels(bool shown);
    bool restoringState_ = false;
    void setExponent(double exponent);
    std::string format(double v, const char* pattern);
    void toggleLeftJustify();
    void toggleSaveOnExit();
    void setSoundMode(int mode);
    void checkSoundMenu();

    // Algebraic keypad pieces.
    class FormulaBridge;
    void createFormulaEvaluator();
    void wireAlgebraicKeypad();
    void algebraicKeySound();
    // Takes "#", "|" and "@" out of a keypad box; true when it had any.
    bool refuseUnstorable(Control& box);
    void algebraicDigit(int index);
    void algebraicOperator(int index);
    void boxKey(int k);
    void equalsKey();
    void deleteLastInsertion();
    void clearPage();
    void clearAllPages();
    void switchPage(int step);
    void setConstantsNaming(bool constants);
    void applyAngleUnit();
    void toggleEnlargedBox();
    // The error routine's part for the algebraic keypad: the result box shows it.
    void showFormulaError();

    Program& program_;
    std::unique_ptr<FormulaBridge> formulaBridge_;
    std::unique_ptr<FormulaEvaluator> formula_;
    int pendingKey_ = 0;        // 0 none, 1 Mem, 2..5 Mem with / * + -, 6 Ric, 7 dec, 8 Rcl, 9 Sto
    int lastInsertLength_ = 1;
    int currentBox_ = -1;
    bool enlargedBox_ = false;
    bool pageSwitching_ = false;
    std::array<bool, 8> boxChanged_{};
    std::map<std::string, bool> rememberedLabels_;
};

}  // namespace nubo
