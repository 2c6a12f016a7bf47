// The running program: it owns the platform connection, the text table, the
// program-wide settings and every window. Tests create as many as they like.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "complex/complex_math.h"
#include "core/form.h"
#include "core/platform.h"
#include "core/texttable.h"
#include "shell/placement.h"
#include "shell/settings_file.h"

namespace nubo {

class MainWindow;
class RegistersWindow;
class MemoriesWindow;
class SplashWindow;
class CalendarWindow;
class AboutBox;
class KeyboardListWindow;
class ColourChooser;
class StateFile;
class NotesWindow;
class SaveDataDialog;
class OpenDataDialog;
class SaveFormulasDialog;
class OpenFormulasDialog;
class IntegrationDialog;
class GraphWindow;
class AmortizationOutputDialog;
class TableWindow;
class AlarmWindow;
class MatrixWindow;
class LinearSystemWindow;
class VectorWindow;
class UnitConversionWindow;
class RateTableWindow;
class ComplexWindow;
class EquationWindow;

class Program {
public:
    explicit Program(Platform& platform);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up: the splash window, the settings file, the main window placed
    // where the user left it. Returns false (with a message box) when the
    // program cannot run. With `soundsLater` the sounds are copied into the
    // data folder only by installSounds(), which the caller runs once the
    // main window is on screen.
    bool startUp(bool soundsLater = false);
    // Copies the sounds the user has not got into the data folder, where he may replace them.
    void installSounds();
    // Shut-down, whichever way the main window is closed: settings and
    // positions are written, every window closes and the run ends.
    void shutDown();
    bool running() const { return running_; }

    Platform& platform() { return platform_; }
    const TextTable& texts() const { return texts_; }
    PlacementStore& placement() { return placement_; }

    // Language: code "it", "en", "de" or "es", and the offset added to base ids.
    std::string languageCode = "it";
    int languageOffset = 0;
    // The help file of the language: "nubo.hlp" (Italian) or "nub_en.hlp".
    std::string helpFile = "nubo.hlp";
    // The text of a base id in the current language.
    std::string text(int baseId) const { return texts_.get(baseId + languageOffset); }
    NumberSeparators separators() { return platform_.regional().separators; }

    // Sounds: 0 none, 1 the program's own files, 2 the system beep.
    int soundMode = 1;
    void playKeySound();
    void playDigitSound();
    void playErrorSound() { platform_.playSound("ahi.wav"); }

    // The settings of the settings file as they stand now.
    SettingsRecords settings;
    // Writes these records of the settings file from `settings` at once; the
    // first failure of a run is reported to the user, later ones are not. Nothing
    // is written when the settings file was found unusable at start-up.
    void writeSettings(std::initializer_list<int> records);
    bool saveOnExit() const { return settings.saveOnExit != 0; }

    // The four user colours: display and calculator, background and foreground.
    Colour displayBack = 0x0000FFFF, calculatorBack = colourButtonFace, displayFore = 0, calculatorFore = 0;
    // Compact main window (only the display): the flag "pic" of the placement store.
    bool compact = false;

    // Always on top: the main window and, when they are activated, its companions.
    bool alwaysOnTop = false;
    void applyAlwaysOnTop(Form& companion);

