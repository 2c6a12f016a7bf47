// Sound and printing live in a plugin opened at the first use. Without it the
// calculator starts and works, stays silent, and printing says why it cannot
// print; with it (the build folder's copy) a print without a printer is kept as PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "offscreen_application.h"
#include "qt/binding.h"
#include "qt/media_services.h"
#include "qt/qt_platform.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Reads the process's memory map listing as one text and reports whether the name appears anywhere
// in it as a substring.
bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream all;
    all << maps.rdbuf();
    return all.str().find(library) != std::string::npos;
}

// A fresh data folder and plugin folder for one test, set in the environment.
class MediaEnvironment {
public:
    // The random suffix keeps concurrent or repeated runs out of each other's folders.
    // NUBO_PLUGIN_DIR is either set or removed, so a value from the outer environment cannot leak
    // into the test.
    explicit MediaEnvironment(const char* pluginDir) {
        std::random_device rd;
        home_ = std::filesystem::temp_directory_path() / ("nubo-media-test-" + std::to_string(rd()));
        std::filesystem::create_directories(home_);
        qputenv("NUBO_HOME", QByteArray::fromStdString(home_.string()));
        if (pluginDir) qputenv("NUBO_PLUGIN_DIR", pluginDir);
        else qunsetenv("NUBO_PLUGIN_DIR");
    }
    // Both variables are removed and the folder is deleted. The error_code form of remove_all
    // keeps a failed delete from throwing out of the destructor.
    ~MediaEnvironment() {
        qunsetenv("NUBO_HOME");
        qunsetenv("NUBO_PLUGIN_DIR");
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    // Copying is deleted because two copies would both delete the same folder and clear the same
    // variables.
    MediaEnvironment(const MediaEnvironment&) = delete;
    MediaEnvironment& operator=(const MediaEnvironment&) = delete;
    const std::filesystem::path& home() const { return home_; }

private:
    std::filesystem::path home_;
};

// Runs `action`, answering the message box it opens; returns the box's text ("" without one).
template <typename Action>
std::string answeredMessage(Action action) {
    std::string text;
    // A zero-delay timer fires only when an event loop runs. That loop is the message box's own
    // modal loop, entered while action is blocked. If no modal box is active when the timer fires,
    // text stays "".
    QTimer::singleShot(0, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text().toStdString();
            box->accept();
        }
    });
    action();
    return text;
}

TabPage twoRows() {
    TabPage page;
    // Each line has its number at column 1 and an amount ending at column 12.
    page.newLine().at(1, "1").endingIn(12, "100,00");
    page.newLine().at(1, "2").endingIn(12, "200,00");
    return page;
}

}  // namespace

TEST(MediaPlugin, WithoutThePluginTheCalculatorWorksSilentlyAndPrintingSaysWhy) {
    // Checked before anything else. If an earlier test in this process already mapped the plugin,
    // the "nothing loaded" checks below are skipped.
    const bool loadedBefore = mapped("libnubo-media.so");
    MediaEnvironment env("/nonexistent/nubo-plugins");
    OffscreenApplication app;
    QtPlatform platform;
    Program program(platform);
    QtBinding binding(program);
    // Platform dialogs run through the binding's modal loop, and their texts come from the
    // program, so the message appears in its language.
    platform.setModalRunner([&binding](Form& form) { binding.runModal(form); });
    platform.setTexts([&program](int id) { return program.text(id); });
    ASSERT_TRUE(program.startUp());
    binding.sync();

    // Keys with sounds on: the calculator computes and nothing is loaded for the sound.
    MainWindow& main = program.mainWindow();
    program.soundMode = 1;
    QWidget* seven = binding.widget(main, main.control("Command1", 7));
    ASSERT_NE(seven, nullptr);
    // 7 is clicked and then Enter pushes it. Typing "5+" then adds 5, so X becomes 12.
    QTest::mouseClick(seven, Qt::LeftButton, Qt::NoModifier, seven->rect().center());
    QTest::keyClick(binding.window(main), Qt::Key_Return);
    QTest::keyClicks(binding.window(main), "5+");
    binding.sync();
    EXPECT_EQ(main.state.X, 12);
    // Playing a sound without the plugin leaves media() null and must not load anything.
    platform.playSound("ahi.wav");
    EXPECT_EQ(platform.media(), nullptr);
    if (!loadedBefore) {
        EXPECT_FALSE(mapped("libnubo-media.so"));
        EXPECT_FALSE(mapped("libQt6Multimedia"));
    }

    // Printing tells why, naming the file looked for, in the program's language.
    bool printed = true;
    const std::string message =
        answeredMessage([&] { printed = platform.printText("Piano", twoRows()); });
    EXPECT_FALSE(printed);
    ASSERT_FALSE(program.text(QtPlatform::cannotPrintText).empty());
    // rfind at position 0 returning 0 means the message starts with the "cannot print" text.
    EXPECT_EQ(message.rfind(program.text(QtPlatform::cannotPrintText), 0), 0u) << message;
    // The path looked for is made from NUBO_PLUGIN_DIR and the library's file name.
    EXPECT_NE(message.find("/nonexistent/nubo-plugins/libnubo-media.so"), std::string::npos) << message;
    EXPECT_TRUE(program.running());
    program.shutDown();
    binding.sync();
}

