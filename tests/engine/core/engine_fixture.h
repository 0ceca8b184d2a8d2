// Shared test fixture: a headless engine with two empty scenes and a component that records its hooks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/scene.h"
#include "platform/tasks.h"

namespace engine_test {

// Appends the hooks it sees to a shared list; `on_update` runs inside Update (to start tasks mid-frame).
class Recorder : public platform::ComponentOf<Recorder> {
  public:
    std::vector<std::string>* events = nullptr;
    std::function<void()> on_update;

    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        Add("Update");
        if (on_update) {
            on_update();
        }
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDestroy() override { Add("OnDestroy " + GetNode().Name()); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Add(focused ? "FocusGained" : "FocusLost"); }
    void OnApplicationQuit() override { Add("Quit"); }

  private:
    void Add(const std::string& event) {
        if (events != nullptr) {
            events->push_back(event);
        }
    }
};

// Sets a flag when destroyed: shows that a task's frame (and its locals) is gone.
struct DestroyedFlag {
    bool* flag;
    explicit DestroyedFlag(bool* f) : flag(f) {}
    DestroyedFlag(const DestroyedFlag&) = delete;
    DestroyedFlag& operator=(const DestroyedFlag&) = delete;
    ~DestroyedFlag() { *flag = true; }
};

class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit EngineTest(double frame_seconds = kFrame) {
        engine::EngineOptions options;
        options.frame_seconds = frame_seconds;
        engine_ = std::make_unique<engine::Engine>(options);
        for (int index = 0; index < 2; ++index) {
            Scenes().RegisterScene(index, [](platform::Node&) {});
        }
        Scenes().LoadSceneNow(0);
    }

    engine::Engine& Engine() { return *engine_; }
    engine::SceneManagerImpl& Scenes() { return engine_->Scenes(); }
    engine::FrameTaskScheduler& Tasks() { return engine_->Tasks(); }
    int64_t Frame() const { return engine_->Clock().FrameCount(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(engine_->Step());
        }
    }
    platform::Node& AddNode(const std::string& name) { return Scenes().Root().AddChild(name); }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace engine_test
