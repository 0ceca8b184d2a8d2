// The game's version text, held by one persistent scene object that survives scene loads.
#pragma once

#include <string>

#include "platform/scene.h"

namespace platform {
class Text;
}

namespace starhold {

class Version : public platform::ComponentOf<Version> {
  public:
    static Version* Instance;  // the first instance; later ones destroy themselves

    std::string VersionString;  // set in the scene, e.g. "1.4.2"

    void Awake() override;
    void OnDestroy() override;

    // "-" when there is no version object, "---" when its text is empty, otherwise the text.
    static std::string VersionToText();
    // Shows that text in a text line.
    static void VersionToText(platform::Text& line);
};

}  // namespace starhold
