// Test fixture: a fresh scene manager and a capturing log installed as the current services.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/memory_log.h"
#include "engine/scene/scene_manager_impl.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace scene_test {

// Makes one scene manager and one in-memory log the current platform services while a test runs,
// and restores the earlier ones afterwards. Tests build nodes under Root(), drive them with
// Frame() and check the calls a Recorder has journalled, or the text held in log_.
class SceneTest : public ::testing::Test {
  protected:
    SceneTest() {
        saved_ = platform::Current();
        platform::Services services;
        services.log = &log_;
        services.scenes = &scenes_;
        platform::Install(services);
    }
    // Runs before the members are destroyed, so Current() stops pointing at log_ and scenes_ while
    // both still exist.
    ~SceneTest() override { platform::Install(saved_); }

    platform::Node& Root() { return scenes_.Root(); }
    // One frame of the component steps, as the frame loop runs them.
    void Frame(int fixed_steps = 1) {
        for (int i = 0; i < fixed_steps; ++i) {
            scenes_.RunFixedUpdate();
        }
        // Comes after the fixed steps and before RunUpdate, so in its first frame a component gets
        // Start and Update but no FixedUpdate.
        scenes_.RunStart();
        scenes_.RunUpdate();
        scenes_.RunLateUpdate();
        scenes_.FlushDestroyed();
        scenes_.ApplyPendingLoad();
    }

    engine::MemoryLog log_;
    engine::SceneManagerImpl scenes_;

  private:
    platform::Services saved_;
};

// Writes "<tag>:<hook>" into a shared journal for every hook it receives.
class Recorder : public platform::ComponentOf<Recorder> {
  public:
    Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Called after the entry is written, so a callback that throws still leaves "Update" in
        // the journal.
        if (on_update) {
            on_update(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (on_destroy) {
            on_destroy(*this);
        }
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "FocusGained" : "FocusLost"); }
    void OnApplicationQuit() override { Note("Quit"); }

    std::function<void(Recorder&)> on_update;
    std::function<void(Recorder&)> on_destroy;
    int value = 0;

  private:
    void Note(const char* hook) { journal_->push_back(tag_ + ":" + hook); }

    // Not owned. Copying a Recorder copies this pointer and the tag, so a clone writes to the same
    // journal under the same tag.
    std::vector<std::string>* journal_;
    std::string tag_;
};

}  // namespace scene_test
