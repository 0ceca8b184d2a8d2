// Reading and checking the galaxy data, and making the scene objects of the map from it.
#include "game/map/galaxy_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/render.h"
#include "platform/services.h"

#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/military/transport.h"
#include "game/terraforming/terraforming.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Turns the galaxy's JSON text into scene nodes in two stages. ReadGalaxy and its helpers first
// check the text and copy it into a GalaxyEntries, stopping at the first failure with a message in
// the shared error string. Only then does BuildGalaxy add nodes. BuildRoots has to run first,
// since it makes the parents of the bases, and main planets come before the colonies and nebulas
// that link to them by index. The entries last only for the call; the nodes and the default planet
// colours remain.
constexpr int kMainPlanets = 5;
constexpr int kMaxColonies = 995;  // colony ids stay below the nebulas' 1000
constexpr int kMaxNebulas = 100;
constexpr float kMaxCoordinate = 10000.0F;
// The mask has one bit per layer, so layer 1 gives 2. The map camera draws nothing else, so a
// renderer added to the map needs kMapLayer to be seen.
constexpr uint32_t kMapMask = 1U << kMapLayer;

// The initial values double as the defaults for optional keys, because ReadBase leaves a field
// untouched when its key is absent.
struct BaseEntry {
    std::string title;
    // Index into GalaxyEntries::mains, and also into the system colours.
    int main = 0;
    glm::vec3 position{0.0F};
    float scale = 1.0F;
    int units_minUpgrade = -1;
    int ownerDefault = 0;
    int unitsMax_default = 0;
    int unitLevel_default = 0;
    int unitId_default = 0;
    int mask = 0;
    int tex1 = 0;
    int tex2 = 0;
};

// The order of mains carries meaning: an entry's place is its planet id, its colour index and the
// number that colonies and nebulas refer to.
struct GalaxyEntries {
    std::vector<platform::Color> colors;
    std::vector<BaseEntry> mains, colonies, nebulas;
    int rockets = 0;
};

// Reads one base; `what` names it in errors ("colonies[3]").
bool ReadBase(const platform::JsonValue& value, const std::string& what, bool needs_main, BaseEntry& base,
              std::string& error) {
    if (!value.IsObject()) {
        error = what + " is not an object";
        return false;
    }
    // Reads one whole number within inclusive limits. The range is checked on the 64-bit value
    // before narrowing to int, so a huge number is refused rather than wrapped.
    auto read_int = [&](std::string_view key, int& out, bool required, int64_t low, int64_t high) {
        const platform::JsonValue field = value.Find(key);
        if (!field.Exists()) {
            if (required) {
                error = what + " has no " + std::string(key);
            }
            // A missing optional key counts as success and keeps the default; a missing required
            // one fails.
            return !required;
        }
        if (!field.IsInteger() || field.AsInt64() < low || field.AsInt64() > high) {
            error = what + "." + std::string(key) + " must be a whole number in " + std::to_string(low) +
                    ".." + std::to_string(high);
            return false;
        }
        out = static_cast<int>(field.AsInt64());
        return true;
    };
    const platform::JsonValue position = value.Find("position");
    // The size test comes before At(0) and At(1), so the elements are read only when both exist.
    if (!position.IsArray() || position.Size() != 2 || !position.At(0).IsNumber() ||
        !position.At(1).IsNumber()) {
        error = what + ".position must be [x, z]";
        return false;
    }
    const auto x = static_cast<float>(position.At(0).AsDouble());
    const auto z = static_cast<float>(position.At(1).AsDouble());
    // The finite test is needed beside the limit, because comparing NaN with kMaxCoordinate is
    // false and would let it through.
    if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > kMaxCoordinate ||
        std::abs(z) > kMaxCoordinate) {
        error = what + ".position is out of the map";
        return false;
    }
    // The map lies in the plane y = 0, so [3, -7] becomes (3, 0, -7).
    base.position = {x, 0.0F, z};
    if (const platform::JsonValue scale = value.Find("scale"); scale.Exists()) {
        base.scale = static_cast<float>(scale.AsDouble());
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values. Exactly 100 is still accepted.
        if (!scale.IsNumber() || !(base.scale > 0.0F) || base.scale > 100.0F) {
            error = what + ".scale must be a positive number";
            return false;
        }
    }
    if (const platform::JsonValue title = value.Find("title"); title.Exists()) {
        if (!title.IsString()) {
            error = what + ".title must be a text";
            return false;
        }
        base.title = std::string(title.AsString());
    }
    constexpr int64_t kBig = 1'000'000'000;
    // The chain stops at the first failure, so error describes that field. The 0..4 limit on main
    // is what lets BuildGalaxy index the main planets without another check.
    return read_int("main", base.main, needs_main, 0, kMainPlanets - 1) &&
           read_int("units_minUpgrade", base.units_minUpgrade, false, -1, 33) &&
           read_int("ownerDefault", base.ownerDefault, true, -1, 29) &&
           read_int("unitsMax_default", base.unitsMax_default, true, 0, kBig) &&
           read_int("unitLevel_default", base.unitLevel_default, false, 0, 34) &&
           read_int("unitId_default", base.unitId_default, false, 0, 1006) &&
           read_int("mask", base.mask, false, 0, 1000) && read_int("tex1", base.tex1, false, 0, 1999) &&
           read_int("tex2", base.tex2, false, 0, 1999);
}

