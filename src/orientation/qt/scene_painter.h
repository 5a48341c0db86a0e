// Draws the orientation scene with QPainter alone, for viewers without an OpenGL context (the
// offscreen platform, a display without GL).
#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>

#include "orientation/arrow_direction.h"

namespace kalven6 {

void PaintFlatScene(QPainter& painter, const ArrowPose& arrow, QSize size,
                    const QColor& background);

}  // namespace kalven6
