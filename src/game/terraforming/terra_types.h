// Terraforming layers, the factor applied on a layer and the four element kinds.
#pragma once

#include <string>

namespace starhold {

enum class TerraLayer { Tex1 = 0, Tex2 = 1, Mask = 2, Trees = 3, BldCol = 4 };
inline constexpr int kTerraLayers = 5;

// One option applied on a layer of a base.
struct TerraFactor {
    int id = -1;                   // option index on its layer
    float bonusPopulation = 0.0F;  // added to the population factor when above 0
    bool bonusHappiness = false;   // counts towards the base's happiness
};

// A terraforming element kind and the player's stock of it.
struct TerraElement {
    int id = 0;
    std::string sprite;  // its picture, which shows what its title names
    std::string title;   // localisation key
    int count = 0;       // stock, mirrored in the profile's elements array

    // The stock from the profile (0 when the profile holds none for this kind).
    void Load();
    // One more, written into the profile at once; without a profile nothing changes.
    void AddOne();
};

inline constexpr int kTerraElementKinds = 4;

}  // namespace starhold