// Equal min_count and max_count demand an exact length, as for the five main planets. On failure,
// out may already hold the entries read before the bad one, so the caller has to drop the whole
// result.
bool ReadList(const platform::JsonValue& root, std::string_view key, bool needs_main, size_t min_count,
              size_t max_count, std::vector<BaseEntry>& out, std::string& error) {
    const platform::JsonValue list = root.Find(key);
    if (!list.IsArray()) {
        error = "the galaxy has no list \"" + std::string(key) + "\"";
        return false;
    }
    if (list.Size() < min_count || list.Size() > max_count) {
        error = "\"" + std::string(key) + "\" must hold " + std::to_string(min_count) + ".." +
                std::to_string(max_count) + " entries, not " + std::to_string(list.Size());
        return false;
    }
    for (size_t i = 0; i < list.Size(); ++i) {
        BaseEntry base;
        // The label passed down combines list and index, giving messages such as
        // "colonies[3].scale must be a positive number".
        if (!ReadBase(list.At(i), std::string(key) + "[" + std::to_string(i) + "]", needs_main, base,
                      error)) {
            return false;
        }
        out.push_back(std::move(base));
    }
    return true;
}

bool ReadGalaxy(std::string_view text, GalaxyEntries& galaxy, std::string& error) {
    const platform::JsonParseResult parsed = platform::Current().json->Parse(text);
    if (parsed.document == nullptr) {
        error = "not JSON: " + parsed.error;
        return false;
    }
    const platform::JsonValue root = parsed.document->Root();
    if (!root.IsObject() || root.Find("format").AsInt64() != 1) {
        error = "not a galaxy of format 1";
        return false;
    }
    // Main planets need no main key, since their own place in the list is the index. The nebula
    // list must be present but may be empty.
    if (!ReadList(root, "main_planets", false, kMainPlanets, kMainPlanets, galaxy.mains, error) ||
        !ReadList(root, "colonies", true, 1, kMaxColonies, galaxy.colonies, error) ||
        !ReadList(root, "nebulas", true, 0, kMaxNebulas, galaxy.nebulas, error)) {
        return false;
    }
    const platform::JsonValue colors = root.Find("system_colors");
    for (size_t i = 0; i < colors.Size(); ++i) {
        const platform::JsonValue c = colors.At(i);
        platform::Color color{1.0F};
        // Channels past the fourth are ignored and missing ones keep their starting value, so
        // [0.2, 0.4] sets only the first two.
        for (size_t k = 0; k < 4 && k < c.Size(); ++k) {
            color[static_cast<int>(k)] = static_cast<float>(c.At(k).AsDouble());
        }
        galaxy.colors.push_back(color);
    }
    const platform::JsonValue rockets = root.Find("rockets");
    galaxy.rockets = rockets.IsInteger() ? static_cast<int>(rockets.AsInt64()) : 0;
    // The data cannot choose the number of rockets: it has to agree with the constant, so
    // BuildRoots makes exactly kRockets nodes.
    if (galaxy.rockets != Worldmap::kRockets) {
        error = "the galaxy must have " + std::to_string(Worldmap::kRockets) + " rockets";
        return false;
    }
    return true;
}

