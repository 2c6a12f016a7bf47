// How the model's colours, fonts and captions look in Qt widgets.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "core/form.h"

class QWidget;

namespace nubo {

class QtBinding;

// A colour &H00BBGGRR, or a system colour taken from the palette.
QColor toQColor(Colour colour, const QPalette& palette, QPalette::ColorRole fallback = QPalette::Button);
// The model's font at the screen's scale; faces of the original system map to
// faces that Linux has with similar widths.
QFont toQFont(const FontSpec& font, const QtBinding& binding);
// The caption as the widget shows it (symbol fonts turned into Unicode).
QString displayText(const Control& control);
// Background and text colours of a control's widget.
void applyColours(QWidget& widget, const Control& control);

}  // namespace nubo
