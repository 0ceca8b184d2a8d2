// Where the active interface nodes are on the screen, as JSON for scenario checks of what is drawn where.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/widgets.h"

namespace app {

struct WidgetRect {
    std::string path;        // scene path of the node ("Canvas/LoadingScreen_2/TextLoading")
    platform::Rect rect_px;  // screen pixels, y down
};

// Every node with a RectTransform that is active under an enabled Canvas, in the active scene and among the
// persistent objects, in tree order; of nodes with the same path only the first.
std::vector<WidgetRect> ActiveWidgetRects(platform::SceneManager& scenes);

// {"path": [x0, y0, x1, y1], ...}: top-left and bottom-right corners in pixels, rounded to whole numbers.
std::string WidgetRectsJson(const std::vector<WidgetRect>& rects);

}  // namespace app
