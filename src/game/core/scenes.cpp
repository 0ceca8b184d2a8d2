// Scene contents: the loading canvas and gate (scene 0); the main canvas, controllers and cameras (scene 1).
#include "game/core/scenes.h"

#include <optional>
#include <string>

#include "platform/resources.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/core/planet_view_scene.h"
#include "game/core/startup.h"
#include "game/economy/balance_controls.h"
#include "game/map/galaxy_scene.h"
#include "game/map/worldmap.h"
#include "game/save/version.h"
#include "game/services/my_ads.h"
#include "game/services/my_play_services.h"
#include "game/time/time_client.h"
#include "game/ui/loading_screen_layout.h"
#include "game/ui/music_control.h"
#include "game/ui/network_overlay.h"
#include "game/ui/planet_view_layout.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Builds the node trees of both scenes by adding named nodes under the given root and attaching
// components to them. The names matter as much as the structure: startup::Awake looks up
// "CanvasLoading" and its "LoadingScreen" by name, so renaming either here breaks that lookup.
// Scene 0 ends with the start-up component, whose gate later loads scene 1. In scene 1 the planet
// views are built before the galaxy, because the galaxy builder receives a pointer to their node.
platform::Node& AddCanvas(platform::Node& parent, const std::string& name, int sort_order) {
    platform::Node& canvas = parent.AddChild(name);
    auto& layout = canvas.AddComponent<platform::Canvas>();
    layout.sort_order = sort_order;
    layout.expand = true;  // the portrait layout stays whole in any window
    canvas.AddComponent<platform::RectTransform>().Stretch();
    return canvas;
}

platform::Node& AddPanel(platform::Node& parent, const std::string& name) {
    platform::Node& panel = parent.AddChild(name);
    panel.AddComponent<platform::RectTransform>().Stretch();
    return panel;
}

}  // namespace

void BuildStartupScene(platform::Node& root, const std::string& version) {
    platform::Node& canvas = AddCanvas(root, "CanvasLoading", 10);
    // Built switched off; startup::Awake switches it on once it has found it under this canvas.
    BuildLoadingScreen(canvas, "LoadingScreen").SetActive(false);
    AddPanel(canvas, "Policy").SetActive(false);
    // The node is made persistent and so outlives scene 0. Without this check, building the scene
    // again would add a second one beside it.
    if (Version::Instance == nullptr) {
        platform::Node& version_node = root.AddChild("Version");
        version_node.AddComponent<Version>().VersionString = version;
        root.Scenes().MakePersistent(version_node);
    }
    // Comes after the canvas, so that "CanvasLoading" already exists when the component's Awake
    // searches for it.
    root.AddChild("Startup").AddComponent<startup>();
}

void BuildMainScene(platform::Node& root) {
    platform::Node& canvas = AddCanvas(root, "Canvas", 0);
    platform::Node& safe_area = AddPanel(canvas, "SafeAreaPanel");
    safe_area.AddComponent<platform::SafeArea>();
    BuildMainInterface(canvas, safe_area);
    platform::Node& overlay = AddPanel(canvas, "NetworkOverlay");
    overlay.AddComponent<NetworkOverlay>();
    overlay.SetActive(false);
    BuildLoadingScreen(canvas, "LoadingScreen_2");

    platform::Node& build_view = root.AddChild("BuildView");
    BuildPlanetViews(root, build_view);
    // The registry is always awake; its view (camera and map objects) is shown only on the map.
    platform::Node& worldmap = root.AddChild("Worldmap");
    platform::Node& map_view = worldmap.AddChild("MapView");
    std::string galaxy_error;
    // A failed read gives no value and a failed build returns false. Neither stops the scene: the
    // path and reason go into galaxy_error, and the rest of the scene is still built.
    const std::optional<std::string> galaxy = platform::Current().resources->ReadText(kGalaxyScenePath);
    if (!galaxy) {
        galaxy_error = std::string("cannot read ") + kGalaxyScenePath;
    } else if (!BuildGalaxy(*galaxy, map_view, &build_view, galaxy_error)) {
        galaxy_error = std::string(kGalaxyScenePath) + ": " + galaxy_error;
    }
    map_view.SetActive(false);
    // The component sits on the parent of MapView, so switching the view off leaves it awake. It
    // also receives the error text from the steps above.
    worldmap.AddComponent<Worldmap>().galaxy_error = galaxy_error;

    platform::Node& controller = root.AddChild("GameController");
    controller.AddComponent<TimeClient>();
    controller.AddComponent<MyPlayServices>();
    controller.AddComponent<MyAds>();
    controller.AddComponent<MusicControl>();
    controller.AddComponent<Base>();
    controller.AddComponent<BalanceControls>();
}

}  // namespace starhold
