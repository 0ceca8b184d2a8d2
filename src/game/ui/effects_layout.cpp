// The effects layer over the whole interface: the pools of flying numbers and flying icons.
#include <string>

#include "game/ui/flying_fx.h"
#include "game/ui/planet_view_layout.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kFlyingNumbers = 20;
constexpr int kFlyingIcons = 20;
const glm::vec2 kNumberSize{420.0F, 90.0F};  // canvas units
const glm::vec2 kIconSize{72.0F, 72.0F};     // canvas units
const platform::Color kFlyingTextColor{1.0F, 0.97F, 0.75F, 1.0F};

}  // namespace

void BuildEffectsLayer(platform::Node& canvas) {
    platform::Node& effects = ui::Fill(canvas, "Effects");
    // Numbers and icons are anchored at the top-left corner and placed by screen points.
    platform::Node& texts = ui::Fill(effects, "texts");
    for (int i = 0; i < kFlyingNumbers; ++i) {
        platform::Node& node = ui::Box(texts, "FlyingNumber" + std::to_string(i), {0.0F, 0.0F}, {0.5F, 0.5F},
                                       {0.0F, 0.0F}, kNumberSize);
        ui::Label(node, "", 60, platform::TextAlignment::MiddleCenter, kFlyingTextColor);
        node.AddComponent<FlyingNumber>();
        node.SetActive(false);
    }
    platform::Node& images = ui::Fill(effects, "images");
    for (int i = 0; i < kFlyingIcons; ++i) {
        platform::Node& node = ui::Box(images, "FlyingImage" + std::to_string(i), {0.0F, 0.0F}, {0.5F, 0.5F},
                                       {0.0F, 0.0F}, kIconSize);
        // Icons in flight never take a finger from what lies below.
        ui::Picture(node, "icon/currency/0", ui::kText).raycast_target = false;
        node.AddComponent<FlyingImage>();
        node.SetActive(false);
    }
}

}  // namespace starhold
