// Engine-side helpers shared by the interface layout and the hit test.
#pragma once

#include "platform/widgets.h"

namespace engine {

// The Canvas on the node or its nearest ancestor, or null.
const platform::Canvas* EnclosingCanvas(const platform::Node& node);

}  // namespace engine
