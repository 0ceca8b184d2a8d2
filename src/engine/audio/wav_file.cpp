// 16-bit PCM WAV writer for the clip dump.
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services.h"

namespace engine {

namespace {

// Builds the whole file in memory, a 44-byte header and then the samples, through helpers that
// append low byte first on any host, and writes it in one go.
void PutU32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
    }
}

void PutU16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFFU));
    out.push_back(static_cast<char>(v >> 8));
}

// The array of 5 holds four letters and the terminator, which is left out.
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sample_rate_hz) {
    const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + data_bytes);
    PutTag(out, "RIFF");
    // Leaves out the 8 bytes of the RIFF tag and this field: 44 - 8 = 36.
    PutU32(out, 36 + data_bytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(sample_rate_hz));
    PutU32(out, static_cast<uint32_t>(sample_rate_hz) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, data_bytes);
    for (const float s : samples) {
        // Clamping first makes 1.5 store 32767 instead of wrapping to a negative value.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0F, 1.0F) * 32767.0F));
        PutU16(out, static_cast<uint16_t>(v));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open ends here too, as writing to an unopened stream keeps it failed.
    if (!file) {
        platform::LogError("Could not write the sound file " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
