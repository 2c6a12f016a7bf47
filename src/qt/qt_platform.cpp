#include "qt/qt_platform.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSettings>
#include <QTimer>
#include <QTextBrowser>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/form.h"
#include "core/png_image.h"
#include "core/texttable.h"
#include "qt/media_services.h"

namespace nubo {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// File names go through the local 8-bit encoding, as Qt itself does.
std::filesystem::path toPath(const QString& s) { return std::filesystem::path(QFile::encodeName(s).toStdString()); }
QString fromPath(const std::filesystem::path& p) { return QFile::decodeName(QByteArray::fromStdString(p.string())); }

std::filesystem::path ensureDir(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

QString nuboHome() { return qEnvironmentVariable("NUBO_HOME"); }

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid by the XDG rules), else the default under the home folder.
std::filesystem::path xdgDir(const char* variable, const char* homeRelativeDefault) {
    QString v = qEnvironmentVariable(variable);
    if (!v.isEmpty() && QDir::isAbsolutePath(v)) return toPath(v);
    return toPath(QDir::homePath()) / homeRelativeDefault;
}

// One component of a settings key. QSettings treats '/' and '\' as group
// separators and drops empty components, so those are escaped to keep
// application, section and key apart; lowercase makes them case-insensitive.
QString keyPart(const std::string& s) {
    if (s.empty()) return QStringLiteral("%");
    QString in = qs(s).toLower();
    QString out;
    out.reserve(in.size());
    for (QChar c : in) {
        if (c == u'%') out += QStringLiteral("%25");
        else if (c == u'/') out += QStringLiteral("%2F");
        else if (c == u'\\') out += QStringLiteral("%5C");
        else out += c;
    }
    return out;
}

QString settingsKey(const std::string& app, const std::string& section, const std::string& key) {
    return keyPart(app) + u'/' + keyPart(section) + u'/' + keyPart(key);
}

QString windowText(const std::string& s) {
    QString t = qs(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString windowTitle(const std::string& title) { return title.empty() ? QStringLiteral("Nubo!") : qs(title); }

// An hourglass set by the program would otherwise stay over a dialog that
// waits for the user.
class ArrowWhileAsking {
public:
    explicit ArrowWhileAsking(bool active) : active_(active) {
        if (active_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool active_;
};

}  // namespace

void QtPlatform::setWord(QAbstractButton* button, int baseId) const {
    button->setText(qs(wordsOr(baseId, button->text().toStdString())));
}

std::string QtPlatform::wordsOr(int baseId, const std::string& fallback) const {
    std::string words = text(baseId);
    return words.empty() ? fallback : words;
}

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    if (QGuiApplication::instance()) setMousePointer(MousePointer::Default);
}

std::filesystem::path QtPlatform::dataDir() {
    QString home = nuboHome();
    if (!home.isEmpty()) return ensureDir(toPath(home));
    return ensureDir(xdgDir("XDG_DATA_HOME", ".local/share") / "nubo");
}

std::filesystem::path QtPlatform::programDir() {
    QString home = nuboHome();
    if (!home.isEmpty()) return ensureDir(toPath(home) / "files");
    return ensureDir(toPath(QDir::homePath()));
}

std::filesystem::path QtPlatform::settingsFile() const {
    QString home = nuboHome();
    if (!home.isEmpty()) return toPath(home) / "nubo.ini";
    return xdgDir("XDG_CONFIG_HOME", ".config") / "nubo" / "nubo.ini";
}

QSettings& QtPlatform::settings() {
    if (!settings_) {
        auto file = settingsFile();
        ensureDir(file.parent_path());
        settings_ = std::make_unique<QSettings>(fromPath(file), QSettings::IniFormat);
    }
    return *settings_;
}

std::string QtPlatform::getSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& fallback) {
    QVariant v = settings().value(settingsKey(app, section, key));
    if (!v.isValid()) return fallback;
    // A hand-edited value with unquoted commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',').toStdString();
    return v.toString().toStdString();
}

void QtPlatform::saveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) {
    QSettings& s = settings();
    s.setValue(settingsKey(app, section, key), qs(value));
    s.sync();
    storeFailure_.clear();
    if (s.status() == QSettings::NoError) return;
    // QSettings tells only that it failed; a trial save of the same file gives the system's reason.
    QString file = fromPath(settingsFile());
    QString reason;
    if (QFileInfo(file).isDir()) {
        reason = QString::fromLocal8Bit(std::strerror(EISDIR));
    } else {
        QSaveFile probe(file);
        if (!probe.open(QIODevice::WriteOnly)) reason = probe.errorString();
        else probe.cancelWriting();
        if (reason.isEmpty()) reason = QString::fromLocal8Bit(std::strerror(EIO));
    }
    storeFailure_ = (file + QStringLiteral("\r\n") + reason).toStdString();
}

std::optional<std::string> QtPlatform::clipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void QtPlatform::setClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(qs(text)); }

