// Placing an interface node so that its pivot lands on a given screen point (pixels, y down).
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene.h"

namespace starhold {

// Anchors the node at its parent's top-left corner and moves its pivot onto `screen_px`. Nothing happens for
// a node or parent without a RectTransform, or a parent of no size.
void PlaceAtScreenPoint(platform::Node& node, glm::vec2 screen_px);
// The same for the vertical only: the node keeps its horizontal anchors (a full-width caption).
void PlaceAtScreenHeight(platform::Node& node, float screen_y_px);

}  // namespace starhold
