#include "qt/widget_style.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "qt/binding.h"

namespace nubo {

QColor toQColor(Colour colour, const QPalette& palette, QPalette::ColorRole fallback) {
    if (isSystemColour(colour)) {
        switch (colour & 0xFF) {
        case 5: return palette.color(QPalette::Base);        // window background
        case 8: return palette.color(QPalette::Text);        // window text
        case 15: return palette.color(QPalette::Button);     // button face
        case 18: return palette.color(QPalette::ButtonText); // button text
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        default: return palette.color(fallback);
        }
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

namespace {
double screenPointSize(const FontSpec& spec) {
    // "MS Sans Serif" is a bitmap font in a few sizes; the system drew the
    // largest size not above the one asked for (the smallest when all are above),
    // so a display set in 7.8 points showed in the 8.25-point face of the keys.
    if (spec.name != "MS Sans Serif") return spec.size;
    static constexpr double sizes[] = {8.25, 9.75, 12, 13.5, 18, 24};
    double chosen = sizes[0];
    for (double s : sizes)
        if (s <= spec.size + 0.01) chosen = s;
    return chosen;
}
}  // namespace

QFont toQFont(const FontSpec& spec, const QtBinding& binding) {
    QFont f;
    QString name = QString::fromStdString(spec.name);
    if (name == "MS Sans Serif" || name == "Arial" || name == "Wingdings" || name.isEmpty())
        f.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans", "Sans Serif"});
    else if (name == "Courier New" || name == "Courier")
        f.setFamilies({"Liberation Mono", "DejaVu Sans Mono", "Monospace"});
    else
        f.setFamilies({name, "Liberation Sans", "DejaVu Sans"});
    // A point is 20 twips; pixels rather than points keep captions at their design widths.
    f.setPixelSize(std::max(1, binding.toPixels(static_cast<int>(screenPointSize(spec) * 20.0 + 0.5))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

QString displayText(const Control& control) {
    QString text = QString::fromStdString(control.caption);
    if (control.font.name == "Wingdings") {
        // The arrows of the symbol font.
        static const std::pair<QChar, QChar> arrows[] = {
            {QChar(0xDF), QChar(0x2190)}, {QChar(0xE0), QChar(0x2192)}, {QChar(0xE1), QChar(0x2191)},
            {QChar(0xE2), QChar(0x2193)}, {QChar(0xE7), QChar(0x21E6)}, {QChar(0xE8), QChar(0x21E8)},
            {QChar(0xE9), QChar(0x21E7)}, {QChar(0xEA), QChar(0x21E9)}};
        for (auto& [from, to] : arrows) text.replace(from, to);
    }
    if (control.kind == ControlKind::TextBox) return text;
    if (control.kind == ControlKind::Label) {
        // Labels show "&" as an access-key marker too: drop single ones.
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size()) {
                ++i;
                out += text[i];
            } else {
                out += text[i];
            }
        }
        return out;
    }
    return text;
}

void applyColours(QWidget& w, const Control& c) {
    QPalette pal = w.palette();
    QPalette::ColorRole back = QPalette::Window, fore = QPalette::WindowText;
    bool isButton = qobject_cast<QPushButton*>(&w) != nullptr;
    bool isEdit = c.kind == ControlKind::TextBox || c.kind == ControlKind::ListBox || c.kind == ControlKind::ComboBox;
    if (isButton) back = QPalette::Button, fore = QPalette::ButtonText;
    if (isEdit) back = QPalette::Base, fore = QPalette::Text;
    QPalette base = QApplication::palette();
    QColor bg = toQColor(c.backColour, base, back);
    QColor fg = toQColor(c.foreColour, base, fore);
    bool fill = !c.transparent && c.kind != ControlKind::CommandButton;
    if (pal.color(back) != bg || pal.color(fore) != fg) {
        pal.setColor(back, bg);
        pal.setColor(fore, fg);
        w.setPalette(pal);
    }
    if (w.autoFillBackground() != fill) w.setAutoFillBackground(fill);
}

}  // namespace nubo
