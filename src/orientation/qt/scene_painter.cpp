/*
 * Paints one frame of the scene. The background is filled first, the camera and the given size
 * decide how finely the spheres are cut, and the flattened primitives are drawn in the order
 * FlattenScene returns them, so later ones cover earlier ones.
 */
#include "orientation/qt/scene_painter.h"

#include <QPointF>

#include "orientation/flat_scene.h"

namespace kalven6 {

void PaintFlatScene(QPainter& painter, const ArrowPose& arrow, QSize size,
                    const QColor& background) {
  painter.fillRect(QRect(QPoint(0, 0), size), background);
  painter.setRenderHint(QPainter::Antialiasing);
  const int w = size.width(), h = size.height();
  const CameraView camera = SceneCamera(w, h);
  const SceneMesh mesh = BuildSceneMesh(arrow, SphereSlices(camera, w, h));
  for (const FlatPrimitive& p : FlattenScene(mesh, camera, w, h)) {
    const QColor colour(p.colour.r, p.colour.g, p.colour.b);
    const QPointF points[3] = {
        {p.point[0].x, p.point[0].y}, {p.point[1].x, p.point[1].y}, {p.point[2].x, p.point[2].y}};
    // The facet's own colour on its outline closes the seams between neighbouring facets.
    painter.setPen(QPen(colour, p.count == 2 ? 1.0 : 0.6));
    // A count of 2 marks a line, which uses only the first two points.
    if (p.count == 2) {
      painter.drawLine(points[0], points[1]);
    } else {
      painter.setBrush(colour);
      painter.drawPolygon(points, 3);
    }
  }
}

}  // namespace kalven6
