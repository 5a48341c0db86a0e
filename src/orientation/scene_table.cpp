/*
 * Looks objects up in the constant scene table by linear search; the results refer to the table's
 * own entries.
 */
#include "orientation/scene_table.h"

#include <algorithm>

namespace kalven6 {

const SceneObjectDef* FindSceneObject(std::string_view name) {
  const auto it = std::find_if(kSceneObjects.begin(), kSceneObjects.end(),
                               [name](const SceneObjectDef& o) { return name == o.name; });
  return it == kSceneObjects.end() ? nullptr : &*it;
}

// Precondition: the table holds an object of this kind, since the search result is dereferenced
// directly.
const SceneObjectDef& FirstSceneObject(SceneObjectKind kind) {
  return *std::find_if(kSceneObjects.begin(), kSceneObjects.end(),
                       [kind](const SceneObjectDef& o) { return o.kind == kind; });
}

}  // namespace kalven6
