// A complete service set for unit tests that run game code outside the frame loop.
#pragma once

#include "engine/core/engine.h"
#include "platform/services.h"

namespace testing_support {

// Installs `services` with every empty slot filled from a headless engine's set (its clocks at zero, the
// stand-ins for the host's services), as a running game always has them; the set in force before comes back
// when the scope ends.
class ServicesScope {
  public:
    explicit ServicesScope(const platform::Services& services) {
        platform::Install(platform::FillMissing(services, platform::Current()));
    }
    ~ServicesScope() { platform::Install(saved_); }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

    engine::Engine& Engine() { return engine_; }

  private:
    platform::Services saved_ = platform::Current();  // taken before the engine installs its own
    engine::Engine engine_;
};

}  // namespace testing_support
