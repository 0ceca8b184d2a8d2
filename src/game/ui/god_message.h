// The narrator caption: a large text that fades in over the view, stays a while and fades out.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/tasks.h"

namespace platform {
class Text;
}

namespace starhold {

// On a shown caption: eases its height toward a tenth of the screen, every frame, in whole pixels.
class GodCaption : public platform::ComponentOf<GodCaption> {
  public:
    float height_px = 0.0F;  // the caption's centre, pixels above the screen's bottom edge

    // Puts the caption at `height` pixels above the bottom edge.
    void SetHeight(float height);
    void Update() override;
};

// On the node "GodMessage", whose hidden child "Caption" (with a "Text") is the caption's template; every
// call shows a fresh copy, which destroys itself when its fades are done.
class GodMessage : public platform::ComponentOf<GodMessage> {
  public:
    static constexpr float default_fadeDuration = 1.0F;  // s
    static constexpr float default_stayDuration = 2.0F;  // s

    static GodMessage* Instance;

    platform::Text* godText = nullptr;  // the text of the caption shown last

    void ShowText(const std::string& message);
    // Fades in over `tFade` seconds, stays `tStay`, fades out over `tFade`.
    void ShowText(const std::string& message, float tFade, float tStay);

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Task ShowTextTask(platform::Node* caption, std::string message, float tFade, float tStay);
};

}  // namespace starhold
