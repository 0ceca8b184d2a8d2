// The engine host: owns the core services, installs them for the game and runs one frame per Step().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/null_services.h"
#include "engine/core/seeded_random.h"
#include "engine/core/task_scheduler.h"
#include "engine/log/memory_log.h"
#include "engine/scene/input_state.h"
#include "engine/scene/interface_events.h"
#include "engine/scene/scene_manager_impl.h"
#include "platform/http.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace engine {

struct EngineOptions {
    // Headless: a virtual clock (every frame is exactly frame_seconds of game and real time) and frames that
    // wait for pending HTTP requests before the clock moves. Otherwise the device's steady clock.
    bool headless = true;
    double frame_seconds = VirtualTimeSource::kDefaultFrameSeconds;  // headless frame duration
    uint32_t seed = SeededRandom::kDefaultSeed;
    bool echo_log = false;  // copy every log line to stderr
    // Longest a headless frame waits for pending requests, in real seconds; the client's own per-request
    // time-outs normally end the wait much sooner, this only guards against a client that never finishes.
    double pending_wait_limit_seconds = 120.0;
};

// One frame (Step) runs, in this order:
//  1. queued application events reach the components (a delivered quit ends the loop: no frame runs);
//  2. headless: while an HTTP request is pending, wait for it (the clocks stand still meanwhile);
//     then the clock advances (game time scaled, real time monotonic) and the frame is counted;
//  3. input for the frame is fed (touches, back key) and presses reach the interface controls (clicks);
//  4. HTTP transfers are polled;
//  5. 0..n fixed steps: FixedUpdate, then the tasks waiting for AfterFixedStep, per step;
//  6. Start of new components, then Update;
//  7. frame tasks: NextFrame, WaitSeconds, WaitRealSeconds, WaitUntil;
//  8. LateUpdate;
//  9. the draw hook (set by a windowed host; none headless);
// 10. EndOfFrame tasks;
// 11. destroyed objects are removed, and the tasks they owned die;
// 12. a requested scene load happens: the old scene's objects and its unowned tasks die, the new one is
// built.
class Engine {
  public:
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services the host provides. The engine borrows them (the host keeps them alive) unless handed over
    // with Own(). Each setter re-installs the service set. Until a host sets one, and after it sets null,
    // the slot holds the engine's stand-in (NullServices), so the installed set is always complete.
    void SetPreferences(platform::PreferenceStore* prefs);
    void SetHttp(platform::HttpClient* http);
    void SetUrlOpener(platform::UrlOpener* urls);
    void SetLocalization(platform::Localization* localization);
    void SetAudio(platform::Audio* audio);
    void SetJson(platform::JsonCodec* json);
    void SetResources(platform::Resources* resources);
    void SetPurchases(platform::Purchases* purchases);
    // Keeps `object` alive until the engine goes (after the scenes and tasks); returns it for a setter.
    template <class T>
    T* Own(std::unique_ptr<T> object) {
        T* raw = object.get();
        owned_.push_back(std::shared_ptr<void>(std::move(object)));
        return raw;
    }
    // Puts this engine's services in force (the constructor does it; needed again only after another
    // installation, e.g. a second engine in one test).
    void InstallServices();

    // Runs one frame; false (and nothing runs) once a quit was delivered.
    bool Step();
    // Events reach the components at the start of the next frame, or at DeliverAppEvents.
    void QueueAppEvent(platform::AppEvent event);
    // Delivers the queued events now, between frames.
    void DeliverAppEvents();
    bool QuitDelivered() const { return quit_delivered_; }
    // Called once per frame after LateUpdate (drawing); an empty hook draws nothing.
    void SetDrawHook(std::function<void()> hook) { draw_hook_ = std::move(hook); }

    const EngineOptions& Options() const { return options_; }
    MemoryLog& Log() { return log_; }
    FrameClock& Clock() { return *clock_; }
    SeededRandom& Random() { return random_; }
    SceneManagerImpl& Scenes() { return *scenes_; }
    FrameTaskScheduler& Tasks() { return *tasks_; }
    InputState& Input() { return *input_; }
    InterfaceEvents& Interface() { return *interface_events_; }
    // The installed store and HTTP client (the stand-ins when the host set none); never null.
    platform::PreferenceStore* Preferences() const { return services_.prefs; }
    platform::HttpClient* Http() const { return services_.http; }
    // Frames run by Step.
    int64_t FramesRun() const { return frames_run_; }

  private:
    void WaitForPendingRequests();

    EngineOptions options_;
    std::vector<std::shared_ptr<void>> owned_;  // destroyed last
    NullServices null_services_;                // the stand-ins for host slots left empty
    MemoryLog log_;
    std::unique_ptr<FrameClock> clock_;
    SeededRandom random_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<SceneManagerImpl> scenes_;
    std::unique_ptr<InterfaceEvents> interface_events_;
    std::unique_ptr<FrameTaskScheduler> tasks_;
    platform::Services services_;
    std::deque<platform::AppEvent> pending_events_;
    std::function<void()> draw_hook_;
    bool quit_delivered_ = false;
    int64_t frames_run_ = 0;
    int unload_hook_id_ = 0;
};

}  // namespace engine
