// The network overlay panel shown while the online services work; hidden until they show it.
#pragma once

#include "platform/scene.h"

namespace starhold {

class NetworkOverlay : public platform::ComponentOf<NetworkOverlay> {
  public:
    static NetworkOverlay* Instance;
    static void ResetStatics() { Instance = nullptr; }

    void Awake() override { Instance = this; }
    // The panel exists and is visible.
    static bool IsEnabled() { return Instance != nullptr && Instance->GetNode().ActiveInHierarchy(); }
};

}  // namespace starhold
