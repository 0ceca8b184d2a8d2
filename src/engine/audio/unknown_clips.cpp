// Logs every unknown clip name once.
#include "engine/audio/unknown_clips.h"

#include "engine/audio/clip_table.h"
#include "platform/services.h"

namespace engine {

// A known name returns before the set is touched; for an unknown one, emplace reports whether it
// was new, which gates the warning.
bool UnknownClips::Check(std::string_view clip) {
    if (FindClip(clip) != nullptr) {
        return true;
    }
    if (logged_.emplace(clip).second) {
        platform::LogWarning("Unknown sound clip \"" + std::string(clip) + "\" skipped");
    }
    return false;
}

}  // namespace engine
