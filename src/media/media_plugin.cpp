// libnubo-media.so: sound effects through Qt Multimedia and printing through
// Qt PrintSupport, loaded by the Qt platform at the first sound or print.
#include <QAudioDevice>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMediaDevices>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

#include "qt/media_services.h"

namespace nubo {

namespace {

// One piece of a printed line where it is drawn: x in device pixels.
struct PlacedPiece {
    qreal x = 0;
    const TabPiece* piece = nullptr;
};

QFont pieceFont(const QFont& base, const TabPiece& piece) {
    QFont f = base;
    f.setBold(piece.bold);
    f.setUnderline(piece.underline);
    return f;
}

// The pieces of each line at their cells (a cell is the font's average
// character width, as the print tab counts); a piece that would overlap the
// one before follows it after a blank. Returns the right edge of the widest line.
qreal placePieces(const TabPage& page, const QFont& font, QPaintDevice* device, qreal left,
                  std::vector<std::vector<PlacedPiece>>& placed) {
    const QFontMetricsF plain(font, device);
    const qreal cell = plain.averageCharWidth();
    const qreal blank = plain.horizontalAdvance(u' ');
    qreal widest = 0;
    placed.assign(page.lines().size(), {});
    for (std::size_t i = 0; i < page.lines().size(); ++i) {
        qreal used = left;
        bool any = false;
        for (const TabPiece& piece : page.lines()[i].pieces) {
            const qreal width =
                QFontMetricsF(pieceFont(font, piece), device).horizontalAdvance(QString::fromStdString(piece.text));
            qreal x = left + (piece.rightAligned ? piece.cell * cell - width : (piece.cell - 1) * cell);
            if (any && x < used + blank) x = used + blank;
            if (x < left) x = left;
            placed[i].push_back({x, &piece});
            used = x + width;
            any = true;
        }
        widest = std::max(widest, used);
    }
    return widest;
}

// Prints the page in a 10-point serif font ("Times New Roman", or the
// metric-compatible Liberation Serif), breaking pages where the paper is full.
// False when the printer could not be started.
bool printDocument(QPrinter& printer, const std::string& title, const TabPage& page) {
    printer.setDocName(QString::fromStdString(title));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(10);
    // The print position starts 40 twips in from the printable area.
    const qreal margin = 40.0 / 1440.0 * printer.resolution();
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    std::vector<std::vector<PlacedPiece>> placed;
    const qreal widest = placePieces(page, font, &printer, margin, placed);
    // A line wider than the paper is printed smaller rather than wrapped or cut.
    if (widest > area.width() && widest > margin) {
        font.setPointSizeF(std::max(5.0, 10 * (area.width() - margin) / (widest - margin)));
        placePieces(page, font, &printer, margin, placed);
    }
    const QFontMetricsF metrics(font, &printer);
    const qreal lineHeight = metrics.height();
    qreal top = margin;
    for (const auto& line : placed) {
        if (top + lineHeight > area.height() && top > margin) {
            if (!printer.newPage()) break;
            top = margin;
        }
        for (const PlacedPiece& p : line) {
            painter.setFont(pieceFont(font, *p.piece));
            painter.drawText(QPointF(p.x, top + metrics.ascent()), QString::fromStdString(p.piece->text));
        }
        top += lineHeight;
    }
    painter.end();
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

    PrintResult printOnDefaultPrinter(const std::string& title, const TabPage& page) override {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return PrintResult::NoPrinter;
        QPrinter printer(info, QPrinter::HighResolution);
        return printer.isValid() && printDocument(printer, title, page) ? PrintResult::Printed : PrintResult::Failed;
    }

    bool printToPdf(const std::string& title, const TabPage& page, const QString& file) override {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file);
        return printDocument(pdf, title, page);
    }

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> sounds_;
};

}  // namespace

}  // namespace nubo

extern "C" Q_DECL_EXPORT nubo::MediaServices* nubo_create_media_services() { return new nubo::QtMediaServices; }
