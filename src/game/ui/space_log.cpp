// The space log's entries: posting, duplicates, the five-entry limit, lifetimes, pop-in and taps.
#include "game/ui/space_log.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

// Keeps a list of timed notices as child nodes of a grid, each copied from the grid's hidden first
// child. Init must find that template before AddMessage can do anything; Post reaches the running
// log through the static Instance. The grid's children are the only record of the entries, so the
// limit, the duplicate check, the count and the stacking all walk them. An entry ends by its own
// timer, a tap, a duplicate or ClearLog, and Update hides the log once only the template is left.
SpaceLog* SpaceLog::Instance = nullptr;

void SpaceLogMessage::SetTimer(float t) {
    killTime = static_cast<float>(platform::GameTime()) + t;
    // Until this is set Update ignores killTime, whose initial 0 would otherwise end the entry on
    // its first update.
    isSet = true;
    GetNode().GetTransform().local_scale = glm::vec3(kPopInScale);
    animate = true;
}

void SpaceLogMessage::Setup(float t, const std::string& str) {
    text = str;
    SetTimer(t);
}

void SpaceLogMessage::Update() {
    if (isSet && platform::GameTime() >= static_cast<double>(killTime)) {
        GetNode().Destroy();
        return;
    }
    if (animate) {
        glm::vec3& scale = GetNode().GetTransform().local_scale;
        const float step = kScaleSpeed * static_cast<float>(platform::FrameDeltaTime());
        // The clamp makes the scale land exactly on 1, which ends the animation. At 0.016 s a
        // frame the step is 0.064, so 1.4 goes to 1.336, then 1.272, and a step that would pass 1
        // stops there.
        const float next = std::max(1.0F, scale.x - step);
        scale = glm::vec3(next);
        animate = next > 1.0F;
    }
}

bool SpaceLog::Init() {
    Instance = this;
    Base::spaceLog = this;
    root = GetNode().Find("Log");
    gridTransform = root != nullptr ? root->Find("Grid") : nullptr;
    messageSource =
        gridTransform != nullptr && gridTransform->ChildCount() > 0 ? &gridTransform->Child(0) : nullptr;
    if (messageSource == nullptr) {
        platform::LogError("SpaceLog: no Log/Grid with an entry template under " + GetNode().Path());
        return false;
    }
    // The template stays in the grid as its first child, so every walk over the children has to
    // leave it out through IsEntry.
    messageSource->SetActive(false);
    ClearLog();
    return true;
}

void SpaceLog::AddMessage(const std::string& str) {
    AddMessage(str, {}, {});
}

void SpaceLog::AddMessage(const std::string& str, std::function<void()> action) {
    AddMessage(str, std::move(action), {});
}

void SpaceLog::AddMessage(const std::string& str, std::function<void()> action, const std::string& sprite) {
    if (gridTransform == nullptr || messageSource == nullptr) {
        return;
    }
    // Runs before the new entry exists, otherwise the entry would match its own text and be
    // removed.
    KillDuplicateMessages(str);
    // Removed entries are still children until the end of the frame, so they count here too.
    if (gridTransform->ChildCount() > kMaxChildren) {
        // The template and four entries make 5 children, so a fifth entry still fits; with 6
        // children the post is dropped and the log keeps its present state.
        return;
    }
    platform::Node& entry = platform::Instantiate(*messageSource, gridTransform);
    entry.GetTransform().local_scale = glm::vec3(1.0F);
    if (platform::Node* text_node = entry.Find("Text")) {
        if (auto* text = text_node->GetComponent<platform::Text>()) {
            text->text = str;
        }
    }
    if (!sprite.empty()) {
        if (platform::Node* picture_node = entry.Find("Picture")) {
            if (auto* picture = picture_node->GetComponent<platform::Image>()) {
                picture->sprite = sprite;
            }
        }
    }
    if (auto* button = entry.GetComponent<platform::Button>()) {
        button->OnClick.RemoveAllListeners();
        platform::Node* entry_node = &entry;
        // The listener belongs to the entry's own button, and a tap removes the entry whether or
        // not an action was given.
        button->OnClick.AddListener([entry_node] { entry_node->Destroy(); });
        if (action) {
            button->OnClick.AddListener(std::move(action));
        }
    }
    entry.AddComponent<SpaceLogMessage>().Setup(kMessageLifetime, str);
    // Switched on last, when the text, picture, listeners and lifetime are already in place.
    entry.SetActive(true);
    SetShown(true);
}

