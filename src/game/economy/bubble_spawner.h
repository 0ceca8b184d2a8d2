// One bubble area: shows a store as up to N bubbles, more and bigger as the store fills.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene.h"

#include "game/economy/bubble.h"
#include "game/economy/bubble_cells.h"

namespace starhold {

class PlanetBase;

class BubbleSpawner : public platform::ComponentOf<BubbleSpawner> {
  public:
    // Where a bubble goes in the area (canvas units from the area's top-left corner): the centre of its
    // drift, how far it drifts, and its cell.
    struct Spot {
        glm::vec2 centre{0.0F};
        float drift = 0.0F;
        int cell = -1;
    };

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

    // A free cell of the area's grid at random and a random point in it, drifting no further than keeps the
    // whole bubble in the cell: bubbles never cover each other and never leave the area.
    Spot PickSpot();
    // The cells of the area as it is laid out now.
    BubbleCells Cells() const;

    // Spawns, switches off and fills the bubbles from the store, while bound to the current planet.
    void Update() override;

  private:
    glm::vec2 AreaSize() const;    // canvas units
    glm::vec2 BubbleSize() const;  // the largest bubble at scale 1, canvas units
    // After the area changed size (the window turned), the living bubbles move to the new cells.
    void FollowAreaSize();

    void SwitchOffAll();
    // The planet whose balance the bubbles pay into (the main planet of the object for protein).
    PlanetBase* MainOfPlanet() const;

    glm::vec2 placed_area_{0.0F};  // the area's size when the living bubbles were placed, canvas units
};

}  // namespace starhold
