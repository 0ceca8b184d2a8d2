// Textures made from seeded noise: planet surfaces, grey moon surfaces, blend masks, tree cover, the
// deep-space background and the loading screen's picture.
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/rgba_image.h"

namespace engine {

// Names: "planet/tex/<n>", "planet/grey/<n>", "planet/mask/<n>", "planet/trees/<n>" (n from 0 below the
// counts), "bg/stars" and "art/loading" (a ringed planet on a transparent square). Planet pictures are
// equirectangular (u around the equator, v from the north pole) so they wrap the "sphere" mesh without
// seams.
struct GeneratedTextureCounts {
    static constexpr int kSurfaces = 16;
    static constexpr int kGrey = 10;
    static constexpr int kMasks = 8;
    static constexpr int kTrees = 6;
};

// True for a name of the generated families (whatever the index).
bool IsGeneratedTextureName(std::string_view name);
// The picture for a name, the same for the same name every time; none for an unknown name or an index out
// of range.
std::optional<RgbaImage> GenerateTexture(std::string_view name);

}  // namespace engine
