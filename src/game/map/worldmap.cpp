// The world map's registry: finding and numbering the bases, showing the map, restoring slots and rockets.
#include "game/map/worldmap.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/military/transport.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/ui/map_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

// Builds and refreshes the galaxy map's registry, held in static lists that other classes share.
// Start finds the roots under the map view, loads the line materials, numbers planets and nebulas
// by their order, measures the galaxy box and hides the map; only then does isReady turn true.
// Enable(true) reloads the bases, empties the asteroid and transport slots and places the rockets
// before the view appears. LateUpdate then keeps labels and rockets current once the game has
// started. The statics hold raw pointers to scene objects and outlive the component, so
// ResetStatics has to empty them.
Worldmap* Worldmap::Instance = nullptr;
std::vector<PlanetBase*> Worldmap::objects;
std::vector<PlanetBase*> Worldmap::nebulas;
std::vector<PlanetBase*> Worldmap::allObjectsUnsorted;
std::array<Transport*, 8> Worldmap::transports{};
std::array<Transport*, Worldmap::MaxAsteroids> Worldmap::asteroids{};
std::array<platform::Node*, Worldmap::kRockets> Worldmap::rockets{};
PlanetBase* Worldmap::selectedPlanet = nullptr;
int Worldmap::player_ships = 0;
int Worldmap::player_cruisers = 0;
int Worldmap::enemy_ships = 0;
int Worldmap::enemy_ships_max = 0;
float Worldmap::recentClickTime = 0.0F;
float Worldmap::user_zoom = 0.0F;
int Worldmap::total_asteroids = 0;
int Worldmap::cur_danger_asteroids = 0;
MapLineMaterials Worldmap::materials;

// Raising one of the limits without resizing the array stops the build: 2 ships, 1 cruiser and 5
// wars make 8 slots.
static_assert(std::tuple_size_v<decltype(Worldmap::transports)> ==
                  Worldmap::player_ships_max + Worldmap::player_cruisers_max + Worldmap::max_wars,
              "one transport slot per ship that can fly at once");

// Both corners are read before anything is written, because Min and Max derive from center and
// size. From the default box, the point (4, 0, -2) gives center (2, 0, -1) and size (4, 0, 2), so
// the starting origin stays inside.
void GalaxyBox::EncapsulateXZ(glm::vec3 point) {
    glm::vec3 low = Min();
    glm::vec3 high = Max();
    low.x = std::min(low.x, point.x);
    low.z = std::min(low.z, point.z);
    high.x = std::max(high.x, point.x);
    high.z = std::max(high.z, point.z);
    center = (low + high) * 0.5F;
    size = high - low;
}

// Only forgets the pointers: no node is destroyed here, unlike in ReloadAsteroids and
// ReloadTransports.
void Worldmap::ResetStatics() {
    Instance = nullptr;
    objects.clear();
    nebulas.clear();
    allObjectsUnsorted.clear();
    transports = {};
    asteroids = {};
    rockets = {};
    selectedPlanet = nullptr;
    player_ships = player_cruisers = enemy_ships = enemy_ships_max = 0;
    recentClickTime = 0.0F;
    user_zoom = 0.0F;
    total_asteroids = cur_danger_asteroids = 0;
    Panel() = MapPanel{};
    materials = {};
}