std::string TextureName(int id) {
    // Ids from 1000 up select the grey set: 1005 gives "planet/grey/5", while 12 gives
    // "planet/tex/12".
    return id >= 1000 ? "planet/grey/" + std::to_string(id - 1000) : "planet/tex/" + std::to_string(id);
}

platform::Material LineMaterial() {
    platform::Material material;
    material.name = "Worldmap/Mat/lineMainLocked_mt";
    material.shader = "line";
    return material;
}

platform::LineRenderer& AddLine(platform::Node& node) {
    auto& line = node.AddComponent<platform::LineRenderer>();
    line.layer = kMapLayer;
    line.material = LineMaterial();
    // Lines start switched off, so a newly built map shows none until one is enabled.
    line.SetEnabled(false);
    return line;
}

// The planet's sphere: two surface textures blended by a mask, tinted in its system's colour.
void AddModel(platform::Node& base_node, const BaseEntry& entry, platform::Color tint) {
    platform::Node& model = base_node.AddChild("model");
    // The scale goes on the child only. The base node stays unscaled, so its line and its other
    // children keep their own sizes.
    model.GetTransform().local_scale = glm::vec3(entry.scale);
    auto& renderer = model.AddComponent<platform::MeshRenderer>();
    renderer.mesh = "sphere";
    renderer.layer = kMapLayer;
    renderer.material.shader = "planet";
    renderer.material.SetTexture("_Tex1", TextureName(entry.tex1));
    renderer.material.SetTexture("_Tex2", TextureName(entry.tex2));
    renderer.material.SetTexture("_Mask", "planet/mask/" + std::to_string(entry.mask));
    renderer.material.SetColor("_TintColor", tint);
}

// Makes the part that main planets, colonies and nebulas share. The caller still has to set
// mainPlanet and add the visible model.
PlanetBase& AddBase(platform::Node& root, const BaseEntry& entry, const std::string& name) {
    platform::Node& node = root.AddChild(name);
    node.GetTransform().local_position = entry.position;
    AddLine(node);
    auto& collider = node.AddComponent<platform::SphereCollider>();
    // The node itself is not scaled, so the entry's scale is applied here: scale 3 gives a radius
    // of 1.5.
    collider.radius = 0.5F * entry.scale;
    auto& base = node.AddComponent<PlanetBase>();
    base.title = entry.title;
    base.ownerDefault = entry.ownerDefault;
    base.unitsMax_default = entry.unitsMax_default;
    base.unitLevel_default = entry.unitLevel_default;
    base.unitId_default = entry.unitId_default;
    // The base keeps the numeric ids because the model's material holds only the texture names
    // made from them.
    base.default_mask_id = entry.mask;
    base.default_tex1_id = entry.tex1;
    base.default_tex2_id = entry.tex2;
    return base;
}

void AddQuad(platform::Node& base_node, float scale) {
    platform::Node& quad = base_node.AddChild("Quad");
    auto& sprite = quad.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = "ui/circle";
    sprite.layer = kMapLayer;
    sprite.color = {0.45F, 0.5F, 0.6F, 0.6F};
    // The disc grows with the base: scale 2 gives a width of 1.2.
    sprite.size = glm::vec2(0.6F * scale);
}

