// The store-page address fetch started at the end of the start sequence.
#pragma once

#include "platform/scene.h"

namespace starhold {

struct StorePage {
    // Placeholder until the store page and rating prompt exist: fetches nothing.
    static void StartFetch(platform::Node& /*owner*/) {}
};

}  // namespace starhold
