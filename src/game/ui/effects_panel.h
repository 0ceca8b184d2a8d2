// The effects layer over the whole interface: the pools of flying numbers and flying icons, used
// round-robin.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace starhold {

class FlyingNumber;
class FlyingImage;

struct EffectsPanel {
    // Node names, shared by the builder and the look-up.
    static constexpr std::string_view kRoot = "Effects";
    static constexpr std::string_view kTexts = "texts";
    static constexpr std::string_view kImages = "images";

    std::vector<FlyingNumber*> flying_score_texts;
    std::vector<FlyingImage*> flying_score_images;

    // Makes the layer, last, over everything on the canvas.
    static void Build(platform::Node& canvas);
    // Finds the pools under the canvas, else anywhere in the scene; false when there is no layer.
    bool Lookup(platform::Node* canvas);
};

}  // namespace starhold
