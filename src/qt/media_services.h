// Sound and printing for the Qt platform. They need Qt Multimedia and Qt
// PrintSupport, which pull in some twenty further libraries (codecs, the sound
// server, Qt Network); kept in a plugin of their own (libnubo-media.so), they
// are loaded at the first sound or print instead of at every start.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tab_page.h"

class QString;

namespace nubo {

class MediaServices {
public:
    virtual ~MediaServices() = default;

    // Plays a sound file without waiting; a new sound cuts the one still
    // playing. Silence when there is no sound device or the file cannot be played.
    virtual void playSound(const QString& file) = 0;

    enum class PrintResult { NoPrinter, Printed, Failed };
    // The page as one document on the default printer: its pieces at their
    // character cells of a 10-point serif font, each line on one printed line.
    virtual PrintResult printOnDefaultPrinter(const std::string& title, const TabPage& page) = 0;
    // The same document as a PDF file; false when it could not be written.
    virtual bool printToPdf(const std::string& title, const TabPage& page, const QString& file) = 0;
};

// The plugin's one exported function (extern "C", so QLibrary resolves it by name).
using MediaServicesFactory = MediaServices* (*)();
inline constexpr const char* mediaServicesFactoryName = "nubo_create_media_services";
inline constexpr const char* mediaPluginName = "nubo-media";

struct MediaPlugin {
    std::unique_ptr<MediaServices> services;  // null when it could not be loaded
    std::string why;                          // then: the file looked for and the reason
};

// Loads the plugin from $NUBO_PLUGIN_DIR when set, else from the program's
// private library folder (../lib/<arch>/nubo beside an installed program) or,
// in the build folder, beside the program or one level up.
MediaPlugin loadMediaPlugin();
// The files tried for `program` (the running executable), best first.
std::vector<std::filesystem::path> mediaPluginCandidates(const std::filesystem::path& program);

}  // namespace nubo