void SpaceLog::Post(const std::string& str, std::function<void()> action, const std::string& sprite) {
    if (Instance != nullptr) {
        Instance->AddMessage(str, std::move(action), sprite);
    }
}

void SpaceLog::ClearLog() {
    if (gridTransform != nullptr) {
        for (size_t i = 0; i < gridTransform->ChildCount(); ++i) {
            platform::Node& child = gridTransform->Child(i);
            if (IsEntry(child)) {
                // Destroyed nodes remain children until the end of the frame, so the indices do
                // not shift while this loop runs.
                child.Destroy();
            }
        }
    }
    SetShown(false);
}

void SpaceLog::KillDuplicateMessages(const std::string& str) {
    if (gridTransform == nullptr) {
        return;
    }
    for (size_t i = 0; i < gridTransform->ChildCount(); ++i) {
        platform::Node& child = gridTransform->Child(i);
        if (!IsEntry(child) || child.IsDestroyed()) {
            continue;
        }
        const auto* message = child.GetComponent<SpaceLogMessage>();
        if (message != nullptr && message->text == str) {
            child.Destroy();
        }
    }
}

size_t SpaceLog::MessageCount() const {
    size_t count = 0;
    if (gridTransform != nullptr) {
        for (size_t i = 0; i < gridTransform->ChildCount(); ++i) {
            const platform::Node& child = gridTransform->Child(i);
            count += IsEntry(child) && !child.IsDestroyed() ? 1 : 0;
        }
    }
    return count;
}

void SpaceLog::Update() {
    // One child means only the template is left, so ClearLog has nothing to destroy and just hides
    // the root. Entries destroyed in this frame still count, which delays the hiding until they
    // are really gone.
    if (gridTransform != nullptr && gridTransform->ChildCount() <= 1 && root != nullptr &&
        root->ActiveSelf()) {
        ClearLog();
    }
}

void SpaceLog::LateUpdate() {
    // Stacks the living entries from the top, after this frame's removals.
    if (gridTransform == nullptr) {
        return;
    }
    float y = 0.0F;  // canvas units from the container's top
    for (size_t i = 0; i < gridTransform->ChildCount(); ++i) {
        platform::Node& child = gridTransform->Child(i);
        if (!IsEntry(child) || child.IsDestroyed()) {
            continue;
        }
        if (auto* rect = child.GetComponent<platform::RectTransform>()) {
            rect->anchored_position.y = y;
            // Entries 110 high with the spacing of 10 sit at 0, 120 and 240. A destroyed entry
            // adds nothing to y, so those below it move up in the same frame.
            y += rect->size_delta.y + kEntrySpacing;
        }
    }
}

void SpaceLog::OnDestroy() {
    // Each pointer is cleared only if it still names this log, so one that registered later keeps
    // its place.
    if (Instance == this) {
        Instance = nullptr;
    }
    if (Base::spaceLog == this) {
        Base::spaceLog = nullptr;
    }
}

void SpaceLog::ResetStatics() {
    Instance = nullptr;
    Base::spaceLog = nullptr;
}

bool SpaceLog::IsEntry(const platform::Node& node) const {
    return &node != messageSource;
}

void SpaceLog::SetShown(bool shown) {
    if (root != nullptr) {
        root->SetActive(shown);
    }
}

}  // namespace starhold
