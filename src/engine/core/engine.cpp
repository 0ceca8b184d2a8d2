// The engine host's frame loop and service installation.
#include "engine/core/engine.h"

#include <utility>

namespace engine {

Engine::Engine(const EngineOptions& options)
    : options_(options),
      log_(options.echo_log),
      clock_(options.headless ? FrameClock::MakeVirtual(options.frame_seconds) : FrameClock::MakeSteady()),
      random_(options.seed),
      input_(std::make_unique<InputState>()),
      scenes_(std::make_unique<SceneManagerImpl>()),
      interface_events_(std::make_unique<InterfaceEvents>(*scenes_)),
      tasks_(std::make_unique<FrameTaskScheduler>(*clock_, log_)) {
    services_.log = &log_;
    services_.clock = clock_.get();
    services_.random = &random_;
    services_.scenes = scenes_.get();
    services_.tasks = tasks_.get();
    services_.input = input_.get();
    // Runs after the old scene's objects are gone and before the next one is built: tasks without an owner
    // belong to the scene, and the old objects' tasks die with them.
    unload_hook_id_ = scenes_->AddSceneUnloadHook([this] {
        tasks_->StopUnowned();
        tasks_->ReapOrphans();
    });
    InstallServices();
}

Engine::~Engine() {
    // Tasks first (their frames point into scene objects), then the scenes, while the services still exist.
    tasks_->StopAll();
    scenes_->RemoveSceneUnloadHook(unload_hook_id_);
    interface_events_.reset();
    scenes_.reset();
    tasks_.reset();
    if (platform::Current().clock == clock_.get()) {
        platform::Install({});
    }
    owned_.clear();
}

void Engine::SetPreferences(platform::PreferenceStore* prefs) {
    services_.prefs = prefs;
    InstallServices();
}

void Engine::SetHttp(platform::HttpClient* http) {
    services_.http = http;
    InstallServices();
}

void Engine::SetUrlOpener(platform::UrlOpener* urls) {
    services_.urls = urls;
    InstallServices();
}

void Engine::SetLocalization(platform::Localization* localization) {
    services_.localization = localization;
    InstallServices();
}

void Engine::SetAudio(platform::Audio* audio) {
    services_.audio = audio;
    InstallServices();
}

void Engine::SetResources(platform::Resources* resources) {
    services_.resources = resources;
    InstallServices();
}

void Engine::SetJson(platform::JsonCodec* json) {
    services_.json = json;
    InstallServices();
}

void Engine::SetPurchases(platform::Purchases* purchases) {
    services_.purchases = purchases;
    InstallServices();
}

void Engine::InstallServices() {
    services_ = platform::FillMissing(services_, null_services_.Set());
    platform::Install(services_);
}

void Engine::QueueAppEvent(platform::AppEvent event) {
    pending_events_.push_back(event);
}

void Engine::DeliverAppEvents() {
    while (!pending_events_.empty() && !quit_delivered_) {
        const platform::AppEvent event = pending_events_.front();
        pending_events_.pop_front();
        scenes_->DeliverAppEvent(event);
        quit_delivered_ = event == platform::AppEvent::Quit;
    }
    if (quit_delivered_) {
        pending_events_.clear();
    }
}

bool Engine::Step() {
    DeliverAppEvents();
    if (quit_delivered_) {
        return false;
    }
    if (options_.headless) {
        WaitForPendingRequests();
    }
    clock_->BeginFrame();
    tasks_->BeginFrame();
    input_->Advance();
    interface_events_->Process(*input_);
    services_.http->Poll();
    while (clock_->BeginFixedStep()) {
        scenes_->RunFixedUpdate();
        tasks_->RunAfterFixedStep();
    }
    scenes_->RunStart();
    scenes_->RunUpdate();
    tasks_->RunFrameTasks();
    scenes_->RunLateUpdate();
    if (draw_hook_) {
        draw_hook_();
    }
    tasks_->RunEndOfFrame();
    scenes_->FlushDestroyed();
    tasks_->ReapOrphans();
    scenes_->ApplyPendingLoad();
    ++frames_run_;
    return true;
}

void Engine::WaitForPendingRequests() {
    // Headless time must not outrun real I/O: a live server answers before the request's game-time deadline.
    if (services_.http->HasPending()) {
        services_.http->WaitForPending(options_.pending_wait_limit_seconds);
    }
}

}  // namespace engine