void QtPlatform::clearClipboard() { QGuiApplication::clipboard()->clear(); }

MediaServices* QtPlatform::media() {
    if (!mediaTried_) {
        mediaTried_ = true;
        MediaPlugin plugin = loadMediaPlugin();
        media_ = std::move(plugin.services);
        mediaMissing_ = std::move(plugin.why);
    }
    return media_.get();
}

void QtPlatform::playSound(const std::string& fileName) {
    auto file = dataDir() / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // Without the plugin the program is silent, as without a sound device.
    if (MediaServices* m = media()) m->playSound(fromPath(file));
}

void QtPlatform::beep() { QApplication::beep(); }

namespace {
// The window the user worked in is active again when a box it raised closes,
// not whichever window the window manager picks.
class GiveBackActivation {
public:
    GiveBackActivation() : before_(QApplication::activeWindow()) {}
    ~GiveBackActivation() {
        if (before_ && before_->isVisible() && QApplication::activeWindow() != before_ &&
            QGuiApplication::platformName() != "offscreen") {
            before_->raise();
            before_->activateWindow();
        }
    }
    GiveBackActivation(const GiveBackActivation&) = delete;
    GiveBackActivation& operator=(const GiveBackActivation&) = delete;

private:
    QPointer<QWidget> before_;
};
}  // namespace

MsgAnswer QtPlatform::messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                 const std::string& title) {
    GiveBackActivation giveBack;
    QMessageBox::StandardButtons qButtons;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: qButtons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: qButtons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo:
        qButtons = QMessageBox::Yes | QMessageBox::No;
        first = QMessageBox::Yes;
        break;
    case MsgButtons::YesNoCancel:
        qButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        break;
    case MsgButtons::RetryCancel:
        qButtons = QMessageBox::Retry | QMessageBox::Cancel;
        first = QMessageBox::Retry;
        break;
    }
    QMessageBox::Icon qIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: qIcon = QMessageBox::NoIcon; break;
    case MsgIcon::Critical: qIcon = QMessageBox::Critical; break;
    case MsgIcon::Question: qIcon = QMessageBox::Question; break;
    case MsgIcon::Exclamation: qIcon = QMessageBox::Warning; break;
    case MsgIcon::Information: qIcon = QMessageBox::Information; break;
    }

    applyPendingCursors();  // else it would come up over the box
    QMessageBox box(qIcon, windowTitle(title), windowText(text), qButtons, dialogParent());
    // The buttons speak the program's language, not the system's.
    static const std::pair<QMessageBox::StandardButton, int> words[] = {
        {QMessageBox::Ok, platformText::ok},   {QMessageBox::Cancel, platformText::cancel},
        {QMessageBox::Yes, platformText::yes}, {QMessageBox::No, platformText::no},
        {QMessageBox::Retry, platformText::retry}};
    for (const auto& [standard, id] : words)
        if (QAbstractButton* b = box.button(standard)) setWord(b, id);
    box.setDefaultButton(first);
    {
        ArrowWhileAsking arrow(overrideCursors_ > 0);
        box.exec();
    }
    QAbstractButton* clicked = box.clickedButton();
    QMessageBox::StandardButton answer = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    switch (answer) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    default: break;
    }
    // Closed without a button: the answer that backs out.
    if (qButtons & QMessageBox::Cancel) return MsgAnswer::Cancel;
    if (qButtons & QMessageBox::No) return MsgAnswer::No;
    return MsgAnswer::Ok;
}

