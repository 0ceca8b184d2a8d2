// The space log: a short column of event notices in a corner of the planet view, each tappable and gone after
// 7 s of game time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/scene.h"

namespace starhold {

// One entry of the log: the text it shows (to find duplicates), its lifetime and its pop-in scale.
class SpaceLogMessage : public platform::ComponentOf<SpaceLogMessage> {
  public:
    static constexpr float kPopInScale = 1.4F;  // the entry starts this large and shrinks to 1
    static constexpr float kScaleSpeed = 4.0F;  // scale units per second (the pop-in lasts 0.1 s)

    bool isSet = false;     // the lifetime has been set
    float killTime = 0.0F;  // game time at which the entry removes itself, s
    bool animate = false;   // the pop-in is running
    std::string text;

    // The entry removes itself `t` seconds of game time from now, and pops in.
    void SetTimer(float t);
    void Setup(float t, const std::string& str);
    void Update() override;
};

// The log itself, on the node "SpaceLog" under the safe-area panel: `root` ("Log") is shown while entries
// exist, `gridTransform` ("Grid") stacks them and its first child is the hidden entry template.
class SpaceLog : public platform::ComponentOf<SpaceLog> {
  public:
    static constexpr float kMessageLifetime = 7.0F;  // s of game time an entry lives
    // A new entry is refused while the container holds more children than this (the template included), so
    // at most five entries show.
    static constexpr size_t kMaxChildren = 5;
    static constexpr float kEntrySpacing = 10.0F;  // canvas units between stacked entries

    static SpaceLog* Instance;

    platform::Node* root = nullptr;
    platform::Node* gridTransform = nullptr;
    platform::Node* messageSource = nullptr;

    // Registers the log (also as Base::spaceLog), finds the container and the template, hides the template
    // and clears the log. False, with a logged error, when the nodes are missing.
    bool Init();
    // `str` is already localised; `action` (may be empty) runs when the entry is tapped; a non-empty `sprite`
    // replaces the entry's picture.
    void AddMessage(const std::string& str);
    void AddMessage(const std::string& str, std::function<void()> action);
    void AddMessage(const std::string& str, std::function<void()> action, const std::string& sprite);
    // Posts to the log of the running scene; nothing when there is none.
    static void Post(const std::string& str, std::function<void()> action = {},
                     const std::string& sprite = {});
    // Removes every entry and hides the log.
    void ClearLog();
    // Removes the entries showing `str` (at the end of the frame; they still count until then).
    void KillDuplicateMessages(const std::string& str);
    // Entries alive (not yet removed), in display order.
    size_t MessageCount() const;

    // Initialises itself when it wakes, so notices posted before the controller's Init are kept too.
    void Awake() override { Init(); }
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    static void ResetStatics();

  private:
    bool IsEntry(const platform::Node& node) const;
    void SetShown(bool shown);
};

}  // namespace starhold
