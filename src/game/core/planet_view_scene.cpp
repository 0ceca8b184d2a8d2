// The planet view's world objects. The build camera draws the default layer (planets and buildings) over
// the background camera's star picture.
#include "game/core/planet_view_scene.h"

#include <string>

#include "platform/render.h"

#include "game/core/base.h"
#include "game/economy/planet.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Turns a layer number into its bit in a culling mask: layer 0 gives 1, layer 3 gives 8.
constexpr uint32_t LayerBit(int layer) {
    return 1U << static_cast<unsigned>(layer);
}

// The surface textures of each main planet: two grounds blended by a mask, tinted light.
struct PlanetLook {
    // The three numbers complete texture paths: tex1 and tex2 under planet/tex/, mask under
    // planet/mask/.
    int tex1;
    int tex2;
    int mask;
    platform::Color tint;
};
// The row index is the main planet id, so reordering rows swaps the planets' looks. Row 1 blends
// grounds 3 and 9 through mask 5.
const PlanetLook kLooks[Base::kMainPlanetsCount] = {
    {0, 6, 2, {0.95F, 1.0F, 0.95F, 1.0F}},  {3, 9, 5, {1.0F, 0.88F, 0.8F, 1.0F}},
    {1, 12, 1, {0.85F, 1.0F, 0.85F, 1.0F}}, {7, 14, 6, {1.0F, 0.85F, 1.0F, 1.0F}},
    {4, 10, 3, {0.9F, 0.95F, 1.0F, 1.0F}},
};

// k selects both the place in the row and the entry of kLooks, so it must stay from 0 to
// kMainPlanetsCount - 1.
void AddPlanet(platform::Node& build_view, int k) {
    const std::string name = "Planet0" + std::to_string(k);
    platform::Node& node = build_view.AddChild(name);
    node.GetTransform().local_position = {kPlanetSpacing * static_cast<float>(k), kPlanetHeight, 0.0F};
    // The component carries the same name as its node, "Planet00" to "Planet04".
    node.AddComponent<Planet>().planetName = name;

    platform::Node& model = node.AddChild("model");
    model.GetTransform().local_scale = glm::vec3(0.5F * kPlanetModelUnitScale);
    // The tilt and the scale sit on the model child, so the buildings, trees and effects beside it
    // are not turned or resized with the sphere.
    model.GetTransform().SetEulerDegrees({15.0F, 0.0F, 0.0F});
    auto& sphere = model.AddComponent<platform::MeshRenderer>();
    sphere.mesh = "sphere";
    sphere.cast_shadows = true;
    const PlanetLook& look = kLooks[k];
    sphere.material.shader = "planet";
    sphere.material.SetTexture("_Tex1", "planet/tex/" + std::to_string(look.tex1));
    sphere.material.SetTexture("_Tex2", "planet/tex/" + std::to_string(look.tex2));
    sphere.material.SetTexture("_Mask", "planet/mask/" + std::to_string(look.mask));
    sphere.material.SetColor("_TintColor", look.tint);
    model.AddComponent<platform::SphereCollider>();

    node.AddChild("buildings");
    node.AddChild("trees");
    platform::Node& fx = node.AddChild("surface_fx");
    auto& emitter = fx.AddComponent<platform::ParticleEmitter>();
    // At rate 0 the emitter gives off no steady stream; it holds at most 60 particles, each living
    // 1.4 s.
    emitter.emission_rate = 0.0F;
    emitter.lifetime = 1.4F;
    emitter.start_speed = 0.35F;
    emitter.start_size = 0.25F;
    emitter.shape_radius = 2.6F;
    emitter.max_particles = 60;
    emitter.color = {1.0F, 0.9F, 0.6F, 0.9F};
    emitter.material.shader = "additive";
    emitter.material.SetTexture("_MainTex", "fx/star");
    // Moved 3 units toward the build camera, which looks from positive z, so the effect appears in
    // front of the planet's centre.
    fx.GetTransform().local_position = {0.0F, 0.0F, 3.0F};
}

}  // namespace

void BuildPlanetViews(platform::Node& root, platform::Node& build_view) {
    // EnableAllCameras looks this node up by name, as it does "BackgroundCamera"; renaming either
    // here alone would leave that camera switched off.
    platform::Node& camera_node = build_view.AddChild("BuildCamera");
    auto& camera = camera_node.AddComponent<platform::Camera>();
    camera.orthographic_size = 10.0F;
    // Clears depth but not colour, because the star picture is already on the screen when this
    // camera draws. A colour clear would wipe it.
    camera.clear = platform::Camera::Clear::DepthOnly;
    camera.culling_mask = LayerBit(0);
    camera.depth = 0;
    camera_node.GetTransform().local_position = {0.0F, 1.4F, 23.0F};
    // Both cameras start switched off; StartGameThread turns them on through EnableAllCameras once
    // the game has started.
    camera_node.SetActive(false);

    platform::Node& light = build_view.AddChild("StarLight");
    light.GetTransform().SetEulerDegrees({-25.0F, -35.0F, 0.0F});
    light.AddComponent<platform::Light>().ambient = 0.22F;

    // One view per main planet is built up front, side by side; changing planets moves the camera
    // and not the planets.
    for (int k = 0; k < Base::kMainPlanetsCount; ++k) {
        AddPlanet(build_view, k);
    }

    // The star picture behind the planets; it slides a little with each planet and takes its tint.
    platform::Node& background_camera = root.AddChild("BackgroundCamera");
    auto& bg_camera = background_camera.AddComponent<platform::Camera>();
    bg_camera.orthographic_size = 10.0F;
    bg_camera.background = {0.01F, 0.01F, 0.03F, 1.0F};
    // This camera sees only the background layer, so the picture's renderer below must carry the
    // same layer to be drawn.
    bg_camera.culling_mask = LayerBit(kBackgroundLayer);
    // Below the build camera's depth of 0, so the stars are drawn first and the planets over them.
    bg_camera.depth = -1;
    background_camera.GetTransform().local_position = {0.0F, 0.0F, 10.0F};
    platform::Node& background = root.AddChild("Background");
    background.GetTransform().local_position = {-15.0F, 0.0F, -10.0F};
    background.GetTransform().local_scale = {120.0F, 40.0F, 1.0F};  // wide enough for a landscape window
    auto& bg_mesh = background.AddComponent<platform::MeshRenderer>();
    bg_mesh.mesh = "quad";
    bg_mesh.layer = kBackgroundLayer;
    bg_mesh.material.shader = "unlit";
    bg_mesh.material.SetTexture("_MainTex", "bg/stars");
    // A starting tint only: PlaceBuildCamera moves "_TintColor" to the colour of the planet shown.
    bg_mesh.material.SetColor("_TintColor", {0.85F, 0.9F, 1.0F, 1.0F});
    background_camera.SetActive(false);
}

}  // namespace starhold