std::optional<std::string> QtPlatform::inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& initial) {
    GiveBackActivation giveBack;
    bool ok = false;
    QString answer;
    applyPendingCursors();
    {
        ArrowWhileAsking arrow(overrideCursors_ > 0);
        QInputDialog dialog(dialogParent());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(windowTitle(title));
        dialog.setLabelText(windowText(prompt));
        dialog.setTextValue(qs(initial));
        // The buttons speak the program's language, not the system's.
        const std::string okWord = text(platformText::ok), cancelWord = text(platformText::cancel);
        if (!okWord.empty()) dialog.setOkButtonText(qs(okWord));
        if (!cancelWord.empty()) dialog.setCancelButtonText(qs(cancelWord));
        ok = dialog.exec() == QDialog::Accepted;
        answer = dialog.textValue();
    }
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

QWidget* QtPlatform::dialogParent() const {
    // Centred on the window the user works in, else on the main window, never at a screen corner.
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* owner = dialogOwner_ ? dialogOwner_() : nullptr;
    return owner && owner->isVisible() ? owner : nullptr;
}

void QtPlatform::showModal(Form& form) {
    if (modalRunner_) modalRunner_(form);
    else form.show();
}

void QtPlatform::setAlwaysOnTop(Form& form, bool onTop) {
    form.alwaysOnTop = onTop;
    if (afterChange_) afterChange_();
}

std::string QtPlatform::safeFileName(const std::string& title) {
    std::string out;
    bool pendingGap = false;
    for (char ch : title) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_';
        if (!keep) {
            pendingGap = true;
            continue;
        }
        if (pendingGap && !out.empty() && out.back() != '_') out += '_';
        pendingGap = false;
        out += ch;
        if (out.size() >= 60) break;
    }
    return out.empty() ? "nubo" : out;
}

bool QtPlatform::printText(const std::string& title, const TabPage& page) {
    MediaServices* m = media();
    if (!m) {
        std::string why = text(cannotPrintText);
        if (why.empty()) why = "Nubo cannot print: its print and sound module is missing or cannot be loaded.";
        messageBox(why + "\n" + mediaMissing_, MsgButtons::Ok, MsgIcon::Critical, "");
        return false;
    }
    const auto printed = m->printOnDefaultPrinter(title, page);
    if (printed == MediaServices::PrintResult::Printed) return true;
    const bool hadPrinter = printed == MediaServices::PrintResult::Failed;

    // No printer, or it failed: keep the document as a PDF the user can print later.
    auto folder = programDir();
    std::string stem =
        safeFileName(title) + "-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    auto file = folder / (stem + ".pdf");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec) && n < 100; ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".pdf");

    QString path = fromPath(file);
    bool written = m->printToPdf(title, page, path) && QFileInfo(path).size() > 0;

    QString shown = QDir::toNativeSeparators(path);
    if (!written) {
        const std::string why =
            hadPrinter ? wordsOr(platformText::printFailedNotSavedAsPdf, "The document could not be printed, nor saved as PDF:")
                       : wordsOr(platformText::notSavedAsPdf, "No printer is installed, and the document could not be saved as PDF:");
        messageBox(why + "\n" + shown.toStdString(),
                   MsgButtons::Ok, MsgIcon::Critical, "");
        return false;
    }
    const std::string where =
        hadPrinter ? wordsOr(platformText::printFailedSavedAsPdf, "The document could not be printed. It was saved as PDF:")
                   : wordsOr(platformText::savedAsPdf, "No printer is installed. The document was saved as PDF:");
    messageBox(where + "\n" + shown.toStdString(),
               MsgButtons::Ok, MsgIcon::Information, "");
    return true;
}

DateTime QtPlatform::now() {
    QDateTime t = QDateTime::currentDateTime();
    QDate d = t.date();
    QTime tm = t.time();
    return DateTime{d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second(), tm.msec()};
}

void QtPlatform::processEvents() {
    // Long computations call this at every step (a plot at every point): the
    // windows are brought in step and repainted at most once a frame, so a
    // plot of a thousand points does not repaint its growing curve a thousand
    // times. A call after a pause always runs.
    if (pumpClock_.isValid() && pumpClock_.elapsed() < framePeriodMs) return;
    applyPendingCursors();
    if (beforeProcessEvents_) beforeProcessEvents_();
    QCoreApplication::processEvents();
    pumpClock_.start();
}

std::string QtPlatform::timeSeparatorOf(const QString& format) {
    qsizetype i = 0;
    while (i < format.size() && format[i] != u'h' && format[i] != u'H') ++i;
    while (i < format.size() && (format[i] == u'h' || format[i] == u'H')) ++i;
    for (; i < format.size() && format[i] != u'm'; ++i) {
        QChar c = format[i];
        if (!c.isLetter() && c != u'\'') return QString(c).toStdString();
    }
    return ":";
}

