// Writes a mono clip as a 16-bit PCM WAV file, so the sounds can be checked by ear or by other tools.
#pragma once

#include <filesystem>
#include <span>

namespace engine {

// False (and a logged error) when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sample_rate_hz);

}  // namespace engine
