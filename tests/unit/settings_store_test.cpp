// The per-user settings store of the desktop program: a write that cannot be
// kept says why, naming the store's file.
#include <gtest/gtest.h>

#include <QByteArray>

#include <filesystem>
#include <random>

#include "qt/qt_platform.h"

using namespace nubo;

// Points NUBO_HOME at a fresh folder so QtPlatform keeps its store there; a first save must
// succeed and read back. Then nubo.ini is replaced by a folder, so the next save cannot be kept
// and the failure must name that path and give a reason after it.
TEST(SettingsStore, AWriteThatCannotBeKeptSaysWhy) {
    std::random_device rd;
    const auto home = std::filesystem::temp_directory_path() / ("nubo-store-test-" + std::to_string(rd()));
    std::filesystem::create_directories(home);
    // The old value is kept so it can be restored; isNull tells an unset variable from an empty
    // one.
    const QByteArray previous = qgetenv("NUBO_HOME");
    qputenv("NUBO_HOME", QByteArray::fromStdString(home.string()));
    {
        // Each platform lives in its own block, so the first is gone before nubo.ini is replaced.
        QtPlatform platform;
        platform.saveSetting("Nubo", "posizione", "verticale", " 150");
        EXPECT_EQ(platform.settingsStoreFailure(), "");
        EXPECT_EQ(platform.getSetting("Nubo", "posizione", "verticale", ""), " 150");
    }
    std::filesystem::remove(home / "nubo.ini");
    std::filesystem::create_directory(home / "nubo.ini");  // a folder where the file should be
    {
        QtPlatform platform;
        platform.saveSetting("Nubo", "posizione", "verticale", " 150");
        const std::string failure = platform.settingsStoreFailure();
        EXPECT_NE(failure.find((home / "nubo.ini").string()), std::string::npos) << failure;
        // The failure must be longer than the path plus two characters, so it holds more than the
        // path itself.
        EXPECT_GT(failure.size(), (home / "nubo.ini").string().size() + 2) << "no reason given";
    }
    if (previous.isNull()) qunsetenv("NUBO_HOME");
    else qputenv("NUBO_HOME", previous);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}
