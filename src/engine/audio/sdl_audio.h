// Opens the game's sound: SDL2_mixer on the device, or silence when there is no device.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio.h"

namespace engine {

// Always a working object. The clips are synthesised in the background (calls never wait for it); a WAV
// file `assets_dir`/sound/<clip>.wav, when present, replaces the synthesised clip of that name. Without a
// sound device (or with SDL_AUDIODRIVER naming none) it logs one warning and returns a SilentAudio.
std::unique_ptr<platform::Audio> OpenSdlAudio(const std::filesystem::path& assets_dir);

}  // namespace engine