ScreenSize QtPlatform::screenSize() {
    ScreenSize size;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Twips at 15 a pixel on a 96-dpi screen, whatever this screen's scale.
        double scale = screen->logicalDotsPerInch() / 96.0;
        if (scale <= 0) scale = 1.0;
        size.width = static_cast<int>(screen->geometry().width() * 15.0 / scale);
        size.height = static_cast<int>(screen->geometry().height() * 15.0 / scale);
    }
    return size;
}

RegionalSettings QtPlatform::regional() {
    QLocale locale = QLocale::system();
    RegionalSettings r;
    r.separators.thousands = locale.groupSeparator().toStdString();
    r.separators.decimal = locale.decimalPoint().toStdString();
    // The names on their own (nominative), as the system's regional settings
    // give them; some languages inflect the forms used inside a date.
    for (int m = 1; m <= 12; ++m)
        r.monthNames.push_back(locale.standaloneMonthName(m, QLocale::LongFormat).toStdString());
    // Qt counts Monday as 1 and Sunday as 7.
    r.dayNames.push_back(locale.standaloneDayName(7, QLocale::LongFormat).toStdString());
    for (int d = 1; d <= 6; ++d)
        r.dayNames.push_back(locale.standaloneDayName(d, QLocale::LongFormat).toStdString());
    r.timeSeparator = timeSeparatorOf(locale.timeFormat(QLocale::LongFormat));
    return r;
}

bool QtPlatform::showHelp(const std::string& helpFile) {
    bool italian = qs(helpFile).toLower() == QStringLiteral("nubo.hlp");
    auto file = resourceDir() / "help" / (italian ? "it.html" : "en.html");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;

    if (!help_) {
        help_ = std::make_unique<QTextBrowser>();
        help_->setOpenExternalLinks(true);
        // The help window alone must not keep the program running.
        help_->setAttribute(Qt::WA_QuitOnClose, false);
        help_->resize(700, 600);
        // Escape closes it, as it closes the program's other windows.
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), help_.get());
        QObject::connect(close, &QShortcut::activated, help_.get(), &QWidget::close);
    }
    help_->setWindowTitle(qs(wordsOr(platformText::helpTitle, italian ? "Nubo! - Guida" : "Nubo! - Help")));
    QString path = fromPath(std::filesystem::absolute(file, ec));
    help_->setSearchPaths({QFileInfo(path).absolutePath()});
    help_->setSource(QUrl::fromLocalFile(path));
    help_->show();
    help_->raise();
    help_->activateWindow();
    return true;
}

void QtPlatform::setMousePointer(MousePointer pointer) {
    switch (pointer) {
    case MousePointer::Hourglass:
    case MousePointer::Cross:
        // Shown a moment later, or at once when the work lets events run: a
        // pointer for a wait too short to see would only cost loading the
        // cursor theme (milliseconds at every start that reads a saved state).
        pendingCursors_.push_back(pointer == MousePointer::Hourglass ? Qt::WaitCursor : Qt::CrossCursor);
        if (!cursorTimer_) {
            cursorTimer_ = std::make_unique<QTimer>();
            cursorTimer_->setSingleShot(true);
            QObject::connect(cursorTimer_.get(), &QTimer::timeout, [this] { applyPendingCursors(); });
        }
        if (!cursorTimer_->isActive()) cursorTimer_->start(cursorDelayMs);
        break;
    case MousePointer::Default:
        pendingCursors_.clear();
        for (; overrideCursors_ > 0; --overrideCursors_) QGuiApplication::restoreOverrideCursor();
        break;
    }
}

void QtPlatform::applyPendingCursors() {
    for (Qt::CursorShape shape : pendingCursors_) {
        QGuiApplication::setOverrideCursor(shape);
        ++overrideCursors_;
    }
    pendingCursors_.clear();
}

}  // namespace nubo

namespace nubo {

bool QtPlatform::savePicture(const Form& form, const Control& box, const std::filesystem::path& file) {
    if (!pictureRenderer_) return writePng(rasterize(box, 15), file);
    // Written beside the target and renamed over it: whole or not at all.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    if (!pictureRenderer_(form, box).save(fromPath(temp), "PNG")) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace nubo
