// The Qt binding honours modal dialogs: while the about box runs, the main
// window's widgets take no click or key, and the program keeps running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/headless_platform.h"
#include "qt/binding.h"
#include "rpn/main_window.h"
#include "shell/about_box.h"
#include "shell/program.h"

using namespace nubo;

TEST(ModalBinding, TheAboutBoxRefusesClicksAndKeysOnTheMainWindow) {
    int argc = 1;
    char name[] = "nubo_tests";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    QtBinding binding(program);
    platform.onRunModal = [&binding](Form& form) { binding.runModal(form); };
    binding.sync();
    MainWindow& main = program.mainWindow();
    QWidget* seven = binding.widget(main, main.control("Command1", 7));
    ASSERT_NE(seven, nullptr);

    bool ranInsideDialog = false;
    QTimer::singleShot(0, [&] {
        AboutBox& about = program.aboutBox();
        QWidget* dialog = binding.window(about);
        if (!dialog) {
            ADD_FAILURE() << "the about box has no window";
            about.unload();
            binding.sync();
            return;
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(main.acceptsInput());
        // A click on a key and Enter and Escape sent to the main window go nowhere.
        QTest::mouseClick(seven, Qt::LeftButton, Qt::NoModifier, seven->rect().center());
        QTest::keyClick(binding.window(main), Qt::Key_Return);
        QTest::keyClick(binding.window(main), Qt::Key_Escape);
        binding.sync();
        EXPECT_EQ(main.state.X, 0);
        EXPECT_EQ(main.state.Y, 0);
        EXPECT_TRUE(program.running());
        EXPECT_TRUE(about.shown);
        ranInsideDialog = true;
        QWidget* ok = binding.widget(about, about.control("Command1"));
        if (ok) QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        // Whatever happened above, the box must close so that the test ends.
        if (about.loaded()) {
            ADD_FAILURE() << "O.K. did not close the about box";
            about.unload();
            binding.sync();
        }
    });
    // The menu item runs the box modally and returns when it has closed.
    main.clickMenu("info");
    binding.sync();
    EXPECT_TRUE(ranInsideDialog);
    EXPECT_FALSE(program.aboutBox().loaded());
    ASSERT_TRUE(program.running());
    EXPECT_TRUE(main.acceptsInput());

    // With the dialog gone the same click enters the digit.
    QTest::mouseClick(seven, Qt::LeftButton, Qt::NoModifier, seven->rect().center());
    EXPECT_EQ(main.state.X, 7);
    program.shutDown();
    binding.sync();
}
