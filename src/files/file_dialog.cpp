/*
 * Builds and runs a modal file chooser that the save and open dialogs share: a drive combo, folder
 * and file lists, a path label, and either a name box (saving) or a chosen-path label (opening).
 * run() rebuilds the volume list, lets the subclass prepare, opens the program's folder (falling
 * back to the root) and hands the form to the platform's modal loop. openFolder is the one place
 * that lists a folder. It filters files by pattern_, sorts both lists and brings folder_, the path
 * label and the drive selection into step. The click, Delete and new-folder handlers all end by
 * calling it. Subclasses supply accept() and may hook prepare, addOwnControls and fileChosen.
 */
#include "files/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "shell/program.h"

namespace nubo {

namespace fs = std::filesystem;

namespace {

// Text ids looked up through program_.text for the delete, new-folder and non-empty-folder
// prompts.
constexpr int textDeleteFile = 22403;
constexpr int textDeleteFolder = 22404;
constexpr int textFolderName = 22405;
constexpr int textNewFolder = 22406;
constexpr int textFolderNotEmpty = 22411;
// A folder with more entries than this shows only the first ones.
constexpr std::size_t maxListed = 5000;

// The unsigned char parameter keeps bytes above 127 out of the negative range that std::tolower
// must not get; multibyte UTF-8 letters pass through unchanged.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Case-insensitive order for both lists, so "b.txt" sorts between "A.txt" and "C.txt"; std::sort
// gives names that differ only in case no fixed order between them.
bool lessNoCase(const std::string& a, const std::string& b)
{
    return lower(a) < lower(b);
}

}  // namespace

// No controls exist after construction: build and the subclass's addOwnControls run on first load,
// so run() must load() before it touches any control.
FileDialog::FileDialog(Program& program, std::string name, bool saving)
    : Form(std::move(name)), program_(program), saving_(saving)
{
    setClientSize(4800, 4080);
    dialog = true;
    buildWhenFirstLoaded([this] {
        build();
        addOwnControls();
    });
}

void FileDialog::build()
{
    const bool saving = saving_;
    add(ControlKind::ComboBox, "Drive1", -1, 120, 120, 3480, 315);
    add(ControlKind::CommandButton, "su", -1, 3720, 120, 435, 315, "..");
    Control& nuova = add(ControlKind::CommandButton, "nuova", -1, 4215, 120, 465, 315, "+");
    // Only a saving dialog shows the "+" key and gets the name box Text1; an opening one gets the
    // bordered Label1 for the chosen path instead.
    nuova.visible = saving;
    Control& path = add(ControlKind::Label, "percorso", -1, 120, 495, 4560, 255);
    path.font.bold = true;
    Control& dirs = add(ControlKind::ListBox, "Dir1", -1, 120, 780, 2160, 1935);
    dirs.backColour = colourWindow;
    dirs.foreColour = colourWindowText;
    Control& files = add(ControlKind::ListBox, "File1", -1, 2400, 780, 2280, 1935);
    files.backColour = colourWindow;
    files.foreColour = colourWindowText;
    if (saving) {
        Control& name = add(ControlKind::TextBox, "Text1", -1, 120, 2820, 4560, 315);
        name.backColour = colourWindow;
        name.foreColour = colourWindowText;
    } else {
        Control& chosen = add(ControlKind::Label, "Label1", -1, 120, 2835, 4560, 285);
        chosen.border = true;
    }
    Control& ok = add(ControlKind::CommandButton, saving ? "salva" : "carica", -1, 120, 3600, 1800, 375);
    ok.isDefault = true;
    Control& cancel = add(ControlKind::CommandButton, "annulla", -1, 2880, 3600, 1800, 375);
    cancel.isCancel = true;

    // The accept key's name follows the mode, so the handler is bound to whichever of the two keys
    // build added.
    on(EventType::Click, saving ? "salva" : "carica", [this](Event&) { accept(); });
    on(EventType::Click, "annulla", [this](Event&) {
        program_.playKeySound();
        close();
    });
    on(EventType::Click, "su", [this](Event&) {
        // At a root the parent path equals the folder itself (the parent of "/" is "/"), so there
        // the key does nothing.
        if (folder_.has_parent_path() && folder_.parent_path() != folder_)
            openFolder(folder_.parent_path());
    });
    on(EventType::Click, "nuova", [this](Event&) { newFolder(); });
    on(EventType::Click, "Drive1", [this](Event&) { chooseDrive(); });
    on(EventType::Click, "Dir1", [this](Event&) {
        const Control& list = control("Dir1");
        // The index is checked because the list can report no selection (-1); the items are bare
        // names joined onto folder_.
        if (list.listIndex >= 0 && list.listIndex < static_cast<int>(list.items.size()))
            openFolder(folder_ / list.items[static_cast<std::size_t>(list.listIndex)]);
    });
    on(EventType::Click, "File1", [this](Event&) {
        // A chosen file fills the name box when saving, where typedPath reads it, or puts the full
        // path into Label1 when opening, where pathToOpen reads it.
        std::string name = chosenFile();
        if (name.empty())
            return;
        if (saving_)
            setText(control("Text1"), name);
        else
            control("Label1").caption = (folder_ / name).string();
        fileChosen(name);
    });
    if (!saving)
        on(EventType::DblClick, "File1", [this](Event&) {
            if (!chosenFile().empty())
                accept();
        });
    // Delete on either list goes to deleteKey, which removes the selected file or, when no file is
    // selected, the current folder.
    for (const char* list : {"File1", "Dir1"})
        on(EventType::KeyDown, list, [this](Event& e) {
            if (e.keyCode != key::Delete)
                return;
            e.consumed = true;
            deleteKey();
        });
    // Applied again on each activation, so the dialog follows the program's always-on-top setting.
    on(EventType::Activate, "", [this](Event&) { program_.applyAlwaysOnTop(*this); });
}

std::vector<std::string> FileDialog::volumes()
{
    // The list is "/", then $HOME when it is set and non-empty, then each mount point under
    // /media/, /run/media/ or /mnt/ once. If the mounts file cannot be opened, the loop reads
    // nothing.
    std::vector<std::string> out = {"/"};
    if (const char* home = std::getenv("HOME"); home && *home)
        out.push_back(home);
    // Mounted volumes: what the desktop mounts under /media, /run/media and /mnt.
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, rest;
    // Each mounts line is read as device, mount point and the rest of the line, so the next read
    // starts on a new line; the list stops at 64 entries.
    while (out.size() < 64 && mounts >> device >> point && std::getline(mounts, rest)) {
        for (const char* root : {"/media/", "/run/media/", "/mnt/"})
            if (point.rfind(root, 0) == 0 && std::find(out.begin(), out.end(), point) == out.end())
                out.push_back(point);
    }
    return out;
}

void FileDialog::run(const std::string& pattern)
{
    pattern_ = pattern;
    if (!loaded())
        load();
    Control& drives = control("Drive1");
    // Rebuilt on every run, so media mounted since the last run appear.
    drives.items = volumes();
    control("annulla").caption = program_.text(8501);
    if (saving_)
        control("Text1").caption.clear();
    else
        control("Label1").caption.clear();
    // prepare runs after the shared captions are reset and before the first listing.
    prepare();
    fs::path start = program_.platform().programDir();
    // If the root cannot be listed either, folder_ and the lists keep what the previous run left.
    if (!openFolder(start))
        openFolder(fs::path("/"));
    // Typing right after the dialog opens goes to the name, or picks a file.
    setFocus(saving_ ? "Text1" : "File1");
    program_.centreOver(*this, owner ? *owner : program_.mainForm());
    program_.runDialog([this] { program_.platform().runModal(*this); });
}

void FileDialog::close()
{
    hide();
}

bool FileDialog::matches(const std::string& name) const
{
    // Two pattern forms are understood. "*tail" matches, ignoring case, names that end in tail and
    // are longer than it: "*.95d" matches "a.95d" but not ".95d", and "*" alone matches any
    // non-empty name. Any other pattern must equal the whole name, ignoring case.
    std::string p = lower(pattern_);
    std::string n = lower(name);
    if (p.rfind("*", 0) == 0) {
        std::string tail = p.substr(1);
        return n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
    }
    return n == p;
}

bool FileDialog::openFolder(const fs::path& target)
{
    std::error_code ec;
    // weakly_canonical makes the path absolute and removes "..", so the parent key and the drive
    // matching see a plain path; on error the target is used as given.
    fs::path folder = fs::weakly_canonical(target, ec);
    if (ec)
        folder = target;
    std::vector<std::string> dirs, files;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // Returning before any state changes lets callers try another folder after a failure.
    if (ec)
        return false;
    // Folders and matching files count together toward maxListed; an error while iterating ends
    // the listing with what was read so far.
    for (fs::directory_iterator end; it != end && dirs.size() + files.size() < maxListed; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        // Entries whose name starts with a dot are skipped as hidden.
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code typeError;
        // is_directory follows symlinks; an entry whose type cannot be read counts as a file and
        // goes through the pattern.
        if (it->is_directory(typeError))
            dirs.push_back(name);
        else if (matches(name))
            files.push_back(name);
    }
    std::sort(dirs.begin(), dirs.end(), lessNoCase);
    std::sort(files.begin(), files.end(), lessNoCase);
    folder_ = folder;
    Control& dirList = control("Dir1");
    dirList.items = std::move(dirs);
    dirList.listIndex = -1;
    Control& fileList = control("File1");
    fileList.items = std::move(files);
    fileList.listIndex = -1;
    control("percorso").caption = folder_.string();
    // The drive list shows the volume the folder lies on.
    Control& drives = control("Drive1");
    // Picks the longest volume that is a prefix of the folder at a path boundary. For
    // /media/u/stick/docs both "/" and "/media/u/stick" match and the latter wins; "/media/u/st"
    // fails because the next character is not '/'. With >=, a later entry of equal length wins.
    std::size_t best = 0;
    int bestIndex = -1;
    for (std::size_t k = 0; k < drives.items.size(); ++k) {
        const std::string& v = drives.items[k];
        std::string f = folder_.string();
        if (f.rfind(v, 0) == 0 && (f.size() == v.size() || v == "/" || f[v.size()] == '/') && v.size() >= best) {
            best = v.size();
            bestIndex = static_cast<int>(k);
        }
    }
    drives.listIndex = bestIndex;
    // With no match the combo keeps its previous caption.
    if (bestIndex >= 0)
        drives.caption = drives.items[static_cast<std::size_t>(bestIndex)];
    return true;
}

std::string FileDialog::chosenFile() const
{
    const Control* list = find("File1");
    if (!list || list->listIndex < 0 || list->listIndex >= static_cast<int>(list->items.size()))
        return {};
    return list->items[static_cast<std::size_t>(list->listIndex)];
}

void FileDialog::chooseDrive()
{
    const Control& drives = control("Drive1");
    if (drives.listIndex < 0 || drives.listIndex >= static_cast<int>(drives.items.size()))
        return;
    // On a volume that cannot be listed the dialog beeps and warns, then lists the current folder
    // again, which resets the drive selection to folder_'s volume.
    if (!openFolder(drives.items[static_cast<std::size_t>(drives.listIndex)])) {
        program_.platform().beep();
        program_.platform().messageBox(program_.text(4050), MsgButtons::Ok, MsgIcon::Exclamation, caption);
        openFolder(folder_);
    }
}

void FileDialog::deleteKey()
{
    Platform& p = program_.platform();
    std::string file = chosenFile();
    // A selected file is deleted after confirmation; with none selected, the Delete key means the
    // current folder itself.
    if (!file.empty()) {
        if (p.messageBox(program_.text(textDeleteFile), MsgButtons::OkCancel, MsgIcon::Question, caption) != MsgAnswer::Ok)
            return;
        std::error_code ec;
        // remove returns false without an error when the file is already gone, and that case is
        // reported as well; the lists are refreshed in either case.
        if (!fs::remove(folder_ / file, ec) || ec)
            p.messageBox(program_.text(4025) + (ec ? "\r\n" + ec.message() : ""), MsgButtons::Ok, MsgIcon::Exclamation,
                         caption);
        openFolder(folder_);
        return;
    }
    if (p.messageBox(program_.text(textDeleteFolder), MsgButtons::OkCancel, MsgIcon::Question, caption) != MsgAnswer::Ok)
        return;
    // Only an empty folder goes: the key must never take files with it.
    std::error_code ec;
    fs::path gone = folder_;
    // is_empty fails for a missing or unreadable folder, and that blocks the deletion too.
    if (!fs::is_empty(gone, ec) || ec) {
        p.messageBox(program_.text(textFolderNotEmpty), MsgButtons::Ok, MsgIcon::Exclamation, caption);
        return;
    }
    // The parent is taken before removal, because folder_ will no longer exist to list.
    fs::path parent = gone.parent_path();
    if (!fs::remove(gone, ec) || ec) {
        p.messageBox(program_.text(4025) + (ec ? "\r\n" + ec.message() : ""), MsgButtons::Ok, MsgIcon::Exclamation,
                     caption);
        return;
    }
    openFolder(parent);
}

void FileDialog::newFolder()
{
    auto name = program_.platform().inputBox(program_.text(textFolderName), program_.text(textNewFolder), "");
    if (!name || name->empty())
        return;
    // A name with '/' or a dot name would make the folder elsewhere or make none, so it is refused
    // with a beep.
    if (name->find('/') != std::string::npos || *name == "." || *name == "..") {
        program_.platform().beep();
        return;
    }
    std::error_code ec;
    fs::path made = folder_ / *name;
    // create_directory on an existing folder reports no error, so the dialog then simply opens
    // that folder.
    fs::create_directory(made, ec);
    if (ec) {
        program_.platform().messageBox(program_.text(4025) + "\r\n" + ec.message(), MsgButtons::Ok,
                                       MsgIcon::Exclamation, caption);
        return;
    }
    openFolder(made);
}

fs::path FileDialog::typedPath(const std::string& extension) const
{
    std::string name = find("Text1") ? find("Text1")->caption : std::string();
    if (name.empty())
        return {};
    // The comparison ignores case, so "DATA.95D" keeps its extension while "data" becomes
    // "data.95d"; a name shorter than a non-empty extension always gets it appended.
    std::string tail = name.size() >= extension.size() ? lower(name.substr(name.size() - extension.size())) : "";
    if (tail != lower(extension))
        name += extension;
    return folder_ / name;
}

bool FileDialog::confirmOverwrite(const fs::path& path)
{
    std::error_code ec;
    // An error from exists counts as absence, so the save goes ahead without asking.
    if (!fs::exists(path, ec))
        return true;
    Platform& p = program_.platform();
    p.beep();
    return p.messageBox(program_.text(4046) + "\r\n" + program_.text(4047), MsgButtons::YesNo, MsgIcon::Question,
                        caption) == MsgAnswer::Yes;
}

std::string FileDialog::pathToOpen()
{
    std::string path = control("Label1").caption;
    // Warns but still returns the empty string, so callers must check for empty.
    if (path.empty())
        program_.platform().messageBox(program_.text(4025), MsgButtons::Ok, MsgIcon::Exclamation, caption);
    return path;
}

}  // namespace nubo
