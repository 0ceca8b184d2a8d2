// One bubble area: shows a store as up to N bubbles, more and bigger as the store fills.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene.h"

#include "game/economy/bubble.h"

namespace starhold {

class PlanetBase;

class BubbleSpawner : public platform::ComponentOf<BubbleSpawner> {
  public:
    BubbleType bubble_type = BubbleType::Resource;
    PlanetBase* planetBase = nullptr;  // the map object whose store the bubbles show
    std::vector<Bubble*> bubbles;      // the bubbles under the area, in child order

    void Init(BubbleType b_type) { Init(nullptr, b_type); }
    // Sets the type, binds `p` when given and prepares the child bubbles; on a main planet every bubble shows
    // the planet's currency icon.
    void Init(PlanetBase* p, BubbleType b_type);
    void SetPlanet(PlanetBase* p) { planetBase = p; }
    // Full and current value of the store by type (0 without a planet).
    int64_t GetMaxValue() const;
    int64_t GetCurValue() const;
    // Bubble scale for a fill share (0..1).
    float GetSize(float fill_percent) const;
    int GetNumActive() const;
    // Shows or hides the whole area (the planet view on and off).
    void SetActive(bool state);

    // Spawns, switches off and fills the bubbles from the store, while bound to the current planet.
    void Update() override;

  private:
    void SwitchOffAll();
    // The planet whose balance the bubbles pay into (the main planet of the object for protein).
    PlanetBase* MainOfPlanet() const;
};

}  // namespace starhold
