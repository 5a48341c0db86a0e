// Draws the orientation scene with QPainter: the flattened scene, farthest facets first, onto a
// background of the view's colour.
#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>

#include "orientation/arrow_direction.h"

namespace kalven6 {

void PaintFlatScene(QPainter& painter, const ArrowPose& arrow, QSize size,
                    const QColor& background);

}  // namespace kalven6
