// Game installation: addresses, scene builders and the per-scene statics.
#include "game/core/game_setup.h"

#include "platform/scene.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/core/scenes.h"
#include "game/core/startup.h"
#include "game/map/worldmap.h"
#include "game/services/cloud_variables.h"
#include "game/services/my_ads.h"
#include "game/services/my_play_services.h"
#include "game/time/time_client.h"
#include "game/ui/cloud_screen.h"
#include "game/ui/music_control.h"
#include "game/ui/network_overlay.h"

#include "game/core/safeguards.h"

namespace starhold {

std::string SecureFormOf(const std::string& url) {
    const std::string plain = "http://";
    if (url.compare(0, plain.size(), plain) == 0) {
        return "https://" + url.substr(plain.size());
    }
    return url;
}

// Statics outlive the nodes they point to, so a pointer into the old scene, such as
// Base::LoadingScreen, would dangle after the unload. A new static owned by a scene needs its
// reset here.
void ResetSceneStatics() {
    startup::ResetStatics();
    Base::ResetStatics();
    Base::LoadingScreen = nullptr;
    TimeClient::ResetStatics();
    Worldmap::ResetStatics();
    MyPlayServices::ResetStatics();
    MyAds::ResetStatics();
    NetworkOverlay::ResetStatics();
    CloudScreen::Uncover();
    CloudVariables::ResetStatics();
    MusicControl::ResetStatics();
}

void InstallGame(const GameSettings& settings) {
    // An explicit secure address wins; an empty one is derived from the plain address.
    TimeClient::ConfigureAddresses(settings.services_url, settings.secure_services_url.empty()
                                                              ? SecureFormOf(settings.services_url)
                                                              : settings.secure_services_url);
    platform::SceneManager& scenes = *platform::Current().scenes;
    scenes.AddSceneUnloadHook(ResetSceneStatics);
    // The builder keeps its own copy because it runs again whenever Base::Restart loads scene 0,
    // when the settings reference may no longer be valid.
    const std::string version = settings.version;
    scenes.RegisterScene(0, [version](platform::Node& root) { BuildStartupScene(root, version); });
    scenes.RegisterScene(1, [](platform::Node& root) { BuildMainScene(root); });
    // Comes last, so the unload hook and both builders are registered before the first load asks
    // for them.
    scenes.LoadScene(0);
}

}  // namespace starhold
