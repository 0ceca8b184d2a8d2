// Opens SDL2_mixer sound, falling back to silence without a device.
#include "engine/audio/sdl_audio.h"

#include <string>

#include "engine/audio/sdl_mixer_audio.h"
#include "engine/audio/silent_audio.h"
#include "platform/services.h"

namespace engine {

std::unique_ptr<platform::Audio> OpenSdlAudio(const std::filesystem::path& assets_dir) {
    std::string error;
    if (auto audio = SdlMixerAudio::Open(assets_dir, &error)) {
        return audio;
    }
    platform::LogWarning("No sound device (" + error + "); the game runs without sound");
    return std::make_unique<SilentAudio>();
}

}  // namespace engine
