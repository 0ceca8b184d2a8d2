// The synthesised clips by analysis: present, audible, within their length, click-free, seamless where they
// loop, unlike each other, and the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "clip_analysis.h"
#include "engine/audio/clip_bank.h"

namespace {

using engine::ClipKind;
using engine::synth::kSampleRate;

const engine::ClipBank& Bank() {
    static const engine::ClipBank bank = engine::ClipBank::Synthesize();
    return bank;
}

std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (const auto& info : engine::ClipTable()) {
        names.emplace_back(info.name);
    }
    return names;
}

// Every clip the game plays, by the names its code uses.
TEST(ClipTable, NamesEveryClipTheGamePlays) {
    for (const char* name : {"achieve",
                             "ambience_energy",
                             "ambience_knights",
                             "arrow_whoosh",
                             "axe_chop",
                             "bubble1",
                             "bubble2",
                             "coin1",
                             "grab1",
                             "gravel2",
                             "lose1",
                             "powerdown1",
                             "powerup1",
                             "process1",
                             "processor1",
                             "readout1",
                             "rocket2",
                             "scramble4",
                             "scramble6",
                             "scramble8",
                             "voice_transport1",
                             "voice_yessir1",
                             "voice_transport2",
                             "voice_yessir2",
                             "whoosh1",
                             "ambience_hangar",
                             "process2",
                             "coins_many1",
                             "coins_many2",
                             "drop1",
                             "grab2",
                             "sonar1",
                             "music0",
                             "music1"}) {
        EXPECT_NE(engine::FindClip(name), nullptr) << name;
    }
    EXPECT_EQ(engine::FindClip("grab3"), nullptr);
}

// Each case makes only its own clip: under ctest every case is a process of its own.
class EachClip : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        const auto* info = engine::FindClip(GetParam());
        ASSERT_NE(info, nullptr);
        clip_ = {info, info->synthesize()};
    }
    const engine::SynthesizedClip& Clip() const { return clip_; }

  private:
    engine::SynthesizedClip clip_{};
};

TEST_P(EachClip, IsAudibleUnclippedAndWithinItsLength) {
    const auto& clip = Clip();
    const double seconds = static_cast<double>(clip.samples.size()) / kSampleRate;
    EXPECT_GE(seconds, 0.04);
    EXPECT_LE(seconds, clip.info->max_seconds + 1e-9);
    const float peak = engine::synth::PeakOf(clip.samples);
    EXPECT_GT(peak, 0.2F);
    EXPECT_LT(peak, 0.95F);  // headroom: several clips play at once
    EXPECT_GT(engine::synth::RmsOf(clip.samples), 0.01);
    EXPECT_TRUE(
        std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::isfinite(s); }));
}

TEST_P(EachClip, StartsAndEndsWithoutAClick) {
    const auto& clip = Clip();
    const auto& s = clip.samples;
    const float peak = engine::synth::PeakOf(s);
    if (clip.info->kind == ClipKind::OneShot) {
        // From silence and back to it, and faded rather than cut: the last 5 ms are already quiet.
        EXPECT_LT(std::abs(s.front()), 0.01F);
        EXPECT_LT(std::abs(s.back()), 0.01F);
        EXPECT_LT(audio_test::RmsOf(s, 0, kSampleRate / 2000), 0.1 * peak);
        EXPECT_LT(audio_test::RmsOf(s, s.size() - kSampleRate / 200, kSampleRate / 200), 0.1 * peak);
        return;
    }
    // A loop's last sample leads into its first like an ordinary pair of neighbours: the step and the bend
    // across the seam stay below what all but the roughest thousandth of the clip shows.
    auto at = [&](size_t i) { return static_cast<double>(s[i % s.size()]); };
    std::vector<double> steps;
    std::vector<double> bends;
    for (size_t i = 2; i < s.size(); ++i) {
        steps.push_back(std::abs(at(i) - at(i - 1)));
        bends.push_back(std::abs(at(i) - 2 * at(i - 1) + at(i - 2)));
    }
    auto rough = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() * 999 / 1000), v.end());
        return v[v.size() * 999 / 1000];
    };
    const double rough_step = rough(steps);
    const double rough_bend = rough(bends);
    const size_t n = s.size();
    EXPECT_LE(std::abs(at(n) - at(n - 1)), rough_step);
    EXPECT_LE(std::abs(at(n) - 2 * at(n - 1) + at(n - 2)), rough_bend);
    EXPECT_LE(std::abs(at(n + 1) - 2 * at(n) + at(n - 1)), rough_bend);
    if (clip.info->kind == ClipKind::Music) {
        // Music has no beat on its first sample: its loudness carries on across the seam.
        const size_t window = kSampleRate / 2;
        const double head = audio_test::RmsOf(s, 0, window);
        const double tail = audio_test::RmsOf(s, n - window, window);
        EXPECT_GT(head, 0.7 * tail);
        EXPECT_LT(head, 1.4 * tail);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, EachClip, testing::ValuesIn(ClipNames()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// Seen as a band profile (colour), a loudness envelope (shape) and a length, no two clips are near-copies.
TEST(ClipBank, ClipsAreDistinctFromEachOther) {
    struct Features {
        std::string name;
        std::vector<double> bands;
        std::vector<double> envelope;
        double log_length;
    };
    std::vector<Features> all;
    for (const auto& clip : Bank().Clips()) {
        all.push_back({std::string(clip.info->name), audio_test::BandProfile(clip.samples),
                       audio_test::LoudnessEnvelope(clip.samples),
                       std::log2(static_cast<double>(clip.samples.size()))});
    }
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            const double distance = audio_test::Distance(all[a].bands, all[b].bands) +
                                    audio_test::Distance(all[a].envelope, all[b].envelope) +
                                    std::abs(all[a].log_length - all[b].log_length);
            EXPECT_GT(distance, 0.5) << all[a].name << " and " << all[b].name << " sound alike";
        }
    }
}

// The same samples on every run, however many workers make them.
TEST(ClipBank, SynthesisIsDeterministic) {
    const auto single = engine::ClipBank::Synthesize(1);
    ASSERT_EQ(single.Clips().size(), Bank().Clips().size());
    for (size_t i = 0; i < single.Clips().size(); ++i) {
        EXPECT_EQ(single.Clips()[i].samples, Bank().Clips()[i].samples) << single.Clips()[i].info->name;
    }
}

}  // namespace