    MainWindow& mainWindow() { return *mainWindow_; }
    // The main window as a plain window (for the front end: dialogs are owned by it).
    Form& mainForm();
    RegistersWindow& registersWindow() { return *registersWindow_; }
    MemoriesWindow& memoriesWindow() { return *memoriesWindow_; }
    CalendarWindow& calendarWindow() { return *calendarWindow_; }
    AboutBox& aboutBox() { return *aboutBox_; }
    KeyboardListWindow& keyboardListWindow() { return *keyboardListWindow_; }
    ColourChooser& colourChooser() { return *colourChooser_; }
    StateFile& stateFile() { return *stateFile_; }
    NotesWindow& notesWindow() { return *notesWindow_; }
    SaveDataDialog& saveDataDialog() { return *saveDataDialog_; }
    OpenDataDialog& openDataDialog() { return *openDataDialog_; }
    SaveFormulasDialog& saveFormulasDialog() { return *saveFormulasDialog_; }
    OpenFormulasDialog& openFormulasDialog() { return *openFormulasDialog_; }
    IntegrationDialog& integrationDialog() { return *integrationDialog_; }
    GraphWindow& graphWindow() { return *graphWindow_; }
    AmortizationOutputDialog& outputDialog() { return *outputDialog_; }
    TableWindow& tableWindow() { return *tableWindow_; }
    AlarmWindow& alarmWindow() { return *alarmWindow_; }
    MatrixWindow& matrixWindow() { return *matrixWindow_; }
    LinearSystemWindow& linearSystemWindow() { return *linearSystemWindow_; }
    VectorWindow& vectorWindow() { return *vectorWindow_; }
    UnitConversionWindow& unitConversionWindow() { return *unitConversionWindow_; }
    RateTableWindow& currencyRatesWindow() { return *currencyRatesWindow_; }
    RateTableWindow& otherRatesWindow() { return *otherRatesWindow_; }
    ComplexWindow& complexWindow() { return *complexWindow_; }
    EquationWindow& equationWindow() { return *equationWindow_; }
    // The complex memories A-D, shared by the complex and equation windows.
    std::array<ComplexValue, 4> complexMemories{};
    // The keyboard list window.
    bool keyboardListShown();
    void toggleKeyboardListCompact();
    // The open keyboard list shows the list and title of the language just chosen.
    void keyboardListLanguageChanged();
    // A window by its design name, or nullptr.
    Form* findForm(const std::string& name);
    std::vector<Form*> forms();

    // The help in the viewer, by the language.
    void openHelp();
    // The gate shared by every window: while a dialog runs modally it alone takes input.
    InputGate& inputGate() { return gate_; }
    // Places `dialog` centred over the main window (dialogs that have no place of their own).
    void centreOverMainWindow(Form& dialog);
    // Places `dialog` centred over the window that opens it, kept on the screen.
    void centreOver(Form& dialog, const Form& owner);
    // The registers, memories and notes windows share the column beside the
    // main window: each shown one is moved off those before it that it would
    // cover, so that none hides another's keys. Windows about to be shown
    // count as shown: they are placed before they appear, since a window
    // moved just after it appeared may land off its place on the desktop.
    void keepCompanionsApart(std::initializer_list<const Form*> opening = {});
    // Runs a modal dialog of the main window, with the always-on-top rule:
    // `run` shows the dialog and returns when it has closed.
    void runDialog(const std::function<void()>& run);

private:
    void readSettingsFile();
    // A text in the language of the settings file, before the main window has set the offset.
    std::string startUpText(int baseId) const;
    // Why a file could not be used, in the user's language where the program has the words.
    std::string problemText(const FileProblem& problem) const;

    Platform& platform_;
    InputGate gate_;
    TextTable texts_;
    PlacementStore placement_;
    std::unique_ptr<SplashWindow> splashWindow_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<RegistersWindow> registersWindow_;
    std::unique_ptr<MemoriesWindow> memoriesWindow_;
    std::unique_ptr<CalendarWindow> calendarWindow_;
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<KeyboardListWindow> keyboardListWindow_;
    std::unique_ptr<ColourChooser> colourChooser_;
    std::unique_ptr<StateFile> stateFile_;
    std::unique_ptr<NotesWindow> notesWindow_;
    std::unique_ptr<SaveDataDialog> saveDataDialog_;
    std::unique_ptr<OpenDataDialog> openDataDialog_;
    std::unique_ptr<SaveFormulasDialog> saveFormulasDialog_;
    std::unique_ptr<OpenFormulasDialog> openFormulasDialog_;
    std::unique_ptr<IntegrationDialog> integrationDialog_;
    std::unique_ptr<GraphWindow> graphWindow_;
    std::unique_ptr<AmortizationOutputDialog> outputDialog_;
    std::unique_ptr<TableWindow> tableWindow_;
    std::unique_ptr<AlarmWindow> alarmWindow_;
    std::unique_ptr<MatrixWindow> matrixWindow_;
    std::unique_ptr<LinearSystemWindow> linearSystemWindow_;
    std::unique_ptr<VectorWindow> vectorWindow_;
    std::unique_ptr<UnitConversionWindow> unitConversionWindow_;
    std::unique_ptr<RateTableWindow> currencyRatesWindow_;
    std::unique_ptr<RateTableWindow> otherRatesWindow_;
    std::unique_ptr<ComplexWindow> complexWindow_;
    std::unique_ptr<EquationWindow> equationWindow_;
    bool running_ = false;
    bool shuttingDown_ = false;
    bool settingsFileUsable_ = true;
    bool settingsWriteReported_ = false;
};

}  // namespace nubo
