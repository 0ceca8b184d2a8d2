// A flying object on the map (ship, cruiser, rocket, asteroid) occupying one slot of the world map.
// Launch, flight and arrival come with the transports; until then a slot restores nothing.
#pragma once

#include <memory>

#include "game/map/space_object.h"

namespace starhold {

class Transport : public SpaceObject {
  public:
    int slot = -1;  // index in the world map's slot array and in the profile's array

    std::unique_ptr<platform::Component> Clone() const override { return std::make_unique<Transport>(*this); }

    // The transport has been launched or restored and is flying.
    bool IsReady() const { return ready_; }
    void SetReady(bool ready) { ready_ = ready; }

    int owner() const override { return owner_; }
    void SetOwner(int value) override { owner_ = value; }
    int units() const override { return units_; }
    void SetUnits(int value) override { units_ = value < 0 ? 0 : value; }
    int unit_level() const override { return unit_level_; }
    void SetUnitLevel(int value) override { unit_level_ = value; }
    int unit_id() const override { return unit_id_; }
    void SetUnitId(int value) override { unit_id_ = value; }
    GameSaveData::PlanetData* SaveData() const override { return nullptr; }

  private:
    bool ready_ = false;
    int owner_ = 0;
    int units_ = 0;
    int unit_level_ = 0;
    int unit_id_ = 0;
};

}  // namespace starhold
