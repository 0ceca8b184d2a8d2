// Placing interface nodes at screen points: effects and bubbles are positioned in screen pixels.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene.h"

namespace starhold::ui {

// Screen pixels per canvas unit of the canvas holding the node (1 outside any canvas).
float CanvasScaleOf(const platform::Node& node);
// The centre of the node's rect in screen pixels ({0, 0} without a RectTransform).
glm::vec2 ScreenPosition(const platform::Node& node);
// Moves a node anchored at its parent's top-left corner so that its pivot sits at the screen point.
void PlaceAtScreenPoint(platform::Node& node, glm::vec2 screen_px);
// The anchored position (canvas units) that puts such a node's pivot at the screen point.
glm::vec2 AnchoredPositionFor(const platform::Node& node, glm::vec2 screen_px);

}  // namespace starhold::ui
