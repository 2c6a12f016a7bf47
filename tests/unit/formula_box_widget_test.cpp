// The formula box of the real window with a text of a quarter megabyte: it wraps at any
// character, and a key typed afterwards reaches the widget as that one change.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "offscreen_application.h"
#include "qt/binding.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

TEST(FormulaBoxWidget, ALongTextWrapsAnywhereAndOnlyWhatChangedReachesTheWidget) {
    OffscreenApplication app;
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    QtBinding binding(program);
    MainWindow& main = program.mainWindow();
    main.clickControl("apri_f");
    binding.sync();
    Control& display = main.control("display");
    auto* edit = qobject_cast<QPlainTextEdit*>(binding.widget(main, display));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->wordWrapMode(), QTextOption::WrapAnywhere);

    struct Change {
        int position, removed, added;
    };
    std::vector<Change> changes;
    QObject::connect(edit->document(), &QTextDocument::contentsChange,
                     [&](int position, int removed, int added) { changes.push_back({position, removed, added}); });

    const std::string big(1 << 18, '7');
    main.setText(display, big);
    binding.sync();
    ASSERT_EQ(edit->toPlainText().size(), static_cast<qsizetype>(big.size()));

    // One key at the end, one in the middle, one removed: each is one small change.
    struct Step {
        std::string text;
        Change expected;
    } steps[] = {
        {big + "+", {1 << 18, 0, 1}},
        {big.substr(0, 1000) + "*" + big.substr(1000) + "+", {1000, 0, 1}},
        {big.substr(0, 1000) + big.substr(1000) + "+", {1000, 1, 0}},
    };
    for (const Step& step : steps) {
        changes.clear();
        main.setText(display, step.text);
        binding.sync();
        ASSERT_EQ(changes.size(), 1u) << step.expected.position;
        EXPECT_EQ(changes[0].position, step.expected.position);
        EXPECT_EQ(changes[0].removed, step.expected.removed);
        EXPECT_EQ(changes[0].added, step.expected.added);
        EXPECT_EQ(edit->toPlainText().toStdString(), step.text);
    }
    program.shutDown();
}

TEST(FormulaBoxWidget, MadeWhenFirstShownWithTheHiddenKeypadAndStackedInModelOrder) {
    OffscreenApplication app;
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    QtBinding binding(program);
    binding.sync();
    MainWindow& main = program.mainWindow();
    Control& display = main.control("display");
    ASSERT_FALSE(display.visible);
    // Hidden at the start, so not made before the first paint.
    EXPECT_EQ(binding.widget(main, display), nullptr);
    // Nor are the keys of the hidden keypad, shown by themselves but not through their frame.
    Control& frame = main.control("Frame2");
    Control& key = main.control("command3", 2);
    Control& register0 = main.control("val_x", 0);
    ASSERT_FALSE(frame.visible);
    ASSERT_TRUE(key.visible);
    QWidget* frameWidget = binding.widget(main, frame);
    ASSERT_NE(frameWidget, nullptr);
    EXPECT_EQ(binding.widget(main, key), nullptr);
    EXPECT_EQ(binding.widget(main, register0), nullptr);

    main.clickControl("apri_f");
    binding.sync();
    for (Control* c : {&key, &register0}) {
        QWidget* w = binding.widget(main, *c);
        ASSERT_NE(w, nullptr) << c->name;
        EXPECT_EQ(w->parentWidget(), frameWidget) << c->name;
        EXPECT_TRUE(w->isVisible()) << c->name;
    }
    EXPECT_EQ(qobject_cast<QAbstractButton*>(binding.widget(main, key))->text(), "2");
    QWidget* box = binding.widget(main, display);
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(box), nullptr);
    EXPECT_TRUE(box->isVisible());
    // Among its siblings it lies where it would if it had been made with them:
    // above the controls before it in the model, under the ones after it.
    const QObjectList& siblings = box->parentWidget()->children();
    const qsizetype at = siblings.indexOf(box);
    bool after = false;
    int compared = 0;
    for (const auto& c : main.controls()) {
        if (c.get() == &display) {
            after = true;
            continue;
        }
        QWidget* w = binding.widget(main, *c);
        if (!w || w->parentWidget() != box->parentWidget() || c->onTop) continue;
        EXPECT_EQ(siblings.indexOf(w) > at, after) << c->name << " " << c->index;
        ++compared;
    }
    EXPECT_GT(compared, 10);
    program.shutDown();
    binding.sync();
}
