// libnubo-media.so: sound effects through Qt Multimedia and printing through
// Qt PrintSupport, loaded by the Qt platform at the first sound or print.
#include <QAudioDevice>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMediaDevices>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSoundEffect>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

#include "qt/media_services.h"

namespace nubo {

namespace {

// Lays the text out in a monospaced font and prints it page by page.
// False when the printer could not be started.
bool printDocument(QPrinter& printer, const std::string& title, const std::vector<std::string>& lines) {
    QString text = QString::fromStdString(title);
    for (const auto& line : lines) {
        text += u'\n';
        text += QString::fromStdString(line);
    }
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(10);
    // Columns must not wrap: a line wider than the page makes the font smaller.
    qsizetype widest = QString::fromStdString(title).size();
    for (const auto& line : lines) widest = std::max<qsizetype>(widest, QString::fromStdString(line).size());
    const qreal pageWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    const qreal lineWidth = QFontMetricsF(mono, &printer).horizontalAdvance(QString(widest + 2, u'0'));
    if (lineWidth > pageWidth && lineWidth > 0) mono.setPointSizeF(std::max(5.0, 10 * pageWidth / lineWidth));
    QTextDocument doc;
    doc.setDefaultFont(mono);
    doc.setPlainText(text);
    printer.setDocName(QString::fromStdString(title));
    doc.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

class QtMediaServices : public MediaServices {
public:
    void playSound(const QString& file) override {
        auto it = sounds_.find(file);
        if (it == sounds_.end()) {
            if (QMediaDevices::audioOutputs().isEmpty()) return;
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(file));
            it = sounds_.emplace(file, std::move(effect)).first;
        }
        QSoundEffect& effect = *it->second;
        if (effect.status() == QSoundEffect::Error) return;
        for (auto& [name, other] : sounds_)
            if (other.get() != &effect && other->isPlaying()) other->stop();
        effect.play();
    }

    PrintResult printOnDefaultPrinter(const std::string& title, const std::vector<std::string>& lines) override {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return PrintResult::NoPrinter;
        QPrinter printer(info, QPrinter::HighResolution);
        return printer.isValid() && printDocument(printer, title, lines) ? PrintResult::Printed : PrintResult::Failed;
    }

    bool printToPdf(const std::string& title, const std::vector<std::string>& lines, const QString& file) override {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file);
        return printDocument(pdf, title, lines);
    }

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> sounds_;
};

}  // namespace

}  // namespace nubo

extern "C" Q_DECL_EXPORT nubo::MediaServices* nubo_create_media_services() { return new nubo::QtMediaServices; }
