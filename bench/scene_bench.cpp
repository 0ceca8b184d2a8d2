// Cost of the scene core's frame steps, template copies, deferred destruction and interface hit tests.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_manager_impl.h"
#include "platform/widgets.h"

namespace {

// Each benchmark builds its scene before the timed loop and then repeats one kind of work on it: a
// round of frame steps, copying and removing a template, or finding what lies under a fixed point.
// BuildFlock supplies the trees for the first two, with Spinner's single addition as the work of
// each leaf. Items are counted as iterations times the benchmark's argument, so rates can be
// compared between sizes.
class Spinner : public platform::ComponentOf<Spinner> {
  public:
    void Update() override { angle_deg += 1.0F; }
    float angle_deg = 0.0F;
};

// `count` nodes in groups of 10 under 1 + count/10 parents, each with one updating component.
void BuildFlock(platform::Node& root, int count) {
    // Integer division drops a remainder: 50 gives 5 groups and 50 ships, and 55 would give the
    // same.
    for (int group = 0; group < count / 10; ++group) {
        platform::Node& parent = root.AddChild("Group");
        for (int i = 0; i < 10; ++i) {
            parent.AddChild("Ship").AddComponent<Spinner>();
        }
    }
}

void BM_FrameSteps(benchmark::State& state) {
    engine::SceneManagerImpl scenes;
    BuildFlock(scenes.Root(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scenes.RunFixedUpdate();
        scenes.RunStart();
        scenes.RunUpdate();
        scenes.RunLateUpdate();
        scenes.FlushDestroyed();
        scenes.ApplyPendingLoad();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameSteps)->Arg(1000)->Arg(10000);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::SceneManagerImpl scenes;
    platform::Node& templ = scenes.Root().AddChild("Template");
    templ.SetActive(false);
    BuildFlock(templ, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::Node& copy = platform::Instantiate(templ, nullptr);
        copy.SetActive(true);
        copy.Destroy();
        // Destroy is deferred, so flushing in the same iteration puts the removal into the
        // measured time and keeps copies from piling up.
        scenes.FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(50)->Arg(500);

void BM_HitTest(benchmark::State& state) {
    engine::SceneManagerImpl scenes;
    platform::Node& canvas = scenes.Root().AddChild("Canvas");
    canvas.AddComponent<platform::Canvas>();
    // Panels of buttons with labels, three levels deep, like a shop window.
    for (int p = 0; p < state.range(0) / 20; ++p) {
        platform::Node& panel = canvas.AddChild("Panel");
        panel.AddComponent<platform::RectTransform>().Stretch();
        // Ten buttons and ten labels per panel explain the divisor 20: an argument of 200 gives 10
        // panels with 200 nodes beneath them.
        for (int b = 0; b < 10; ++b) {
            platform::Node& button = panel.AddChild("Button");
            auto& rect = button.AddComponent<platform::RectTransform>();
            // Within a panel x runs from 0 to 180, and y grows by 3 per panel, so the last of 100
            // panels sits at 297.
            rect.anchored_position = {static_cast<float>(b * 20), static_cast<float>(p * 3)};
            button.AddComponent<platform::Image>();
            button.AddComponent<platform::Button>();
            button.AddChild("Label").AddComponent<platform::Text>();
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::TopmostAt(scenes, {540.0F, 960.0F}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HitTest)->Arg(200)->Arg(2000);

}  // namespace
