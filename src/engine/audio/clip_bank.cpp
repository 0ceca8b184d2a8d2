// Synthesis of the whole clip table on a few worker threads.
#include "engine/audio/clip_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {

void ClipBank::SynthesizeEach(unsigned workers, const Sink& sink) {
    const auto table = ClipTable();
    if (workers == 0) {
        workers = std::max(1U, std::thread::hardware_concurrency());
    }
    workers = std::min<unsigned>(workers, static_cast<unsigned>(table.size()));
    // The music takes longest, so it starts first; then the one-shots, which the game asks for soonest;
    // the loops last. With few cores this makes the interface sounds playable early.
    std::vector<const ClipInfo*> order;
    for (const ClipKind kind : {ClipKind::Music, ClipKind::OneShot, ClipKind::Loop}) {
        for (const auto& info : table) {
            if (info.kind == kind) {
                order.push_back(&info);
            }
        }
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t n = next++; n < order.size(); n = next++) {
            sink(*order[n], order[n]->synthesize());
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned i = 1; i < workers; ++i) {
        threads.emplace_back(work);
    }
    work();
}

ClipBank ClipBank::Synthesize(unsigned workers) {
    const auto table = ClipTable();
    ClipBank bank;
    bank.clips_.resize(table.size());
    SynthesizeEach(workers, [&](const ClipInfo& info, synth::Samples samples) {
        // Each worker writes only its own element.
        bank.clips_[static_cast<size_t>(&info - table.data())] = {&info, std::move(samples)};
    });
    return bank;
}

const SynthesizedClip* ClipBank::Find(std::string_view name) const {
    const auto it =
        std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c.info->name == name; });
    return it == clips_.end() ? nullptr : &*it;
}

}  // namespace engine
