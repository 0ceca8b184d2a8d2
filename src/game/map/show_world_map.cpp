// Opening the galaxy map from a planet view.
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/worldmap.h"
#include "game/ui/music_control.h"
#include "game/ui/planet_header_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

// Selection with its ring and scrolling to the current planet come with the map controls; meanwhile the
// map panel describes the current planet.
void Base::ShowWorldMap() {
    if (MusicControl::Instance != nullptr) {
        MusicControl::Instance->SetMusic(0);
    }
    platform::Current().audio->PlayAmbience("");
    SetRealPlanetUI(false);
    if (PlanetUIRoot != nullptr) {
        PlanetUIRoot->SetActive(false);
    }
    for (Planet* planet : mainPlanets) {
        if (planet != nullptr) {
            planet->SetAsCurrentPlanetView(false);
            planet->GetNode().SetActive(false);
        }
    }
    if (Header().PlanetNewMark != nullptr) {
        Header().PlanetNewMark->SetActive(false);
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
        Worldmap::Instance->ScrollToCurrent();
    }
    ShowMapPanel(CurrentPlanet());
}

}  // namespace starhold
