/*
 * Paints a picture box model with Qt. paintPicture fills the background, draws the box's PNG
 * scaled over it and then replays the drawing list, converting every coordinate through
 * binding.toPixels. Both the widget and renderPicture use it. renderPicture paints into a new
 * RGB32 image with the application palette. Then it draws the box's visible labels on top, so a
 * saved image also shows the captions.
 */
#include "qt/picture_painter.h"

#include <QApplication>
#include <QPixmap>
#include <QPixmapCache>

#include "core/texttable.h"
#include "qt/binding.h"
#include "qt/widget_style.h"

namespace nubo {

void paintPicture(QPainter& p, const Control& box, const QtBinding& binding, const QPalette& palette) {
    // The origin is the box's own corner, not the form's.
    const QRect area(0, 0, binding.toPixels(box.width), binding.toPixels(box.height));
    p.fillRect(area, toQColor(box.backColour, palette));
    if (!box.picture.empty()) {
        // Decoded once, not at every paint.
        const QString file = QString::fromStdString((resourceDir() / "icons" / (box.picture + ".png")).string());
        QPixmap pix;
        if (!QPixmapCache::find(file, &pix)) {
            pix.load(file);
            QPixmapCache::insert(file, pix);
        }
        // A file that did not load leaves only the background; a loaded one is stretched to the
        // whole area.
        if (!pix.isNull()) p.drawPixmap(area, pix);
    }
    auto px = [&binding](int tw) { return binding.toPixels(tw); };
    for (const DrawOp& op : box.drawing) {
        QColor c = toQColor(op.colour, palette);
        // The pen is set for every kind, and FillRect also uses the colour as its brush.
        p.setPen(c);
        switch (op.kind) {
        case DrawOp::Line: p.drawLine(px(op.x1), px(op.y1), px(op.x2), px(op.y2)); break;
        case DrawOp::Dot: p.drawPoint(px(op.x1), px(op.y1)); break;
        // x2 is the radius, used both across and down.
        case DrawOp::Circle: p.drawEllipse(QPoint(px(op.x1), px(op.y1)), px(op.x2), px(op.x2)); break;
        case DrawOp::FillRect: p.fillRect(QRect(QPoint(px(op.x1), px(op.y1)), QPoint(px(op.x2), px(op.y2))), c); break;
        case DrawOp::Text: {
            p.setFont(toQFont(op.font, binding));
            const QString text = QString::fromStdString(op.text);
            // x2 beyond x1 right-aligns the text so that it ends at x2.
            const int x = op.x2 > op.x1 ? px(op.x2) - p.fontMetrics().horizontalAdvance(text) : px(op.x1);
            // y1 is the top of the text; adding the ascent puts the baseline below it.
            p.drawText(QPoint(x, px(op.y1) + p.fontMetrics().ascent()), text);
            break;
        }
        }
    }
}

QImage renderPicture(const Form& form, const Control& box, const QtBinding& binding) {
    // Each side is at least one pixel, so a box of zero size still gives an image.
    QImage image(std::max(1, binding.toPixels(box.width)), std::max(1, binding.toPixels(box.height)), QImage::Format_RGB32);
    const QPalette palette = QApplication::palette();
    QPainter p(&image);
    paintPicture(p, box, binding, palette);
    for (const auto& c : form.controls()) {
        // Only labels placed inside this box, shown and with a caption, are drawn.
        if (c->kind != ControlKind::Label || c->container != box.name || !c->visible || c->caption.empty()) continue;
        const QRect r(binding.toPixels(c->left), binding.toPixels(c->top), binding.toPixels(c->width),
                      binding.toPixels(c->height));
        // A transparent label lets the picture show through behind its text.
        if (!c->transparent) p.fillRect(r, toQColor(c->backColour, palette));
        p.setPen(toQColor(c->foreColour, palette, QPalette::ButtonText));
        p.setFont(toQFont(c->font, binding));
        // Any alignment other than Right or Center falls back to left.
        const Qt::Alignment a = c->alignment == Alignment::Right    ? Qt::AlignRight
                                : c->alignment == Alignment::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        p.drawText(r, static_cast<int>(a | Qt::AlignTop), displayText(*c));
    }
    return image;
}

}  // namespace nubo