TEST(MediaPlugin, TheBuildFoldersPluginPrintsToPdfWithoutAPrinter) {
    // With NUBO_PLUGIN_DIR removed, the default candidates are searched, which include the folder
    // beside the test binary.
    MediaEnvironment env(nullptr);
    OffscreenApplication app;
    QtPlatform platform;
    ASSERT_NE(platform.media(), nullptr) << "libnubo-media.so not found beside the tests";
    EXPECT_TRUE(mapped("libQt6PrintSupport"));
    bool printed = false;
    const std::string message =
        answeredMessage([&] { printed = platform.printText("Piano 1/2", twoRows()); });
    EXPECT_TRUE(printed) << message;
    // Only a message mentioning PDF means no printer took the document. Otherwise there is no file
    // to check.
    if (message.find("PDF") != std::string::npos) {
        // No printer here: the document is kept in the program folder.
        std::vector<std::filesystem::path> pdfs;
        for (const auto& entry : std::filesystem::directory_iterator(platform.programDir()))
            if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
        ASSERT_EQ(pdfs.size(), 1u) << message;
        // The title "Piano 1/2" becomes "Piano_1_2-" at the start of the file name, with its space
        // and slash turned into underscores.
        EXPECT_EQ(pdfs[0].filename().string().rfind("Piano_1_2-", 0), 0u);
        EXPECT_GT(std::filesystem::file_size(pdfs[0]), 0u);
        EXPECT_NE(message.find(pdfs[0].string()), std::string::npos) << message;
    }
}

TEST(MediaPlugin, FoundInThePackagesPrivateFolderOrTheBuildFolder) {
    // The variable replaces the whole candidate list, so it is removed first to see the defaults.
    qunsetenv("NUBO_PLUGIN_DIR");
    const auto installed = mediaPluginCandidates("/usr/bin/nubo");
    ASSERT_FALSE(installed.empty());
    const std::string first = installed.front().string();
    EXPECT_EQ(first.rfind("/usr/lib/", 0), 0u) << first;
    EXPECT_NE(first.find("/nubo/libnubo-media.so"), std::string::npos) << first;
    // For a binary two folders below the build folder, the candidates include
    // build/libnubo-media.so.
    const auto built = mediaPluginCandidates("/home/me/nubo/build/bench/startup_tool");
    EXPECT_NE(std::find(built.begin(), built.end(), "/home/me/nubo/build/libnubo-media.so"), built.end());
    qputenv("NUBO_PLUGIN_DIR", "/opt/elsewhere");
    // With the variable set, the list holds exactly one path, inside that folder.
    EXPECT_EQ(mediaPluginCandidates("/usr/bin/nubo"), std::vector<std::filesystem::path>{"/opt/elsewhere/libnubo-media.so"});
    qunsetenv("NUBO_PLUGIN_DIR");
}

namespace {

// The program on the Qt platform with the build folder's plugin: what it
// prints without a printer lands in a PDF of the program folder.
struct PrintingProgram {
    // env is declared first so its variables are set before the application and platform are
    // built, and it is destroyed last.
    MediaEnvironment env{nullptr};
    OffscreenApplication app;
    QtPlatform platform;
    Program program{platform};
    QtBinding binding{program};
    PrintingProgram() {
        platform.setModalRunner([this](Form& form) { binding.runModal(form); });
        program.startUp();
        binding.sync();
    }
    ~PrintingProgram() {
        program.shutDown();
        binding.sync();
    }

