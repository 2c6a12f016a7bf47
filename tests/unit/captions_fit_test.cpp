// Every caption of the main window fits its key in each language, measured
// with the fonts the Qt front end uses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "core/headless_platform.h"
#include "offscreen_application.h"
#include "qt/binding.h"
#include "qt/widget_style.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

TEST(CaptionsFit, EveryKeyOfTheMainWindowInEveryLanguage) {
    OffscreenApplication app;
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    QtBinding binding(program);
    MainWindow& f = program.mainWindow();
    for (const char* menu : {"ita", "eng", "deu", "spa"}) {
        f.clickMenu(menu);
        for (const auto& c : f.controls()) {
            if (c->kind != ControlKind::CommandButton || c->caption.empty()) continue;
            QFontMetrics metrics(toQFont(c->font, binding));
            QString shown = displayText(*c);
            shown.remove('&');
            // Two pixels of frame on each side.
            int room = binding.toPixels(c->width) - 4;
            EXPECT_LE(metrics.horizontalAdvance(shown), room)
                << menu << ": " << c->name << "(" << c->index << ") \"" << c->caption << "\"";
        }
    }
}
