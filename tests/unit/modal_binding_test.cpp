// The Qt binding honours modal dialogs: while the about box runs, the main
// window's widgets take no click or key, and the program keeps running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/headless_platform.h"
#include "offscreen_program.h"
#include "qt/binding.h"
#include "rpn/main_window.h"
#include "shell/about_box.h"
#include "shell/program.h"

using namespace nubo;

TEST(ModalBinding, TheAboutBoxRefusesClicksAndKeysOnTheMainWindow) {
    OffscreenProgram offscreen;
    HeadlessPlatform& platform = offscreen.platform;
    Program& program = offscreen.program;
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

TEST(ModalBinding, TheSplashIsFramelessAndKeysHaveTooltips) {
    OffscreenProgram offscreen;
    Program& program = offscreen.program;
    ASSERT_TRUE(program.startUp());
    QtBinding binding(program);
    Form* splash = program.findForm("Form35");
    ASSERT_NE(splash, nullptr);
    splash->show();
    binding.sync();
    QWidget* w = binding.window(*splash);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen);
    splash->unload();

    // Every key of both keypads says what it does; the keyboard key follows the language.
    MainWindow& main = program.mainWindow();
    main.clickMenu("eng");
    binding.sync();
    for (const auto& c : main.controls()) {
        if (c->kind == ControlKind::CommandButton && (c->container == "Frame1" || c->container == "Frame2")) {
            EXPECT_FALSE(c->toolTip.empty()) << c->name << "(" << c->index << ")";
        }
    }
    QWidget* down = binding.widget(main, main.control("tasto", 15));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->toolTip().toStdString(), "Rolls the stack down\nKeyboard: G, w");
    main.clickMenu("ita");
    binding.sync();
    EXPECT_EQ(down->toolTip().toStdString(), "Ruota la pila verso il basso\nTastiera: G");
    program.shutDown();
    binding.sync();
}
