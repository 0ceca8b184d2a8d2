// Writes every synthesised clip as a WAV file into a folder and prints its length and levels.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/clip_bank.h"
#include "engine/audio/wav_file.h"

// Synthesises the whole table in memory first, then writes and reports the clips one by one in
// table order, to the folder given as the first argument or else "clips".
int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "clips";
    std::filesystem::create_directories(folder);
    const auto bank = engine::ClipBank::Synthesize();
    std::printf("%-18s %8s %8s %8s\n", "clip", "seconds", "peak dB", "rms dB");
    int failures = 0;
    for (const auto& clip : bank.Clips()) {
        const auto name = std::string(clip.info->name);
        // A failed write is only counted, so the remaining clips are still written and the exit
        // code becomes 1.
        if (!engine::WriteWav(folder / (name + ".wav"), clip.samples, engine::synth::kSampleRate)) {
            ++failures;
        }
        // Levels are relative to full scale: a peak of 0.5 prints as -6.0.
        std::printf("%-18s %8.3f %8.1f %8.1f\n", name.c_str(), engine::synth::SecondsOf(clip.samples.size()),
                    20.0 * std::log10(engine::synth::PeakOf(clip.samples)),
                    20.0 * std::log10(engine::synth::RmsOf(clip.samples)));
    }
    std::printf("%zu clips written to %s\n", bank.Clips().size(), folder.string().c_str());
    return failures == 0 ? 0 : 1;
}
