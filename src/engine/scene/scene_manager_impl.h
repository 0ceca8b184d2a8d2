// The engine's scene manager: owns the scene trees, runs the per-frame component steps, loads scenes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace engine {

// The frame loop calls these steps, in this order, each frame:
//   1. DeliverAppEvent(event)  for each application event queued since the last frame (between frames);
//   2. RunFixedUpdate()        0..n times, once per fixed step;
//   3. RunStart(), RunUpdate() Start of components not yet started, then Update;
//   4. RunLateUpdate();
//   5. (drawing and end-of-frame tasks, outside the scene manager)
//   6. FlushDestroyed()        OnDisable/OnDestroy of the nodes destroyed this frame, then their removal
//                              (their life tokens expire);
//   7. ApplyPendingLoad()      a scene load requested this frame replaces the active scene.
// Each step runs on the components that were live (awake, enabled, on an active node not marked destroyed)
// when the step began, skipping any that stop being live during the step; components added during a step
// wait for the next one (a component added during Update starts in the next frame). FixedUpdate, Update and
// LateUpdate reach started components only. The active scene is visited before the persistent objects, each
// tree depth first in child order.
class SceneManagerImpl final : public platform::SceneManager {
  public:
    SceneManagerImpl();
    // Frees the trees without running OnDestroy (the application is gone).
    ~SceneManagerImpl() override;
    SceneManagerImpl(const SceneManagerImpl&) = delete;
    SceneManagerImpl& operator=(const SceneManagerImpl&) = delete;

    // platform::SceneManager
    void RegisterScene(int index, Builder builder) override;
    void LoadScene(int index) override;
    bool IsLoadPending() const override { return pending_load_ != kNoScene; }
    int ActiveSceneIndex() const override { return active_index_; }
    platform::Node& Root() override { return *scene_root_; }
    platform::Node& PersistentRoot() override { return *persistent_root_; }
    platform::Node* FindByName(std::string_view name) override;
    platform::Node* FindByPath(std::string_view path) override;
    void MakePersistent(platform::Node& node) override;
    int AddSceneUnloadHook(std::function<void()> hook) override;
    void RemoveSceneUnloadHook(int hook_id) override;

    // Frame steps (see the order above).
    void DeliverAppEvent(platform::AppEvent event);
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // True when a scene was replaced.
    bool ApplyPendingLoad();
    // Requests a load and applies it at once (hosts at start-up, tests).
    bool LoadSceneNow(int index);

    // Used by the tree itself.
    void QueueDestroy(platform::Node& node);
    // While suspended (scene build, template copy), Awakes are queued and run in creation order on resume.
    void SuspendAwake() { ++awake_suspended_; }
    void ResumeAwake();
    bool AwakeSuspended() const { return awake_suspended_ > 0; }
    void QueueAwake(platform::Component& component);

  private:
    enum class Step { FixedUpdate, Start, Update, LateUpdate };

    void CollectLive(std::vector<platform::Component*>& out) const;
    void RunStep(Step step);
    // Calls `visit` for each component live when the walk began and still live when its turn comes.
    void ForEachLive(const char* caller, const std::function<void(platform::Component&)>& visit);
    // OnDisable/OnDestroy for the subtree (children first would break lookups: the node's own go first).
    void RunDestroyHooks(platform::Node& node);
    void RemoveNode(platform::Node& node);
    std::unique_ptr<platform::Node> MakeTop(std::string name, int scene_index);

    std::map<int, Builder> builders_;
    std::unique_ptr<platform::Node> scene_root_;
    std::unique_ptr<platform::Node> persistent_root_;
    int active_index_ = kNoScene;
    int pending_load_ = kNoScene;
    std::vector<std::pair<platform::Node*, std::weak_ptr<void>>> pending_destroy_;  // with life tokens
    std::vector<std::pair<int, std::function<void()>>> unload_hooks_;
    int next_hook_id_ = 1;
    int awake_suspended_ = 0;
    std::vector<platform::Component*> awake_queue_;
    std::vector<platform::Component*> step_scratch_;  // reused between steps to spare allocations
    bool in_step_ = false;
};

}  // namespace engine
