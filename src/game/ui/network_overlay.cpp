// Storage of the network overlay's instance.
#include "game/ui/network_overlay.h"

#include "game/core/safeguards.h"

namespace starhold {

NetworkOverlay* NetworkOverlay::Instance = nullptr;

}  // namespace starhold
