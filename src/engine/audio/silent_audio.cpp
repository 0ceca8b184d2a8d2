// The silent sound backend: checks names and remembers requests.
#include "engine/audio/silent_audio.h"

namespace engine {

// Records requests without making sound, so callers can read back what was asked for. A name the
// checker rejects leaves the earlier request standing, and an empty name stops ambience, music or
// a loop unchecked.
void SilentAudio::PlayOneShot(std::string_view clip, float /*volume*/) {
    if (unknown_.Check(clip)) {
        last_one_shot_ = clip;
        ++one_shots_;
    }
}

void SilentAudio::PlayAmbience(std::string_view clip) {
    if (clip.empty() || unknown_.Check(clip)) {
        ambience_ = clip;
    }
}

void SilentAudio::PlayMusic(std::string_view track) {
    if (track.empty() || unknown_.Check(track)) {
        music_ = track;
    }
}

// Entries exist only for sources with a clip, so stopping an absent source does nothing.
void SilentAudio::PlayLoop(std::string_view source, std::string_view clip, float /*volume*/) {
    if (clip.empty()) {
        loops_.erase(std::string(source));
    } else if (unknown_.Check(clip)) {
        loops_[std::string(source)] = clip;
    }
}

std::string SilentAudio::Loop(std::string_view source) const {
    const auto it = loops_.find(source);
    return it == loops_.end() ? std::string() : it->second;
}

}  // namespace engine
