// Cost of drawing the real game's planet view offscreen at 1080 x 1920: planet 0 with 100 buildings and a
// full storage (every bubble up), the whole interface over it; the shop's items page over that view, and the
// frame that opens the shop (tap to drawn). render_bench has an empty clear of the same size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/gl_api.h"
#include "engine/render/gl_renderer.h"
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/ui/bottom_bar_panel.h"
#include "game/ui/shop_panel.h"
#include "support/game_harness.h"
#include "support/offscreen_gl.h"
#include "support/process_cpu.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct PlanetView {
    testing_support::GameHarness game;
    std::unique_ptr<engine::GlRenderer> renderer;
};

// A started game showing planet 0 with 20 buildings of each of the first five kinds and a full storage.
std::unique_ptr<PlanetView> MakePlanetView(benchmark::State& state) {
    std::string error;
    if (!bench_support::MakeOffscreenContext(kWidth, kHeight, error)) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return nullptr;
    }
    auto view = std::make_unique<PlanetView>();
    view->game.http.SetFallback(testing_support::FakeReply::Text(testing_support::kServerTime));
    if (!view->game.BootUntilStarted()) {
        state.SkipWithError("the game did not start");
        return nullptr;
    }
    platform::Screen().size_px = {kWidth, kHeight};
    platform::Screen().safe_area_px = {{0.0F, 0.0F}, {kWidth, kHeight}};
    starhold::GameSaveData::PlanetData& record = (*starhold::Player::current_data->planets)[0];
    record.owner = -1;
    record.buildings = {20, 20, 20, 20, 20, 0, 0, 0, 0, 0};
    starhold::Base::script->ShowFullPlanet(starhold::Worldmap::GetBaseByID(0));
    starhold::Planet* planet = starhold::Base::mainPlanets[0];
    planet->SetStorageResources(planet->StorageMax());
    view->game.RunFrames(180);  // the bubbles spawn and the camera settles

    engine::RenderOptions options;
    options.assets_dir = STARHOLD_ASSETS_DIR;
    view->renderer = engine::GlRenderer::Create(options, error);
    if (view->renderer == nullptr) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    // The first frames make the textures, meshes and text; the timing is of frames after that.
    for (int i = 0; i < 3; ++i) {
        view->renderer->Draw(view->game.engine.Scenes(), &view->game.engine.Interface(), {kWidth, kHeight},
                             kFrameSeconds);
    }
    engine::Gl().Finish();
    return view;
}

void DrawFrame(PlanetView& view) {
    view.renderer->Draw(view.game.engine.Scenes(), &view.game.engine.Interface(), {kWidth, kHeight},
                        kFrameSeconds);
    engine::Gl().Finish();  // the frame is really drawn before the clock stops
}

void ReportStats(benchmark::State& state, const PlanetView& view) {
    const engine::DrawStats& stats = view.renderer->Stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["widgets"] = stats.widgets;
    state.counters["quad_draws"] = stats.batches;
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["quads"] = stats.quads;
    state.counters["quad_mpx"] = stats.quad_pixels / 1e6;
}

void BM_GamePlanetViewFrame(benchmark::State& state) {
    std::unique_ptr<PlanetView> view = MakePlanetView(state);
    if (view == nullptr) {
        return;
    }
    {
        bench_support::ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            DrawFrame(*view);
        }
    }
    const starhold::Planet* planet = starhold::Base::mainPlanets[0];
    state.counters["buildings"] = planet->TotalBuildings();
    ReportStats(state, *view);
}
BENCHMARK(BM_GamePlanetViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shop's items page as its button opens it over that view (the game switches the cameras off).
void BM_GameShopItemsFrame(benchmark::State& state) {
    std::unique_ptr<PlanetView> view = MakePlanetView(state);
    if (view == nullptr) {
        return;
    }
    if (!starhold::Base::script->BottomBar().ShopButton->Click()) {
        state.SkipWithError("the shop button did not click");
        return;
    }
    for (int i = 0; i < 60; ++i) {  // the list settles where the button scrolled it
        view->game.RunFrames(1);
        DrawFrame(*view);
    }
    {
        bench_support::ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            DrawFrame(*view);
        }
    }
    ReportStats(state, *view);
}
BENCHMARK(BM_GameShopItemsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame that opens the shop: the button's click, the game's frame and the drawing, until the GPU is
// done. Between openings the shop is closed and the planet view drawn for `range(0)` frames (after more than
// the text cache's keep time, the shop's texts are gone from it).
void BM_GameShopOpen(benchmark::State& state) {
    std::unique_ptr<PlanetView> view = MakePlanetView(state);
    if (view == nullptr) {
        return;
    }
    starhold::Base& base = *starhold::Base::script;
    const auto frames_between = static_cast<int>(state.range(0));
    {
        bench_support::ProcessCpuCounter cpu(state);
        for (auto _ : state) {
            state.PauseTiming();
            cpu.Pause();
            base.Shop().ShopBackButton->Click();
            for (int i = 0; i < frames_between; ++i) {
                view->game.RunFrames(1);
                DrawFrame(*view);
            }
            cpu.Resume();
            state.ResumeTiming();
            base.BottomBar().ShopButton->Click();
            view->game.RunFrames(1);
            DrawFrame(*view);
        }
    }
    ReportStats(state, *view);
}
BENCHMARK(BM_GameShopOpen)->Arg(2)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One frame of the game's own work on that view (interface, bubbles, planet, ships), without drawing.
void BM_GamePlanetViewStep(benchmark::State& state) {
    std::unique_ptr<PlanetView> view = MakePlanetView(state);
    if (view == nullptr) {
        return;
    }
    for (auto _ : state) {
        view->game.RunFrames(1);
    }
}
BENCHMARK(BM_GamePlanetViewStep)->Unit(benchmark::kMicrosecond);

}  // namespace
