// A development object: on its first frame it deletes the whole preference store. Not in the game's scenes.
#pragma once

#include "platform/scene.h"

namespace starhold {

class KillProfile : public platform::ComponentOf<KillProfile> {
  public:
    void Start() override;
};

}  // namespace starhold
