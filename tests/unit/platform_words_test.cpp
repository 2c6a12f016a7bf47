// The boxes the Qt platform draws itself speak the program's language: the
// buttons of message and input boxes come from the text table, not from Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "offscreen_application.h"
#include "qt/qt_platform.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// The words of the buttons of the modal box that `ask` opens, which is then cancelled.
template <typename Ask>
std::vector<std::string> buttonWords(Ask ask) {
    std::vector<std::string> words;
    QTimer::singleShot(50, [&words] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible()) words.push_back(b->text().toStdString());
        if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    });
    ask();
    std::sort(words.begin(), words.end());
    return words;
}

}  // namespace

TEST(PlatformWords, MessageAndInputBoxButtonsFollowTheProgramsLanguage) {
    OffscreenApplication app;
    QtPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    struct Case {
        const char* menu;
        std::vector<std::string> yesNoCancel, okCancel;
    };
    const Case cases[] = {
        {"ita", {"&No", "&Sì", "Annulla"}, {"Annulla", "OK"}},
        {"eng", {"&No", "&Yes", "Cancel"}, {"Cancel", "OK"}},
        {"deu", {"&Ja", "&Nein", "Abbrechen"}, {"Abbrechen", "OK"}},
        {"spa", {"&No", "&Sí", "Cancelar"}, {"Aceptar", "Cancelar"}},
    };
    for (const Case& c : cases) {
        program.mainWindow().clickMenu(c.menu);
        ASSERT_FALSE(platform.text(platformText::yes).empty()) << c.menu;
        EXPECT_EQ(buttonWords([&] { platform.messageBox("?", MsgButtons::YesNoCancel, MsgIcon::Question, "t"); }),
                  c.yesNoCancel)
            << c.menu;
        EXPECT_EQ(buttonWords([&] { platform.inputBox("?", "t", ""); }), c.okCancel) << c.menu;
    }
}