// Ids below 1000 index objects and the rest index nebulas, so 1002 gives nebulas[2]. This relies
// on GetPlanetBases and GetNebulasBases numbering by position, so neither list may be reordered or
// have entries removed. A negative id or one past the end gives null.
PlanetBase* Worldmap::GetBaseByID(int id) {
    const std::vector<PlanetBase*>& list = id < nebulas_id_offset ? objects : nebulas;
    const int index = id < nebulas_id_offset ? id : id - nebulas_id_offset;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

void Worldmap::Awake() {
    Instance = this;
    map_view_ = GetNode().Find("MapView");
}

void Worldmap::Start() {
    PrepareUI();
    // An error already set, or a missing map view, ends the setup before ready_ is set. Storing a
    // text in the second case makes HasFailed true, so a waiting caller can tell failure from not
    // being ready yet.
    if (!galaxy_error.empty() || map_view_ == nullptr) {
        platform::LogError("Galaxy: " + (galaxy_error.empty() ? std::string("no map view") : galaxy_error));
        if (galaxy_error.empty()) {
            galaxy_error = "no map view";
        }
        return;
    }
    bg_lower = map_view_->Find("bg");
    bg_stars = map_view_->Find("bg_stars");
    cam = map_view_->Find("Camera");
    if (cam != nullptr) {
        cam->SetActive(false);
        glm::vec3 position = cam->GetTransform().local_position;
        position.y = kCameraHeight;
        cam->GetTransform().local_position = position;
    }
    planets_root = map_view_->Find("planets");
    nebulas_root = map_view_->Find("nebulas");
    transports_root = map_view_->Find("transports");
    asteroids_root = map_view_->Find("asteroids");
    rockets_root = map_view_->Find("rockets");
    LoadMaterials();
    unit_names = {"Soldier", "Marine", "Heavyguy", "Tank", "Destroyer"};
    if (transports_root != nullptr && transports_root->ChildCount() > 0) {
        transportSource = &transports_root->Child(0);
        transportSource->SetActive(false);
    }
    radiusQuad = map_view_->Find("RadiusQuad");
    if (radiusQuad != nullptr) {
        radiusQuad->SetActive(false);
    }
    // Both lists have to be stored before CalculateGalaxyBounds, which reads them.
    objects = GetPlanetBases();
    nebulas = GetNebulasBases();
    CalculateGalaxyBounds();
    // Passing false skips the reloads, so allObjectsUnsorted is not filled here; ReloadAllBases
    // has to run before the label and rank passes have bases to visit.
    Enable(false);
    ready_ = true;
}

void Worldmap::LoadMaterials() {
    const platform::Resources* resources = platform::Current().resources;
    // The slot gets a copy, so changing it later leaves the loaded resource alone. A missing
    // material is replaced by a plain one that carries the path as its name, and the map still
    // starts.
    auto load = [resources](platform::Material& slot, const char* name) {
        const std::string path = std::string("Worldmap/Mat/") + name;
        const platform::Material* found = resources->FindMaterial(path);
        if (found != nullptr) {
            slot = *found;
        } else {
            platform::LogWarning("Worldmap: no material " + path);
            slot = platform::Material{};
            slot.name = path;
            slot.shader = "line";
        }
    };
    load(materials.lineRouteMy_mt, "lineRouteMy_mt");
    load(materials.lineRouteEnemy_mt, "lineRouteEnemy_mt");
    load(materials.lineRouteLocked_mt, "lineRouteLocked_mt");
    load(materials.lineConnectionMy_mt, "lineConnectionMy_mt");
    load(materials.lineRouteActive_mt, "lineRouteActive_mt");
    load(materials.lineRouteSummoning_mt, "lineRouteSummoning_mt");
    load(materials.lineRouteActiveLocked_mt, "lineRouteActiveLocked_mt");
    load(materials.lineRouteActiveEnemy_mt, "lineRouteActiveEnemy_mt");
    load(materials.lineRouteAsteroid_mt, "lineRouteAsteroid_mt");
    load(materials.lineMain_mt, "lineMain_mt");
    load(materials.lineMainLocked_mt, "lineMainLocked_mt");
    load(materials.lineShipRouteEnemy_mt, "lineShipRouteEnemy_mt");
    load(materials.lineShipRouteMy_mt, "lineShipRouteMy_mt");
}

bool Worldmap::IsActive() const {
    return map_view_ != nullptr && map_view_->ActiveInHierarchy();
}

// Camera and taps of the map come with the map controls.
void Worldmap::Update() {}

void Worldmap::LateUpdate() {
    UpdateLabels();
}

namespace {

// The planet bases of a root's children in child order; a child without one is logged and left out.
std::vector<PlanetBase*> BasesUnder(const platform::Node* root) {
    std::vector<PlanetBase*> found;
    for (size_t i = 0; root != nullptr && i < root->ChildCount(); ++i) {
        if (PlanetBase* base = root->Child(i).GetComponent<PlanetBase>()) {
            found.push_back(base);
        } else {
            platform::LogError("Worldmap: no planet base on " + root->Child(i).Path());
        }
    }
    return found;
}

}  // namespace

std::vector<PlanetBase*> Worldmap::GetPlanetBases() {
    std::vector<PlanetBase*> found = BasesUnder(planets_root);
    for (size_t i = 0; i < found.size(); ++i) {
        PlanetBase* base = found[i];
        // The first kMainPlanetsCount entries are the main planets; later ones are expected to
        // name one. A colony without it is logged but stays in the list, because leaving it out
        // would shift the ids after it.
        if (i >= static_cast<size_t>(Base::kMainPlanetsCount) && base->mainPlanet == nullptr) {
            platform::LogInfo("No main planet set for colony: " + base->GetNode().Name());
        }
        base->type = ObjectType::Planet;
        // The id is the place in the found list, not the child number: if child 2 has no base,
        // child 3 gets id 2. SaveData uses the id as the record index, so reordering the scene's
        // children ties bases to other records.
        base->id = static_cast<int>(i);
        // Type and id come first because SaveData chooses the record by them, so the army
        // accessors work only from here on.
        base->Init();
    }
    return found;
}

std::vector<PlanetBase*> Worldmap::GetNebulasBases() {
    std::vector<PlanetBase*> found = BasesUnder(nebulas_root);
    for (size_t i = 0; i < found.size(); ++i) {
        PlanetBase* base = found[i];
        base->type = ObjectType::Nebula;
        // The first nebula gets 1000 and the next 1001, so one number tells both kinds apart while
        // there are at most 1000 planets.
        base->id = nebulas_id_offset + static_cast<int>(i);
        if (base->mainPlanet == nullptr) {
            platform::LogError("nebula has no mainPlanet: " + base->GetNode().Path());
        }
        base->Init();
    }
    return found;
}

// Map labels come with the map interface; the bounds are all that is computed here.
void Worldmap::CalculateGalaxyBounds() {
    // Starting from a fresh box keeps a second call from adding to the first. The x size found
    // here is also how far UpdateRocket lets a rocket fly.
    galaxyBox = GalaxyBox{};
    for (const std::vector<PlanetBase*>* list : {&objects, &nebulas}) {
        for (const PlanetBase* base : *list) {
            galaxyBox.EncapsulateXZ(base->Position());
        }
    }
}

void Worldmap::Enable(bool state) {
    // The reloads run before the nodes are switched on, so the map appears already filled. Hiding
    // leaves the registry as it was, while calling this with true on a map already shown reloads
    // everything again.
    if (state) {
        ReloadAllBases();
        ReloadAsteroids();
        ReloadTransports();
        ReloadRockets();
    }
    if (map_view_ != nullptr) {
        map_view_->SetActive(state);
    }
    if (Panel().WorldmapUI != nullptr) {
        Panel().WorldmapUI->SetActive(state);
    }
    if (cam != nullptr) {
        cam->SetActive(state);
    }
}

void Worldmap::ScrollToCurrent() {
    const PlanetBase* current = Base::CurrentPlanet();
    if (current == nullptr || cam == nullptr) {
        return;
    }
    // The match is by id and only among objects; without one, the camera and scrollTarget stay as
    // they were.
    for (PlanetBase* base : objects) {
        if (base != nullptr && base->id == current->id) {
            scrollTarget = base;
            // Local positions are used on both sides, which line up as long as the planets root
            // has no offset, turn or scale against the camera's parent.
            const glm::vec3 target = base->GetNode().GetTransform().local_position;
            glm::vec3& position = cam->GetTransform().local_position;
            position.x = target.x;
            position.z = target.z;
            return;
        }
    }
}

void Worldmap::ReloadAllBases() {
    allObjectsUnsorted = objects;
    allObjectsUnsorted.insert(allObjectsUnsorted.end(), nebulas.begin(), nebulas.end());
    for (PlanetBase* base : allObjectsUnsorted) {
        base->LoadNewFormat();
    }
    // A separate pass, so that a colony and its main planet are both loaded before their relation
    // is shown.
    for (PlanetBase* base : objects) {
        if (base->IsColony()) {
            base->ShowRelationToMain();
        }
    }
}

// Restoring a flying asteroid comes with the transports: every slot starts empty.
void Worldmap::ReloadAsteroids() {
    for (Transport*& slot : asteroids) {
        if (slot != nullptr) {
            slot->GetNode().Destroy();
            slot = nullptr;
        }
    }
}

// Restoring a flying ship comes with the transports: every slot starts empty. The counts are fresh after.
void Worldmap::ReloadTransports() {
    for (Transport*& slot : transports) {
        if (slot != nullptr) {
            slot->GetNode().Destroy();
            slot = nullptr;
        }
    }
    // Has to follow the emptying, or it would read destroyed ships. The ship counts come out as 0
    // here, while enemy_ships_max still follows the wars.
    CountShipsNumber();
}

void Worldmap::ReloadRockets() {
    rockets = {};
    // UpdateRocket finds the rocket by planet id, not by k, so the slot is filled before the call.
    // That is enough while the planet at place k has an id no higher than k.
    for (size_t k = 0; k < rockets.size(); ++k) {
        if (rockets_root != nullptr && k < rockets_root->ChildCount()) {
            rockets[k] = &rockets_root->Child(k);
        }
        if (k < Base::mainPlanets.size()) {
            UpdateRocket(Base::mainPlanets[k]);
        }
    }
}

// Places the rocket of a planet's expedition on a straight flight out and back. The position is
// computed from the remaining time on each call and not moved step by step, so skipped frames or a
// reload cause no drift.
void Worldmap::UpdateRocket(Planet* planet) {
    if (planet == nullptr || planet->id < 0 || static_cast<size_t>(planet->id) >= rockets.size() ||
        planet->planetBase == nullptr) {
        return;
    }
    platform::Node* rocket = rockets[static_cast<size_t>(planet->id)];
    if (rocket == nullptr) {
        return;
    }
    if (!planet->HasExpedition()) {
        if (rocket->ActiveSelf()) {
            rocket->SetActive(false);
        }
        return;
    }
    const double left = planet->ExpeditionTimeRemaining().TotalSeconds();
    // An expedition that has run out but still exists leaves the rocket as it is; it is hidden
    // once HasExpedition turns false.
    if (left <= 0.0) {
        return;
    }
    const GameSaveData::MotherData* mother = planet->Mother();
    const float direction = mother != nullptr ? static_cast<float>(mother->expedition.dir) : 0.0F;
    // The direction is in degrees around the vertical axis: 0 flies along +x, 90 along +z and 180
    // along -x.
    const glm::quat turn = glm::angleAxis(glm::radians(180.0F - direction), glm::vec3(0.0F, 1.0F, 0.0F));
    const glm::vec3 d = turn * glm::vec3(-1.0F, 0.0F, 0.0F);
    const glm::vec3 origin = planet->planetBase->Position();
    const float reach = galaxyBox.size.x;
    // The duration is taken as minutes, so 10 gives a half of 300 s. Widening before the
    // multiplication keeps a long duration from overflowing an int.
    const int64_t half = static_cast<int64_t>(planet->ExpeditionDuration()) * 60 / 2;
    const auto h = static_cast<double>(half);
    const auto t = static_cast<float>(left);
    glm::vec3 position = origin;
    glm::vec3 facing = d;
    // With a half of 300 s, 450 s left puts the rocket at 1 - 150/300 = 0.5 of the reach, flying
    // out. At 300 s left the second branch gives the full reach, so the halves meet without a
    // jump, and at 150 s it is at 0.5 again, facing home. A zero duration keeps it at the planet.
    if (half > 0 && left > h) {
        position = origin + d * reach * (1.0F - static_cast<float>((left - h) / h));
    } else if (half > 0) {
        position = origin + d * (t * reach / static_cast<float>(h));
        facing = -d;
    }
    // The model is scaled only on the change from hidden to shown, so a rocket already active
    // keeps its scale.
    if (!rocket->ActiveSelf()) {
        rocket->SetActive(true);
        if (platform::Node* model = rocket->Find("model")) {
            model->GetTransform().local_scale = glm::vec3(0.4F);
        }
    }
    rocket->GetTransform().SetWorldPosition(position);
    // The facing is never a zero vector, even when the rocket sits on the planet, so normalize is
    // well defined. This rotation is local while the position is in world space, so a turned
    // parent would turn the rocket off its path.
    rocket->GetTransform().local_rotation =
        glm::quatLookAt(glm::normalize(facing), glm::vec3(0.0F, 1.0F, 0.0F));
}

void Worldmap::UpdateLabels() {
    if (Base::script == nullptr || !Base::script->game_started) {
        return;
    }
    for (PlanetBase* base : allObjectsUnsorted) {
        base->UpdateLabel();
    }
    // Runs on every LateUpdate of a started game, which is what moves the rockets between reloads.
    for (Planet* planet : Base::mainPlanets) {
        UpdateRocket(planet);
    }
}

}  // namespace starhold
