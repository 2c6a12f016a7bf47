/*
 * Finds and loads the sound and print plugin. mediaPluginCandidates lists the files to try, best
 * first, and NUBO_PLUGIN_DIR replaces the whole list when set. loadMediaPlugin finds the running
 * executable through /proc/self/exe and takes the first candidate file that exists. It resolves
 * the factory in that file and wraps what the factory makes. The result carries either the
 * services or, in why, the file and the reason.
 */
#include "qt/media_services.h"

#include <QFile>
#include <QLibrary>
#include <QString>

#include <filesystem>
#include <system_error>

namespace nubo {

namespace {

// For example, with the directory /opt/n this gives /opt/n/libnubo-media.so.
std::filesystem::path pluginFile(const std::filesystem::path& dir) {
    return dir / ("lib" + std::string(mediaPluginName) + ".so");
}

}  // namespace

std::vector<std::filesystem::path> mediaPluginCandidates(const std::filesystem::path& program) {
    // An empty variable counts as unset; a set one gives exactly one candidate.
    if (QByteArray dir = qgetenv("NUBO_PLUGIN_DIR"); !dir.isEmpty()) return {pluginFile(dir.toStdString())};
    // For /usr/bin/nubo the three candidates are /usr/<NUBO_PRIVATE_LIBDIR>/libnubo-media.so,
    // /usr/bin/libnubo-media.so and /usr/libnubo-media.so.
    const auto bin = program.parent_path();
    // Installed: the private library folder of the package; built: the build folder.
    return {pluginFile(bin.parent_path() / NUBO_PRIVATE_LIBDIR), pluginFile(bin), pluginFile(bin.parent_path())};
}

MediaPlugin loadMediaPlugin() {
    MediaPlugin plugin;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto candidates = mediaPluginCandidates(ec ? std::filesystem::path() : exe);
    for (const auto& file : candidates) {
        // Only missing files are skipped: the first existing one decides, even if it then fails to
        // load.
        if (!std::filesystem::exists(file, ec)) continue;
        // Never unloaded: the services it made must outlive the QLibrary object.
        QLibrary library(QFile::decodeName(QByteArray::fromStdString(file.string())));
        auto factory = reinterpret_cast<MediaServicesFactory>(library.resolve(mediaServicesFactoryName));
        if (!factory) {
            plugin.why = file.string() + ": " + library.errorString().toStdString();
            return plugin;
        }
        plugin.services.reset(factory());
        return plugin;
    }
    // No candidate existed, so the reason is only the best path. front() always has an entry,
    // since the list has one or three.
    plugin.why = candidates.front().string();
    return plugin;
}

}  // namespace nubo