    // Clicks `key` of the main window, answers the output dialog with "&Stampa"
    // and the message that follows; the text of the PDF as laid out on the page,
    // or "" when a printer took the document.
    std::string printedLayout(const std::string& key) {
        // The timer fires every 20 ms while the click runs its modal dialogs. It presses OK on
        // Form25 while that form is shown, and otherwise records and accepts any message box.
        QTimer answer;
        std::string message;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (program.findForm("Form25")->shown) {
                program.findForm("Form25")->clickControl("OK");
                binding.sync();
            } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text().toStdString();
                box->accept();
            }
        });
        answer.start(20);
        program.mainWindow().clickControl(key);
        binding.sync();
        // Stopped before the PDF is read, so no further answers fire.
        answer.stop();
        std::vector<std::filesystem::path> pdfs;
        for (const auto& entry : std::filesystem::directory_iterator(platform.programDir()))
            if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
        // No PDF means a printer took the document, and callers skip on "".
        if (pdfs.empty()) return {};
        EXPECT_EQ(pdfs.size(), 1u) << message;
        // -layout keeps the column positions, so each printed row comes out as one text line, and
        // words split across lines show up as a wrong word count.
        const std::string command = "pdftotext -layout '" + pdfs[0].string() + "' -";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            // Reads until fread returns 0, at end of output or on error.
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh";
        }
        // The file is removed so that a later print finds only its own PDF.
        std::filesystem::remove(pdfs[0]);
        return text;
    }
};

// Splits on any run of whitespace, so blank padding between columns does not matter.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The line whose first word is `first`, or "".
std::string lineStarting(const std::string& text, const std::string& first) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto words = wordsOf(line);
        // Lines with no words are skipped. The first line whose first word matches is returned.
        if (!words.empty() && words[0] == first) return line;
    }
    return {};
}

// Keeps only the digits, so separators and signs cannot change the comparison.
std::string digitsOf(const std::string& s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

}  // namespace

TEST(PrintedPage, EveryRowOfATwelveRowPlanStaysOnOneLine) {
    PrintingProgram p;
    MainWindow& main = p.program.mainWindow();
    main.clickMenu("eng");
    // Twelve payments of 88.85 on 1000 at 1 per period, with no value left at the end.
    main.state.n = 12;
    main.state.i = 1;
    main.state.PV = 1000;
    main.state.PMT = -88.85;
    main.state.FV = 0;
    const std::string text = p.printedLayout("ammortamento");
    if (text.empty()) GTEST_SKIP() << "a printer took the document";
    const std::string heading = lineStarting(text, "Nr.");
    for (const char* column : {"PRINC. PORTION", "ACCUM. INTEREST", "REMAINING BALANCE"})
        EXPECT_NE(heading.find(column), std::string::npos) << column << " not on the line of \"Nr.\":\n" << text;
    for (int k = 1; k <= 12; ++k) {
        const auto words = wordsOf(lineStarting(text, std::to_string(k)));
        ASSERT_EQ(words.size(), 4u) << "row " << k << ":\n" << text;
        // With 1% on 1000 the first interest is 10.00. That gives 88.85 − 10.00 = 78.85 of
        // principal and a balance of 921.15.
        if (k == 1) {
            EXPECT_EQ(digitsOf(words[1] + words[2] + words[3]), "7885" "1000" "92115");
        }
        if (k == 12) {
            EXPECT_EQ(digitsOf(words[1] + words[2] + words[3]), "100002" "6618" "002");
        }
    }
}

TEST(PrintedPage, EveryMovementOfTheCashFlowListStaysOnOneLine) {
    PrintingProgram p;
    MainWindow& main = p.program.mainWindow();
    main.clickControl("finanziaria");
    // 01/01/2023 -1000, 01/07/2023 -500, 01/01/2024 1600
    const double dates[] = {1.012023, 1.072023, 1.012024}, amounts[] = {-1000, -500, 1600};
    for (std::size_t k = 0; k < 3; ++k) {
        main.state.flowDate[k + 1] = dates[k];
        main.state.flowAmount[k + 1] = amounts[k];
    }
    const std::string text = p.printedLayout("Stampa");
    if (text.empty()) GTEST_SKIP() << "a printer took the document";
    EXPECT_NE(lineStarting(text, "Nr.").find("MOVIMENTO"), std::string::npos) << text;
    const char* const kinds[] = {"uscita", "uscita", "entrata"};
    for (int k = 1; k <= 3; ++k) {
        const auto words = wordsOf(lineStarting(text, std::to_string(k)));
        ASSERT_EQ(words.size(), 4u) << "movement " << k << ":\n" << text;
        // The two negative amounts are printed as "uscita" and the positive one as "entrata".
        EXPECT_EQ(words[3], kinds[k - 1]) << text;
    }
}
