// The effects layer's layout (the pools of flying numbers and flying icons) and its look-up.
#include "game/ui/effects_panel.h"

#include <string>

#include "platform/services.h"

#include "game/ui/flying_fx.h"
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

void EffectsPanel::Build(platform::Node& canvas) {
    platform::Node& effects = ui::Fill(canvas, kRoot);
    // Numbers and icons are anchored at the top-left corner and placed by screen points.
    platform::Node& texts = ui::Fill(effects, kTexts);
    for (int i = 0; i < kFlyingNumbers; ++i) {
        platform::Node& node = ui::Box(texts, "FlyingNumber" + std::to_string(i), {0.0F, 0.0F}, {0.5F, 0.5F},
                                       {0.0F, 0.0F}, kNumberSize);
        ui::Label(node, "", 60, platform::TextAlignment::MiddleCenter, kFlyingTextColor);
        node.AddComponent<FlyingNumber>();
        node.SetActive(false);
    }
    platform::Node& images = ui::Fill(effects, kImages);
    for (int i = 0; i < kFlyingIcons; ++i) {
        platform::Node& node = ui::Box(images, "FlyingImage" + std::to_string(i), {0.0F, 0.0F}, {0.5F, 0.5F},
                                       {0.0F, 0.0F}, kIconSize);
        // Icons in flight never take a finger from what lies below.
        ui::Picture(node, "icon/currency/0", ui::kText).raycast_target = false;
        node.AddComponent<FlyingImage>();
        node.SetActive(false);
    }
}

bool EffectsPanel::Lookup(platform::Node* canvas) {
    flying_score_texts.clear();
    flying_score_images.clear();
    platform::Node* effects = canvas != nullptr ? canvas->Find(kRoot) : nullptr;
    if (effects == nullptr) {
        effects = platform::Current().scenes->FindByName(kRoot);
    }
    if (effects == nullptr) {
        return false;
    }
    if (platform::Node* texts = effects->Find(kTexts)) {
        flying_score_texts = texts->GetComponentsInChildren<FlyingNumber>(true);
    }
    if (platform::Node* images = effects->Find(kImages)) {
        flying_score_images = images->GetComponentsInChildren<FlyingImage>(true);
    }
    return true;
}

}  // namespace starhold
