// Cost of drawing frames with the OpenGL renderer offscreen at 1080 x 1920 (a full planet view and an empty
// clear) and of generating the noise textures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/engine/render/planet_view_scene.h"
#include "engine/render/generated_textures.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene_manager_impl.h"
#include "support/offscreen_gl.h"
#include "support/process_cpu.h"

namespace {

// The same size is given to the offscreen context, the platform screen and each Draw call, so
// change it here and they stay in step.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Members are destroyed in reverse order, so the renderer goes before the scenes it has been
// drawing.
struct Fixture {
    engine::SceneManagerImpl scenes;
    std::unique_ptr<engine::GlRenderer> renderer;
};

// Returns null after marking the run as skipped, so a caller must test the result before using it.
// The GL context has to exist before GlRenderer::Create.
std::unique_ptr<Fixture> MakeFixture(benchmark::State& state, bool planet_view) {
    std::string error;
    if (!bench_support::MakeOffscreenContext(kWidth, kHeight, error)) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return nullptr;
    }
    // The screen is process-wide state, set before the scene is built; the safe area covers all of
    // it, so nothing is inset.
    platform::Screen().size_px = {kWidth, kHeight};
    platform::Screen().safe_area_px = {{0.0F, 0.0F}, {kWidth, kHeight}};
    auto fixture = std::make_unique<Fixture>();
    // The builder for scene 0 adds nothing, which leaves an empty root for the code below to fill.
    fixture->scenes.RegisterScene(0, [](platform::Node&) {});
    fixture->scenes.LoadSceneNow(0);
    engine::RenderOptions options;
    options.assets_dir = STARHOLD_ASSETS_DIR;
    fixture->renderer = engine::GlRenderer::Create(options, error);
    if (fixture->renderer == nullptr) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    if (planet_view) {
        render_scene::BuildWorld(fixture->scenes.Root(), {});
        render_scene::BuildInterface(fixture->scenes.Root());
    } else {
        // A camera with nothing to show gives the base cost of a frame, to hold against the planet
        // view's time.
        fixture->scenes.Root().AddChild("Camera").AddComponent<platform::Camera>();
    }
    // The first frames make the textures, meshes and text; the timing is of frames after that.
    for (int i = 0; i < 3; ++i) {
        fixture->renderer->Draw(fixture->scenes, nullptr, {kWidth, kHeight}, 1.0 / 60.0);
    }
    // Waits for the warm-up frames, so that their GPU work is not charged to the first timed
    // frame.
    engine::Gl().Finish();
    return fixture;
}

void RunFrames(benchmark::State& state, bool planet_view) {
    std::unique_ptr<Fixture> fixture = MakeFixture(state, planet_view);
    if (fixture == nullptr) {
        return;
    }
    {
        // The inner block ends the counter's life right after the loop, before the stats are read.
        bench_support::ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            fixture->renderer->Draw(fixture->scenes, nullptr, {kWidth, kHeight}, 1.0 / 60.0);
            engine::Gl().Finish();  // the frame is really drawn before the clock stops
        }
    }
    const engine::DrawStats& stats = fixture->renderer->Stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["widgets"] = stats.widgets;
    state.counters["quad_draws"] = stats.batches;
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["particles"] = stats.particles;
}

void BM_PlanetViewFrame(benchmark::State& state) {
    RunFrames(state, true);
}
// Wall time is the measure because waiting for the GPU in Finish need not use any CPU time.
BENCHMARK(BM_PlanetViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyClearFrame(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_EmptyClearFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every generated texture once (what a cold start without a cache pays, spread over first uses).
void BM_GenerateAllTextures(benchmark::State& state) {
    using Counts = engine::GeneratedTextureCounts;
    // The names are built before the timed loop. Each prefix gets the indices from 0 to count - 1,
    // so a count of 3 would add "planet/tex/0" to "planet/tex/2".
    std::vector<std::string> names{"bg/stars"};
    const auto add = [&names](const char* prefix, int count) {
        for (int i = 0; i < count; ++i) {
            names.push_back(prefix + std::to_string(i));
        }
    };
    add("planet/tex/", Counts::kSurfaces);
    add("planet/grey/", Counts::kGrey);
    add("planet/mask/", Counts::kMasks);
    add("planet/trees/", Counts::kTrees);
    for (auto _ : state) {
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(engine::GenerateTexture(name));
        }
    }
    state.counters["textures"] = static_cast<double>(names.size());
}
// One iteration already makes the whole set, so two are fixed instead of letting the library
// choose a number.
BENCHMARK(BM_GenerateAllTextures)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
