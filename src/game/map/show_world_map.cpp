// Opening the galaxy map from a planet view.
#include "platform/scene.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/ui/music_control.h"

#include "game/core/safeguards.h"

namespace starhold {

// Selection, scrolling to the current planet and the map interface come with the map controls.
void Base::ShowWorldMap() {
    if (MusicControl::Instance != nullptr) {
        MusicControl::Instance->SetMusic(0);
    }
    if (build_view_ != nullptr) {
        build_view_->SetActive(false);
    }
    if (platform::Node* background = platform::Current().scenes->FindByName("BackgroundCamera")) {
        background->SetActive(false);
    }
    if (Worldmap::Instance != nullptr && Worldmap::Instance->isReady()) {
        Worldmap::Instance->Enable(true);
        Worldmap::Instance->UpdateAllRanks();
    }
}

}  // namespace starhold
