// A planet view built from scene components the way the game lays it out: star background, a lit planet
// with buildings on its surface, resource bubbles, sparkles and the full interface. Used by the look test
// and the renderer benchmark.
#pragma once

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render.h"
#include "platform/widgets.h"

namespace render_scene {

// How often BuildWorld repeats each kind of object. A count of zero leaves that kind out, since
// its loop never runs; BuildInterface does not depend on these numbers.
struct PlanetViewSizes {
    int buildings = 100;
    int bubbles = 30;
    int emitters = 6;
};

// Adds a child of fixed size pinned to one point of its parent, because both anchors get the same
// value. Offsets grow to the right and downwards: a box at the top uses anchor y 0 with a positive
// offset, one at the bottom anchor y 1 with a negative one. The node is returned so that calls can
// be nested inside Picture and Label.
inline platform::Node& Box(platform::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                           glm::vec2 position, glm::vec2 size) {
    platform::Node& node = parent.AddChild(name);
    auto& rect = node.AddComponent<platform::RectTransform>();
    rect.anchor_min = rect.anchor_max = anchor;
    rect.pivot = pivot;
    rect.anchored_position = position;
    rect.size_delta = size;
    return node;
}

// Returns the new component so that a caller can set further fields on it, as the storage bar does
// with fill_amount.
inline platform::Image& Picture(platform::Node& node, const std::string& sprite,
                                glm::vec4 color = glm::vec4(1.0F)) {
    auto& image = node.AddComponent<platform::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

inline platform::Text& Label(platform::Node& node, const std::string& text, int size,
                             platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter,
                             glm::vec4 color = glm::vec4(1.0F)) {
    auto& label = node.AddComponent<platform::Text>();
    label.text = text;
    label.font_size = size;
    label.alignment = alignment;
    label.color = color;
    label.outline_width = 2.0F;
    label.outline_color = {0.02F, 0.03F, 0.1F, 0.85F};
    return label;
}

// Adds the 3D part of the view under root. Nothing already there is removed, so a second call on
// the same root would add a second camera, planet and set of effects.
inline void BuildWorld(platform::Node& root, const PlanetViewSizes& sizes) {
    platform::Node& camera_node = root.AddChild("BuildCamera");
    // Depth runs along z, with larger values nearer the camera at 30: bubbles at 5, surface
    // effects at 3, the planet's centre at 0 and the stars at -40. With an orthographic camera
    // these distances decide what covers what, not how large it looks.
    camera_node.GetTransform().local_position = {0.0F, 0.0F, 30.0F};
    auto& camera = camera_node.AddComponent<platform::Camera>();
    camera.orthographic_size = 5.0F;
    camera.background = {0.01F, 0.01F, 0.03F, 1.0F};

    platform::Node& bg = root.AddChild("Background");
    bg.GetTransform().local_position = {0.0F, 0.0F, -40.0F};
    bg.GetTransform().local_scale = {5.8F, 10.4F, 1.0F};
    auto& bg_mesh = bg.AddComponent<platform::MeshRenderer>();
    bg_mesh.mesh = "quad";
    bg_mesh.material.shader = "unlit";
    bg_mesh.material.SetTexture("_MainTex", "bg/stars");
    bg_mesh.material.SetColor("_TintColor", {0.85F, 0.9F, 1.0F, 1.0F});

    platform::Node& sun = root.AddChild("Sun");
    sun.GetTransform().SetEulerDegrees({-25.0F, -35.0F, 0.0F});
    sun.AddComponent<platform::Light>().ambient = 0.22F;

    platform::Node& planet = root.AddChild("Planet0");
    planet.GetTransform().local_position = {0.0F, 0.7F, 0.0F};
    // The scale and the tilt below also apply to the buildings, which are children of this node. A
    // building placed at local radius 0.5 ends up 0.5 x 4.4 = 2.2 units from the centre, and its
    // own scale of 0.055 becomes about 0.24.
    planet.GetTransform().local_scale = glm::vec3(4.4F);
    planet.GetTransform().SetEulerDegrees({15.0F, 0.0F, 0.0F});
    auto& sphere = planet.AddComponent<platform::MeshRenderer>();
    sphere.mesh = "sphere";
    sphere.material.shader = "planet";
    sphere.material.SetTexture("_Tex1", "planet/tex/0");
    sphere.material.SetTexture("_Tex2", "planet/tex/6");
    sphere.material.SetTexture("_Mask", "planet/mask/2");
    sphere.material.SetTexture("_Trees", "planet/trees/0");

    // Buildings stand on the side facing the camera, spread like seeds on a sunflower.
    platform::Node& buildings = planet.AddChild("Buildings");
    // The golden angle in radians, about 137.5 degrees. Turning by it from one building to the
    // next keeps them from lining up in spokes, whatever their number.
    const float golden = 2.39996F;
    for (int i = 0; i < sizes.buildings; ++i) {
        // The half step keeps t strictly between 0 and 1: with 100 buildings it runs from 0.005 to
        // 0.995, and z from about 0.996 down to 0.154. Equal steps in z cover equal areas of a
        // sphere, so the buildings are spread evenly.
        const float t = (static_cast<float>(i) + 0.5F) / static_cast<float>(sizes.buildings);
        const float z = 1.0F - t * 0.85F;  // the front cap
        // Gives n a length of 1, since r * r + z * z = 1. The root stays real because z lies
        // between 0.15 and 1.
        const float r = std::sqrt(1.0F - z * z);
        const glm::vec3 n{r * std::cos(golden * static_cast<float>(i)),
                          r * std::sin(golden * static_cast<float>(i)), z};
        platform::Node& b = buildings.AddChild("Building" + std::to_string(i));
        b.GetTransform().local_position = n * 0.5F;
        const glm::vec3 up{0.0F, 1.0F, 0.0F};
        // Turns the building's y axis onto the surface normal, about the axis at right angles to
        // both. For n = (0, 0, 1) that is 90 degrees about x. The tiny x term guards normalize
        // against a zero vector, which would arise if n pointed straight up or down; with the cap
        // used here the cross product has an x of at least 0.15.
        b.GetTransform().local_rotation = glm::angleAxis(
            std::acos(glm::dot(up, n)), glm::normalize(glm::cross(up, n) + glm::vec3(1e-6F, 0, 0)));
        b.GetTransform().local_scale = glm::vec3(0.055F);
        auto& mesh = b.AddComponent<platform::MeshRenderer>();
        // Ten meshes are used in turn, so 100 buildings show each of them ten times.
        mesh.mesh = "building/" + std::to_string(i % 10);
        mesh.material.shader = "lit";
        mesh.material.SetColor("_TintColor", {0.95F, 0.85F, 0.7F, 1.0F});
    }

    for (int i = 0; i < sizes.bubbles; ++i) {
        const float a = static_cast<float>(i) * 0.7F;
        // The radius cycles through 2.6, 2.85 and 3.1, all outside the planet's 2.2. Below, the
        // vertical part is stretched by 1.15 into an ellipse around the planet's centre at y 0.7.
        const float ring = 2.6F + 0.25F * static_cast<float>(i % 3);
        platform::Node& bubble = root.AddChild("Bubble" + std::to_string(i));
        bubble.GetTransform().local_position = {std::cos(a) * ring, 0.7F + std::sin(a) * ring * 1.15F, 5.0F};
        auto& sprite = bubble.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = "fx/bubble";
        // Sizes cycle through four steps, 0.55 to 0.85, while the radius cycles through three, so
        // a pairing of the two repeats only after twelve bubbles.
        sprite.size = glm::vec2(0.55F + 0.1F * static_cast<float>(i % 4));
        sprite.sorting_order = 1;
        auto& icon = bubble.AddChild("Icon").AddComponent<platform::SpriteRenderer>();
        icon.sprite = "icon/currency/0";
        icon.size = sprite.size * 0.55F;
        // The icon gets no position of its own, so this order, one above the bubble's, is what
        // puts it on top.
        icon.sorting_order = 2;
    }

    for (int i = 0; i < sizes.emitters; ++i) {
        platform::Node& fx = root.AddChild("SurfaceFx" + std::to_string(i));
        // Six steps of 1.05 make 6.3, about a full circle, so the default six emitters are evenly
        // spaced. More than six would start a second lap almost on top of the first.
        const float a = static_cast<float>(i) * 1.05F;
        fx.GetTransform().local_position = {std::cos(a) * 1.3F, 0.7F + std::sin(a) * 1.3F, 3.0F};
        auto& emitter = fx.AddComponent<platform::ParticleEmitter>();
        // At 12 particles a second living up to 1.4 seconds, each emitter holds about 17 at most,
        // roughly 100 for the default six. Changing the rate or the lifetime changes the load that
        // a benchmark measures.
        emitter.emission_rate = 12.0F;
        emitter.lifetime = 1.4F;
        emitter.start_speed = 0.35F;
        emitter.start_size = 0.3F;
        emitter.shape_radius = 0.6F;
        emitter.color = {1.0F, 0.9F, 0.6F, 0.9F};
        emitter.material.shader = "additive";
        emitter.material.SetTexture("_MainTex", "fx/star");
    }
}

// Builds the interface with fixed texts and numbers, so the picture depends on no game state.
// Everything hangs below the safe area panel and moves with it.
inline void BuildInterface(platform::Node& root) {
    platform::Node& canvas_node = root.AddChild("Canvas");
    canvas_node.AddComponent<platform::Canvas>();
    platform::Node& safe = canvas_node.AddChild("SafeAreaPanel");
    safe.AddComponent<platform::RectTransform>().Stretch();
    safe.AddComponent<platform::SafeArea>();
    const glm::vec4 panel{0.07F, 0.1F, 0.24F, 0.78F};
    const glm::vec4 gold{1.0F, 0.84F, 0.3F, 1.0F};
    using A = platform::TextAlignment;

    // Top: gold, the planet's balance and its storage.
    platform::Node& top = Box(safe, "Stats", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 24.0F}, {1030.0F, 250.0F});
    Picture(top, "ui/panel", panel);
    Picture(Box(top, "GoldIcon", {0, 0}, {0, 0}, {30, 24}, {80, 80}), "icon/gold");
    Label(Box(top, "Gold", {0, 0}, {0, 0}, {125, 24}, {300, 80}), "1,250", 54, A::MiddleLeft, gold);
    Picture(Box(top, "Currency", {0, 0}, {0, 0}, {520, 24}, {80, 80}), "icon/currency/0");
    Label(Box(top, "Balance", {0, 0}, {0, 0}, {615, 24}, {390, 80}), "48.2M", 54, A::MiddleLeft);
    Label(Box(top, "Dps", {0, 0}, {0, 0}, {615, 96}, {390, 50}), "+1.35M / s", 36, A::MiddleLeft,
          {0.6F, 0.95F, 0.6F, 1.0F});
    Picture(Box(top, "StorageIcon", {0, 0}, {0, 0}, {30, 160}, {64, 64}), "icon/storage");
    platform::Node& bar = Box(top, "StorageBar", {0, 0}, {0, 0}, {110, 166}, {880, 52});
    Picture(bar, "ui/bar", {0.0F, 0.0F, 0.0F, 0.5F});
    // The fill is as large as the bar and only fill_amount shortens what is seen. It must be
    // changed together with the 62% in the text below.
    Picture(Box(bar, "Fill", {0, 0}, {0, 0}, {0, 0}, {880, 52}), "ui/bar", {0.3F, 0.75F, 1.0F, 1.0F})
        .fill_amount = 0.62F;
    Label(Box(bar, "Text", {0, 0}, {0, 0}, {0, 0}, {880, 52}), "Storage 62%  (6:12)", 32);

    // The planet's title under the stats, with arrows to the neighbours.
    Label(Box(safe, "PlanetTitle", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 290.0F}, {700.0F, 90.0F}), "Aurelia",
          72, A::MiddleCenter, {0.9F, 0.95F, 1.0F, 1.0F});
    for (int side = 0; side < 2; ++side) {
        // The right arrow mirrors the left one: anchor and pivot x go from 0 to 1 and the offset
        // from 40 to -40. With the pivot on the same edge as the anchor, the whole arrow stays
        // inside the panel.
        platform::Node& arrow =
            Box(safe, side == 0 ? "Prev" : "Next", {side == 0 ? 0.0F : 1.0F, 0.0F},
                {side == 0 ? 0.0F : 1.0F, 0.0F}, {side == 0 ? 40.0F : -40.0F, 295.0F}, {90, 90});
        Picture(arrow, "ui/circle", {0.07F, 0.1F, 0.24F, 0.6F});
        arrow.AddComponent<platform::Button>();
        Picture(Box(arrow, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0, 0}, {44, 44}),
                side == 0 ? "ui/arrow_left" : "ui/arrow_right", {0.8F, 0.9F, 1.0F, 1.0F});
    }

    // Right side: map, shop and settings.
    const char* side_icons[] = {"icon/map", "icon/shop", "icon/settings"};
    for (int i = 0; i < 3; ++i) {
        // The buttons start at y 420, 570 and 720; at 130 high they leave gaps of 20.
        platform::Node& b = Box(safe, std::string("Side") + std::to_string(i), {1.0F, 0.0F}, {1.0F, 0.0F},
                                {-30.0F, 420.0F + 150.0F * static_cast<float>(i)}, {130, 130});
        Picture(b, "ui/button", {0.16F, 0.3F, 0.62F, 0.92F});
        b.AddComponent<platform::Button>();
        Picture(Box(b, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0, 0}, {84, 84}), side_icons[i]);
    }

    // Bottom: the ten building buttons in two rows.
    platform::Node& shelf =
        Box(safe, "Buildings", {0.5F, 1.0F}, {0.5F, 1.0F}, {0.0F, -20.0F}, {1050.0F, 520.0F});
    Picture(shelf, "ui/panel", panel);
    const char* titles[] = {"Hut",   "Factory", "Dome",   "Tower",  "City",
                            "Radar", "Tanks",   "Temple", "Beacon", "Reactor"};
    const char* prices[] = {"15", "120", "1.3k", "14k", "160k", "1.8M", "20M", "330M", "5.1B", "75B"};
    const char* yields[] = {"+0.1/s",  "+1/s",    "+8/s",   "+47/s",   "+260/s",
                            "+1.4k/s", "+7.8k/s", "+44k/s", "+260k/s", "+1.6M/s"};
    // The three arrays above are read with the same index and need ten entries each. Button 7
    // falls in row 1, column 2, at x 18 + 408 = 426 and y 18 + 250 = 268. The last column ends at
    // 834 + 198 = 1032, which leaves the same margin of 18 on the right.
    for (int i = 0; i < 10; ++i) {
        const int row = i / 5;
        const int col = i % 5;
        platform::Node& b = Box(
            shelf, std::string("Building") + std::to_string(i), {0, 0}, {0, 0},
            {18.0F + 204.0F * static_cast<float>(col), 18.0F + 250.0F * static_cast<float>(row)}, {198, 238});
        Picture(b, "ui/button", {0.2F, 0.42F, 0.85F, 1.0F});
        // The first seven can be pressed and the last three cannot, so both looks of a button
        // appear in the picture.
        b.AddComponent<platform::Button>().interactable = i < 7;
        Picture(Box(b, "Icon", {0.5F, 0.0F}, {0.5F, 0.0F}, {0, 12}, {100, 100}),
                "icon/building/" + std::to_string(i));
        Label(Box(b, "Title", {0.5F, 0.0F}, {0.5F, 0.0F}, {0, 112}, {190, 40}), titles[i], 30);
        Label(Box(b, "Price", {0.5F, 0.0F}, {0.5F, 0.0F}, {0, 150}, {190, 40}), prices[i], 34,
              A::MiddleCenter, gold);
        Label(Box(b, "Yield", {0.5F, 0.0F}, {0.5F, 0.0F}, {0, 190}, {190, 36}), yields[i], 26,
              A::MiddleCenter, {0.6F, 0.95F, 0.6F, 1.0F});
    }
}

}  // namespace render_scene
