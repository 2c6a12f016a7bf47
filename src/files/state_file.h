// The calculator state file nubo.mcd, the vector window's file ".mcd", the
// pages file nubo.fml and the data files *.95d: how the model goes into them
// and comes back.
//
// The program keeps an image of nubo.mcd and of ".mcd" as read at start-up;
// the tool windows read and write their records in these images (see
// files/tool_records.h) and the images are saved at shut-down, so records
// nobody changed keep their bytes.
//
// The program's own files follow the same rules: a value that cannot be read
// leaves its field; a damaged file (some value unreadable, or over 16 MB)
// keeps what could be read, is renamed at once with ".damaged" (".damaged-2",
// ...) so no save overwrites it, and one message names it and its new name.
// A data file the user chose is loaded whole or not at all. Saves are
// whole or nothing: on failure the old file stays and text 4025 gives the
// reason.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/recordfile.h"
#include "files/state_records.h"
#include "files/tool_records.h"

namespace nubo {

class Program;

inline constexpr const char* stateFileName = "nubo.mcd";
inline constexpr const char* pagesFileName = "nubo.fml";

class StateFile {
public:
    explicit StateFile(Program& program);

    // The images of nubo.mcd and ".mcd" (read at start-up when "&Salva in
    // uscita" is set, otherwise empty until a window writes into them).
    RecordFile& records() { return image_; }
    RecordFile& vectorRecords() { return vectorImage_; }

    // Start-up: the main window's records into the model (the main window is
    // rebuilt from them once loaded), the tool windows' records checked.
    void loadState();
    // Shut-down: the model into nubo.mcd (and ".mcd" when a window changed it).
    bool saveState();
    // The pages file: read into the algebraic keypad's pages, written from them.
    void loadPages();
    bool savePages();

    // Data files. Saving reports a failure itself and returns false; so does
    // loading, which takes a file whole or not at all.
    bool saveDataFile(const std::filesystem::path& path);
    enum class DataLoad { Loaded, Failed };
    DataLoad loadDataFile(const std::filesystem::path& path);

    // The model as the files keep it, and back. apply() sets the labels'
    // captions in the order the display shows them.
    MainStateRecords capture();
    void apply(const MainStateRecords& r, StateFileKind kind);

    // Captions applied by loadState() before the main window was loaded: the
    // rebuild sets them again once (its load handler showed X over them).
    std::optional<std::array<std::string, 9>> takePendingCaptions();

    // The display caption could not be read: the rebuild shows X instead.
    bool displayCaptionLost() const { return displayCaptionLost_; }

    // Renames a damaged file out of the way and says so; returns the new name
    // (empty when it could not be renamed).
    std::filesystem::path setAsideDamaged(const std::filesystem::path& path);
    // Writes bytes whole or not at all through the record-file writer; on
    // failure the message (text 4025 and the reason) is shown.
    bool saveBytes(const std::filesystem::path& path, std::vector<unsigned char> bytes);
    // Reads a whole file of at most maxTextFileSize bytes; nullopt when it
    // cannot be read or is longer (`tooLong` then set).
    static std::optional<std::string> readSmallFile(const std::filesystem::path& path, bool* tooLong = nullptr,
                                                    std::string* error = nullptr);

private:
    bool loadImage(RecordFile& image, const std::filesystem::path& path);
    void checkToolRecords();
    void failureMessage(const std::string& reason);
    void removeStaleTemporaries(const std::filesystem::path& target);

    Program& program_;
    RecordFile image_;
    RecordFile vectorImage_;
    std::vector<unsigned char> vectorLoaded_;
    CarriedRecords carried_;
    // The image as read or last saved: records a window changed in the image
    // since then win over the file on disk when the state is saved.
    std::vector<unsigned char> imageAtStart_;
    bool displayCaptionLost_ = false;
    bool toolRecordsClean_ = true;
    std::optional<std::array<std::string, 9>> pendingCaptions_;
};

}  // namespace nubo
