// The world map's registry of map objects (placeholder until the galaxy is built: no map objects yet).
#pragma once

#include "platform/scene.h"

namespace starhold {

class PlanetBase;

class Worldmap : public platform::ComponentOf<Worldmap> {
  public:
    static constexpr int kTransportSlots = 8;  // ships, cruisers and rockets that can fly at once
    static constexpr int MaxAsteroids = 5;

    static Worldmap* Instance;
    static void ResetStatics() { Instance = nullptr; }

    void Awake() override;

    // Placeholder: the registry is ready at once (the galaxy scene data comes with the map).
    bool isReady() const { return true; }
    static int TotalShipsNum() { return kTransportSlots; }
    // Placeholder: no map objects are registered yet, so nothing resolves.
    PlanetBase* GetBaseByID(int id) const;
    // Placeholder: nothing to reload until map objects exist.
    void ReloadAllBases() {}
    // Placeholder until the map interface exists: shows the map view (camera and map objects).
    void Show();
    // The map view is shown (rather than a planet view).
    bool IsActive() const { return map_view_ != nullptr && map_view_->ActiveInHierarchy(); }
    // Placeholders for the world events and the once-per-second unit generation of every map object.
    void WorldEvents() {}
    void RareWorldEvents() {}
    void GenerateUnitsOfAll() {}

  private:
    platform::Node* map_view_ = nullptr;
};

}  // namespace starhold