platform::Node& AddSprite(platform::Node& parent, const std::string& name, const std::string& sprite_name,
                          glm::vec2 size) {
    platform::Node& node = parent.AddChild(name);
    auto& sprite = node.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = sprite_name;
    sprite.layer = kMapLayer;
    sprite.size = size;
    return node;
}

// Child names matter here: BuildGalaxy finds "planets" and "nebulas" by name and uses the results
// without a null check. The galaxy must hold at least one main planet, which ReadList has ensured.
void BuildRoots(platform::Node& map_view, const GalaxyEntries& galaxy) {
    platform::Node& bg = AddSprite(map_view, "bg", "bg/stars", {600.0F, 600.0F});
    // The backdrop at -20 and the star particles at -10 lie below the map plane, so the camera
    // looking down from above sees them behind the planets.
    bg.GetTransform().local_position = {0.0F, -20.0F, 0.0F};
    bg.GetTransform().SetEulerDegrees({-90.0F, 0.0F, 0.0F});
    platform::Node& stars = map_view.AddChild("bg_stars");
    auto& emitter = stars.AddComponent<platform::ParticleEmitter>();
    emitter.layer = kMapLayer;
    emitter.emission_rate = 4.0F;
    emitter.lifetime = 6.0F;
    // Without speed the stars stay where they appear. A rate of 4 with a lifetime of 6 keeps about
    // 24 alive at once.
    emitter.start_speed = 0.0F;
    emitter.start_size = 0.15F;
    emitter.shape_radius = 120.0F;
    emitter.material.SetTexture("_MainTex", "ui/glow");
    stars.GetTransform().local_position = {0.0F, -10.0F, 0.0F};

    platform::Node& camera_node = map_view.AddChild("Camera");
    auto& camera = camera_node.AddComponent<platform::Camera>();
    camera.orthographic_size = 10.0F;
    camera.background = {0.01F, 0.01F, 0.04F, 1.0F};
    camera.culling_mask = kMapMask;
    camera.depth = 1;
    // Looking straight down on the map plane, north up.
    camera_node.GetTransform().SetEulerDegrees({-90.0F, 0.0F, 0.0F});
    // Starts over the first main planet. The camera is orthographic, so the height of 16 only
    // keeps it above the map; orthographic_size sets how much is seen.
    camera_node.GetTransform().local_position = galaxy.mains.front().position + glm::vec3(0.0F, 16.0F, 0.0F);

    map_view.AddChild("planets");
    map_view.AddChild("nebulas");
    platform::Node& transports = map_view.AddChild("transports");
    platform::Node& templ = transports.AddChild("Transport");
    AddLine(templ);
    templ.AddComponent<Transport>();
    platform::Node& ship_model = templ.AddChild("model");
    auto& ship_mesh = ship_model.AddComponent<platform::MeshRenderer>();
    ship_mesh.mesh = "ship";
    ship_mesh.layer = kMapLayer;
    ship_model.GetTransform().local_scale = glm::vec3(0.5F);
    map_view.AddChild("asteroids");
    platform::Node& rockets = map_view.AddChild("rockets");
    // The rockets are made up front and left inactive, named Rocket0 onwards.
    for (int k = 0; k < galaxy.rockets; ++k) {
        platform::Node& rocket = rockets.AddChild("Rocket" + std::to_string(k));
        platform::Node& model = rocket.AddChild("model");
        auto& mesh = model.AddComponent<platform::MeshRenderer>();
        mesh.mesh = "rocket";
        mesh.layer = kMapLayer;
        rocket.SetActive(false);
    }
    platform::Node& radius = AddSprite(map_view, "RadiusQuad", "ui/ring", {10.0F, 10.0F});
    radius.GetTransform().SetEulerDegrees({-90.0F, 0.0F, 0.0F});
    radius.SetActive(false);
}

