// What the four file dialogs (data files `Form38` / `Form37`, formula and
// notes files `Form8` / `Form7`) share: the drive list `Drive1` (the root,
// the home folder and mounted volumes), the folder list `Dir1`, the file list
// `File1` filtered by a pattern, the path label `percorso`, the keys `su`
// (folder up) and `annulla`, and Delete on a list (files, and empty folders).
//
// A dialog runs modally: run() returns when it has closed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/form.h"

namespace nubo {

class Program;

class FileDialog : public Form {
public:
    // Opens on the program's own folder with the file pattern ("*.95d") and
    // returns when the dialog has closed.
    void run(const std::string& pattern);

    const std::filesystem::path& folder() const { return folder_; }
    // Moves to a folder; false (nothing changes) when it cannot be listed.
    bool openFolder(const std::filesystem::path& folder);
    // The file chosen in `File1`, or "".
    std::string chosenFile() const;

    // The volumes offered in `Drive1`.
    static std::vector<std::string> volumes();

protected:
    // The path in `Label1`; empty after telling the user nothing is chosen.
    std::string pathToOpen();
    FileDialog(Program& program, std::string name, bool saving);

    // The dialog's key "SALVA" or "CARICA".
    virtual void accept() = 0;
    // Before the lists are filled at each run: captions and optional boxes.
    virtual void prepare() {}
    // The controls of this dialog beyond the shared ones, made with them.
    virtual void addOwnControls() {}
    // A file chosen in the list.
    virtual void fileChosen(const std::string& name) { (void)name; }
    void close();

    // The full path of a name typed into the name box, with `extension`
    // appended unless the name ends with it; empty for an empty name.
    std::filesystem::path typedPath(const std::string& extension) const;
    // Beep and "Il file esiste. / Vuoi sovrascriverlo?": true when the file
    // does not exist or the answer is yes.
    bool confirmOverwrite(const std::filesystem::path& path);

    Program& program_;
    bool saving_;
    std::string pattern_;

private:
    void build();
    void refreshLists();
    void chooseDrive();
    void deleteKey();
    void newFolder();
    bool matches(const std::string& fileName) const;

    std::filesystem::path folder_;
};

}  // namespace nubo
