// Painting of picture boxes from their models: the widget of a picture box
// and a saved image of one are painted by the same code.
#pragma once

#include <QImage>
#include <QPainter>

#include "core/form.h"

namespace nubo {

class QtBinding;

// The box's background, image and drawing list, in the painter's pixels.
void paintPicture(QPainter& painter, const Control& box, const QtBinding& binding, const QPalette& palette);
// An image of the box at its size on this screen: the box painted as above,
// then the visible labels placed on it.
QImage renderPicture(const Form& form, const Control& box, const QtBinding& binding);

}  // namespace nubo
