// All clips of the table synthesised into memory, spread over worker threads; the result never depends on
// the number of workers.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/clip_table.h"

namespace engine {

struct SynthesizedClip {
    const ClipInfo* info;
    synth::Samples samples;  // mono, synth::kSampleRate, -1..1
};

class ClipBank {
  public:
    // `workers` 0 uses the machine's cores.
    static ClipBank Synthesize(unsigned workers = 0);
    // Hands each clip to `sink` as soon as it is made, on the worker thread that made it (so `sink` must be
    // safe to call from several threads at once): the music first, then the one-shots, then the loops.
    using Sink = std::function<void(const ClipInfo& info, synth::Samples samples)>;
    static void SynthesizeEach(unsigned workers, const Sink& sink);

    // Null for a clip the table does not name.
    const SynthesizedClip* Find(std::string_view name) const;
    const std::vector<SynthesizedClip>& Clips() const { return clips_; }

  private:
    std::vector<SynthesizedClip> clips_;  // in table order
};

}  // namespace engine