// The number of colours is not checked while reading, so a system without one falls back to a
// default tint: with three colours, system 4 gets the default.
platform::Color SystemColor(const GalaxyEntries& galaxy, int system) {
    return system >= 0 && static_cast<size_t>(system) < galaxy.colors.size()
               ? galaxy.colors[static_cast<size_t>(system)]
               : platform::Color{1.0F};
}

}  // namespace

bool BuildGalaxy(std::string_view text, platform::Node& map_view, platform::Node* build_view,
                 std::string& error) {
    GalaxyEntries galaxy;
    if (!ReadGalaxy(text, galaxy, error)) {
        return false;
    }
    // Replaced only after the whole text has passed, so a malformed file leaves the earlier
    // colours in place.
    Terraforming::default_planet_color = galaxy.colors;
    BuildRoots(map_view, galaxy);
    platform::Node& planets_root = *map_view.Find("planets");
    platform::Node& nebulas_root = *map_view.Find("nebulas");

    // Filled in file order, so that the main index of a colony or nebula picks the right base
    // below.
    std::vector<PlanetBase*> mains;
    for (size_t k = 0; k < galaxy.mains.size(); ++k) {
        const BaseEntry& entry = galaxy.mains[k];
        // An untitled third planet is named "Planet02". The title affects only this node; the
        // planet view below is looked up by number in any case.
        PlanetBase& base =
            AddBase(planets_root, entry, entry.title.empty() ? "Planet0" + std::to_string(k) : entry.title);
        // A main planet is its own main, so code can follow mainPlanet from any base built here
        // without a special case.
        base.mainPlanet = &base;
        AddModel(base.GetNode(), entry, SystemColor(galaxy, static_cast<int>(k)));
        AddLine(base.GetNode().AddChild("connection"));
        platform::Node* view =
            build_view != nullptr ? build_view->Find("Planet0" + std::to_string(k)) : nullptr;
        // Links both sides: the planet learns its id and upgrade limit, and the base gets
        // realPlanet, which stays unset when the view is missing.
        if (Planet* planet = view != nullptr ? view->GetComponent<Planet>() : nullptr) {
            planet->id = static_cast<int>(k);
            planet->units_minUpgrade = entry.units_minUpgrade;
            base.realPlanet = planet;
        } else {
            // Building goes on after a missing view, so the map is complete even though the call
            // returns false. With several missing, error names the last one.
            error = "no planet view Planet0" + std::to_string(k) + " for main planet " + std::to_string(k);
        }
        mains.push_back(&base);
    }
    for (const BaseEntry& entry : galaxy.colonies) {
        PlanetBase& base = AddBase(planets_root, entry, entry.title);
        // In range because ReadBase limits main to 0..4 and there are exactly five main planets.
        base.mainPlanet = mains[static_cast<size_t>(entry.main)];
        AddModel(base.GetNode(), entry, SystemColor(galaxy, entry.main));
        AddQuad(base.GetNode(), entry.scale);
    }
    for (size_t n = 0; n < galaxy.nebulas.size(); ++n) {
        const BaseEntry& entry = galaxy.nebulas[n];
        // Nebula nodes are named by index; a title from the data is kept only in the PlanetBase.
        PlanetBase& base = AddBase(nebulas_root, entry, "Nebula" + std::to_string(n));
        base.mainPlanet = mains[static_cast<size_t>(entry.main)];
        // A nebula is a soft glow in its system's colour.
        platform::Color tint = SystemColor(galaxy, entry.main);
        tint.a = 0.55F;
        platform::Node& model = AddSprite(base.GetNode(), "model", "fx/halo", glm::vec2(1.5F * entry.scale));
        model.GetComponent<platform::SpriteRenderer>()->color = tint;
        AddQuad(base.GetNode(), entry.scale);
    }
    // The error text doubles as the result and is not cleared here, so the caller must pass an
    // empty string.
    return error.empty();
}

}  // namespace starhold
