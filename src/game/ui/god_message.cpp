// The narrator caption's frame task (fade in, stay, fade out) and its easing toward the lower screen.
#include "game/ui/god_message.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/ui/screen_place.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    // The curve is flat at both ends: t = 0.5 gives 0.5, but t = 0.1 gives only 0.028.
    t = t * t * (3.0F - 2.0F * t);
    return from + (to - from) * t;
}

// Blends the text's opacity from `from` to `to`, one step per frame; the last step set is below 1.
platform::Task Fade(platform::Text* text, float from, float to, float duration) {
    // Returns at once, which also avoids dividing by zero below; the caller sets or discards the
    // final state itself.
    if (duration <= 0.0F) {
        co_return;
    }
    for (float t = 0.0F; t < 1.0F; t += static_cast<float>(platform::FrameDeltaTime()) / duration) {
        text->color.a = from + (to - from) * t;
        co_await platform::NextFrame();
    }
}

}  // namespace

GodMessage* GodMessage::Instance = nullptr;

void GodCaption::SetHeight(float height) {
    height_px = height;
    // The caption hangs from its parent's top edge and spans its width; only its height moves.
    if (auto* rect = GetNode().GetComponent<platform::RectTransform>()) {
        const float screen_h = platform::Screen().size_px.y;
        // Height counts up from the bottom while screen y counts down from the top: on a 1080
        // pixel screen, height 108 is y 972.
        rect->anchored_position.y = ui::AnchoredPositionFor(GetNode(), {0.0F, screen_h - height_px}).y;
    }
}

void GodCaption::Update() {
    // Each frame blends from the current height, not the starting one. On a 1080 pixel screen the
    // target is 108; from 540, a 1/60 s frame gives a blend of about 0.0033, or 1.4 pixels,
    // truncated to 538.
    const float target = std::trunc(platform::Screen().size_px.y / 10.0F);
    SetHeight(
        std::trunc(SmoothStep(height_px, target, 2.0F * static_cast<float>(platform::FrameDeltaTime()))));
}

void GodMessage::Awake() {
    Instance = this;
}

void GodMessage::OnDestroy() {
    // If another instance has taken over since, its pointer is left alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GodMessage::ShowText(const std::string& message) {
    ShowText(message, default_fadeDuration, default_stayDuration);
}

void GodMessage::ShowText(const std::string& message, float tFade, float tStay) {
    platform::Node* templ = GetNode().Find("Caption");
    if (templ == nullptr) {
        platform::LogError("GodMessage: no caption template under " + GetNode().Path());
        return;
    }
    // The template is hidden before copying; ShowTextTask activates the copy.
    templ->SetActive(false);
    platform::Node& caption = platform::Instantiate(*templ, &GetNode());
    platform::Current().tasks->Start(ShowTextTask(&caption, message, tFade, tStay), &caption);
}

// The message is taken by value because the task runs on over many frames, when a reference to the
// caller's string could be dangling.
platform::Task GodMessage::ShowTextTask(platform::Node* caption, std::string message, float tFade,
                                        float tStay) {
    caption->SetActive(true);
    platform::Node* text_node = caption->Find("Text");
    godText = text_node != nullptr ? text_node->GetComponent<platform::Text>() : nullptr;
    if (godText == nullptr) {
        platform::LogError("GodMessage: the caption has no Text");
        caption->Destroy();
        co_return;
    }
    // A later ShowText may replace godText while this task waits, so the task fades its own text
    // through this local pointer.
    platform::Text* text = godText;
    text->text = std::move(message);
    text->color.a = 0.0F;
    caption->AddComponent<GodCaption>().SetHeight(std::trunc(platform::Screen().size_px.y / 2.0F));
    co_await Fade(text, 0.0F, 1.0F, tFade);
    // Fade stops short of its end value, so full opacity is set here.
    text->color.a = 1.0F;
    co_await platform::WaitSeconds(tStay);
    co_await Fade(text, 1.0F, 0.0F, tFade);
    // Cleared only if no newer caption has claimed it.
    if (godText == text) {
        godText = nullptr;
    }
    caption->Destroy();
}

}  // namespace starhold
