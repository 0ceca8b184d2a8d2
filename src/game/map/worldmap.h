// The galaxy map's controller: the registry of bases and slots, rank update, routes, counts, world events.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/widgets.h"

#include "game/time/date_time.h"

namespace starhold {

class PlanetBase;
class Planet;
class Transport;
struct MapPanel;

// An axis-aligned box on the map plane.
struct GalaxyBox {
    glm::vec3 center{0.0F};
    glm::vec3 size{0.0F};
    glm::vec3 Min() const { return center - size * 0.5F; }
    glm::vec3 Max() const { return center + size * 0.5F; }
    // Widens the box on x and z (never y) so that it holds `point`.
    void EncapsulateXZ(glm::vec3 point);
};

// The line materials of the map, loaded from "Worldmap/Mat/<name>".
struct MapLineMaterials {
    platform::Material lineRouteMy_mt, lineRouteEnemy_mt, lineRouteLocked_mt, lineConnectionMy_mt,
        lineRouteActive_mt, lineRouteSummoning_mt, lineRouteActiveLocked_mt, lineRouteActiveEnemy_mt,
        lineRouteAsteroid_mt, lineMain_mt, lineMainLocked_mt, lineShipRouteEnemy_mt, lineShipRouteMy_mt;
};

class Worldmap : public platform::ComponentOf<Worldmap> {
  public:
    static constexpr int nebulas_id_offset = 1000;
    static constexpr int MaxAsteroids = 5;
    static constexpr int player_ships_max = 2;
    static constexpr int player_cruisers_max = 1;
    static constexpr int max_wars = 5;
    static constexpr int kRockets = 5;
    static constexpr float kCameraHeight = 16.0F;

    static Worldmap* Instance;
    static std::vector<PlanetBase*> objects;  // main planets and colonies, index = id
    static std::vector<PlanetBase*> nebulas;  // index = id - 1000
    static std::vector<PlanetBase*> allObjectsUnsorted;
    static std::array<Transport*, 8> transports;
    static std::array<Transport*, MaxAsteroids> asteroids;
    static std::array<platform::Node*, kRockets> rockets;
    static PlanetBase* selectedPlanet;
    static int player_ships;
    static int player_cruisers;
    static int enemy_ships;
    static int enemy_ships_max;
    static float recentClickTime;
    static float user_zoom;
    static int total_asteroids;
    static int cur_danger_asteroids;
    static MapLineMaterials materials;
    // The map interface (src/game/ui/map_panel.h), found by PrepareUI; emptied with the statics.
    static MapPanel& Panel();
    static void PrepareUI();
    static void ToPlanetsButtonClick();
    static void ManageButtonCilck();

    static void ResetStatics();
    static int TotalShipsNum() { return player_ships_max + player_cruisers_max + max_wars; }
    static PlanetBase* GetBaseByID(int id);
    static void CountShipsNumber();

    std::vector<std::string> unit_names;
    platform::Node* planets_root = nullptr;
    platform::Node* nebulas_root = nullptr;
    platform::Node* transports_root = nullptr;
    platform::Node* asteroids_root = nullptr;
    platform::Node* rockets_root = nullptr;
    platform::Node* bg_lower = nullptr;
    platform::Node* bg_stars = nullptr;
    platform::Node* cam = nullptr;
    platform::Node* transportSource = nullptr;
    platform::Node* radiusQuad = nullptr;
    GalaxyBox galaxyBox;
    float map_event_up_next = 0.0F;  // game time of the next rare world-events tick, s
    float AI_UpTime = 3.0F;          // game time of the next enemy AI step, s

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The registry exists (the start sequence waits for it before loading the profile).
    bool isReady() const { return ready_; }
    // The galaxy could not be built: the map will never be ready.
    bool HasFailed() const { return !galaxy_error.empty(); }
    // The map view is shown (rather than a planet view).
    bool IsActive() const;

    std::vector<PlanetBase*> GetPlanetBases();
    std::vector<PlanetBase*> GetNebulasBases();
    void CalculateGalaxyBounds();
    void Enable(bool state);
    // The camera jumps to the current planet (height kept) and follows it from there.
    void ScrollToCurrent();
    PlanetBase* scrollTarget = nullptr;
    void ReloadAllBases();
    void ReloadAsteroids();
    void ReloadTransports();
    void ReloadRockets();
    void UpdateRocket(Planet* planet);
    void UpdateLabels();
    void UpdateAllRanks();
    // The nearest base of `objects` other than `from` owned by exactly `targetOwner` (main planets only
    // with `use_mains`); ties go to the lower id; null when none.
    static PlanetBase* GetNearestPlanetFrom(const PlanetBase* from, int targetOwner, bool use_mains = false);
    // Every base's once-per-second unit tick, all up to the one trusted time `now`.
    void GenerateUnitsOfAll(DateTime now);
    void UpdateWorldEvents();
    void RareUpdateWorldEvents();
    // Enemy fleets and asteroids (run every 3 s by the world events).
    void ManageEnemyShips() {}
    void ManageAsteroids() {}

    // Why the galaxy could not be built (set by the scene builder); the map then never becomes ready.
    std::string galaxy_error;

  private:
    void LoadMaterials();

    platform::Node* map_view_ = nullptr;
    bool ready_ = false;
};

}  // namespace starhold
