// The single persistent version object and its display text.
#include "game/save/version.h"

#include "platform/widgets.h"

#include "game/core/safeguards.h"

namespace starhold {

// Keeps one version object across scene loads and serves its text through static calls. Awake
// claims Instance or destroys the newcomer, and OnDestroy gives the claim up.
Version* Version::Instance = nullptr;

void Version::Awake() {
    if (Instance != nullptr && Instance != this) {
        GetNode().Destroy();
        return;
    }
    Instance = this;
    GetNode().Scenes().MakePersistent(GetNode());
}

void Version::OnDestroy() {
    // A duplicate destroyed in Awake also ends here and must not clear the survivor's pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::string Version::VersionToText() {
    if (Instance == nullptr) {
        return "-";
    }
    return Instance->VersionString.empty() ? "---" : Instance->VersionString;
}

void Version::VersionToText(platform::Text& line) {
    line.text = VersionToText();
}

}  // namespace starhold
