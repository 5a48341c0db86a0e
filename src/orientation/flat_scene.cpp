#include "orientation/flat_scene.h"

#include <algorithm>

namespace kalven6 {

namespace {

// Lines are cut into pieces so that each piece sorts against the facets around it.
constexpr int kLinePieces = 12;

Vec3 Centroid(const MeshTriangle& t) {
  return (t.vertex[0] + t.vertex[1] + t.vertex[2]) * (1.0f / 3.0f);
}

uint8_t Channel(uint8_t value, float factor) {
  return uint8_t(std::min(255.0f, float(value) * factor));
}

}  // namespace

Rgb8 ShadeByLight(Rgb8 colour, Vec3 point, Vec3 normal) {
  const Vec3 toLight = FirstSceneObject(SceneObjectKind::Light).position - point;
  const float lambert = float(Dot(normal, toLight) / (Length(toLight) * Length(normal)));
  const float factor = kAmbientLight + std::max(0.0f, lambert) * kLightSetup.constantAttenuation;
  return {Channel(colour.r, factor), Channel(colour.g, factor), Channel(colour.b, factor)};
}

std::vector<FlatPrimitive> FlattenScene(const SceneMesh& mesh, const CameraView& camera, int width,
                                        int height) {
  std::vector<FlatPrimitive> out;
  for (const MeshTriangle& t : mesh.triangles) {
    const Vec3 centre = Centroid(t);
    const Vec3 normal = t.normal[0] + t.normal[1] + t.normal[2];
    if (Dot(normal, camera.eye - centre) <= 0) continue;  // faces away
    FlatPrimitive p{{}, 3, ShadeByLight(t.colour, centre, normal), 0};
    bool visible = true;
    for (int i = 0; i < 3 && visible; ++i) {
      const auto at = ProjectToViewer(camera, t.vertex[i], width, height);
      visible = at.has_value();
      if (visible) p.point[i] = at->at;
    }
    if (!visible) continue;
    const auto mid = ProjectToViewer(camera, centre, width, height);
    p.depth = mid ? mid->depth : 0;
    out.push_back(p);
  }
  for (const MeshSegment& s : mesh.segments) {
    const Vec3 step = (s.b - s.a) * (1.0f / kLinePieces);
    for (int i = 0; i < kLinePieces; ++i) {
      const Vec3 a = s.a + step * float(i), b = a + step;
      const auto pa = ProjectToViewer(camera, a, width, height);
      const auto pb = ProjectToViewer(camera, b, width, height);
      if (!pa || !pb) continue;
      out.push_back({{pa->at, pb->at, pb->at}, 2, s.colour, (pa->depth + pb->depth) / 2});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const FlatPrimitive& l, const FlatPrimitive& r) {
    return l.depth > r.depth;
  });
  return out;
}

}  // namespace kalven6
