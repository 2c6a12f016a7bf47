// The hourglass and cross pointers of the desktop platform: a wait too short
// to see never sets one; work that lets events run shows it at once.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include "offscreen_application.h"
#include "qt/qt_platform.h"

using namespace nubo;

namespace {
int shownPointer() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : -1;
}
}  // namespace

TEST(QtPointer, ShortWaitsSetNoPointerAndLongOnesDo) {
    OffscreenApplication app;
    QtPlatform platform;
    // A short load: set and taken back before anything runs, and never set later.
    platform.setMousePointer(MousePointer::Hourglass);
    platform.setMousePointer(MousePointer::Default);
    QTest::qWait(250);
    EXPECT_EQ(shownPointer(), -1);

    // A computation that lets events run shows the hourglass at once.
    platform.setMousePointer(MousePointer::Hourglass);
    platform.processEvents();
    EXPECT_EQ(shownPointer(), static_cast<int>(Qt::WaitCursor));
    platform.setMousePointer(MousePointer::Default);
    EXPECT_EQ(shownPointer(), -1);

    // A wait without events: the pointer comes after a moment, both of a pair in order.
    platform.setMousePointer(MousePointer::Hourglass);
    platform.setMousePointer(MousePointer::Cross);
    EXPECT_EQ(shownPointer(), -1);
    QTest::qWait(250);
    EXPECT_EQ(shownPointer(), static_cast<int>(Qt::CrossCursor));
    platform.setMousePointer(MousePointer::Default);
    EXPECT_EQ(shownPointer(), -1);
}
