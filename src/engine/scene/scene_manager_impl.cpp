// The engine's scene manager: frame steps over the live components, deferred destruction, scene loads.
#include "engine/scene/scene_manager_impl.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/scene/scene_internals.h"
#include "platform/services.h"

namespace engine {

using platform::Component;
using platform::Node;

namespace {

// OnDestroy hooks that keep destroying further objects are cut off after this many rounds per frame.
constexpr int kMaxDestroyRounds = 64;

}  // namespace

// Both tops exist from construction on, so Root, PersistentRoot and the lookups can dereference
// them without a null check. Until the first load the scene top is empty and carries kNoScene.
SceneManagerImpl::SceneManagerImpl()
    : scene_root_(MakeTop("Scene", kNoScene)), persistent_root_(MakeTop("Persistent", kPersistentScene)) {}

SceneManagerImpl::~SceneManagerImpl() = default;

// A top has no parent. MakePersistent and FlushDestroyed rely on that null parent to tell a top
// from an ordinary node and leave it in place.
std::unique_ptr<Node> SceneManagerImpl::MakeTop(std::string name, int scene_index) {
    std::unique_ptr<Node> top = SceneInternals::NewNode(std::move(name), *this, nullptr);
    SceneInternals::SetTopIndex(*top, scene_index);
    return top;
}

// Registering an index again replaces its builder. An empty builder is refused here because
// ApplyPendingLoad calls the stored one without testing it.
void SceneManagerImpl::RegisterScene(int index, Builder builder) {
    if (!builder) {
        platform::LogError("RegisterScene: scene " + std::to_string(index) + " has no builder");
        return;
    }
    builders_[index] = std::move(builder);
}

// Only records the request; the tree stays untouched until ApplyPendingLoad. A later request in
// the same frame overwrites an earlier one, while an unknown index leaves the earlier one
// standing.
void SceneManagerImpl::LoadScene(int index) {
    if (builders_.find(index) == builders_.end()) {
        platform::LogError("LoadScene: no scene with index " + std::to_string(index));
        return;
    }
    pending_load_ = index;
}

// The active scene is searched first, so its node hides a persistent one of the same name.
Node* SceneManagerImpl::FindByName(std::string_view name) {
    if (Node* found = scene_root_->Find(name)) {
        return found;
    }
    return persistent_root_->Find(name);
}

Node* SceneManagerImpl::FindByPath(std::string_view path) {
    // A path that is empty or made of slashes alone, such as "" or "//", names no node.
    if (path.find_first_not_of('/') == std::string_view::npos) {
        return nullptr;
    }
    if (Node* found = scene_root_->FindPath(path)) {
        return found;
    }
    return persistent_root_->FindPath(path);
}

// Tops are refused because they have no parent, as are nodes of another manager. A node deeper in
// the persistent tree is moved up to sit directly under its top; one already there is left alone.
void SceneManagerImpl::MakePersistent(Node& node) {
    if (&SceneInternals::Manager(node) != this || node.Parent() == nullptr) {
        platform::LogError("MakePersistent: " + node.Path() + " is not an object of this scene manager");
        return;
    }
    if (node.Parent() != persistent_root_.get()) {
        node.SetParent(persistent_root_.get(), true);
    }
}

// Ids start at 1 and are not handed out again after a removal, so a stale id cannot remove
// somebody else's hook.
int SceneManagerImpl::AddSceneUnloadHook(std::function<void()> hook) {
    unload_hooks_.emplace_back(next_hook_id_, std::move(hook));
    return next_hook_id_++;
}

void SceneManagerImpl::RemoveSceneUnloadHook(int hook_id) {
    std::erase_if(unload_hooks_, [hook_id](const auto& entry) { return entry.first == hook_id; });
}

void SceneManagerImpl::CollectLive(std::vector<Component*>& out) const {
    out.clear();
    // Iterative depth-first walk in child order; inactive and destroyed subtrees are skipped.
    std::vector<const Node*> stack = {persistent_root_.get(), scene_root_.get()};
    // The stack pops its last entry first, so the scene top, pushed second, is walked before the
    // persistent one.
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (!node->ActiveInHierarchy() || node->IsDestroyed()) {
            continue;
        }
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            Component& component = node->ComponentAt(i);
            if (component.IsLive()) {
                out.push_back(&component);
            }
        }
        // Children are pushed last to first so that child 0 is popped next and its whole subtree
        // finishes before child 1. Counting down to i > 0 keeps the unsigned index from wrapping
        // when there are no children.
        for (size_t i = node->ChildCount(); i > 0; --i) {
            stack.push_back(&node->Child(i - 1));
        }
    }
}

// Takes a snapshot first, then visits it, so components added by a visit are not reached in this
// walk. FlushDestroyed and ApplyPendingLoad refuse to run while in_step_ is set, so neither frees
// nodes under the raw pointers held here.
void SceneManagerImpl::ForEachLive(const char* caller, const std::function<void(Component&)>& visit) {
    if (in_step_) {
        platform::LogError(std::string(caller) + " started from inside another scene step; ignored");
        return;
    }
    in_step_ = true;
    // The scratch vector is moved out and handed back at the end, which keeps its capacity;
    // CollectLive clears the contents.
    std::vector<Component*> live = std::move(step_scratch_);
    CollectLive(live);
    for (Component* component : live) {
        // An earlier component of this step may have disabled, deactivated or destroyed this one.
        if (component->IsLive() && !component->GetNode().IsDestroyed()) {
            visit(*component);
        }
    }
    step_scratch_ = std::move(live);
    in_step_ = false;
}

void SceneManagerImpl::RunStep(Step step) {
    ForEachLive("Scene step", [step](Component& live) {
        Component* component = &live;
        switch (step) {
            case Step::Start:
                if (!component->IsStarted()) {
                    // Marked before the call, so a Start that throws is logged once and not
                    // retried, and the component still gets its updates.
                    SceneInternals::MarkStarted(*component);
                    SceneInternals::Call(*component, "Start", [component] { component->Start(); });
                }
                break;
            case Step::FixedUpdate:
                if (component->IsStarted()) {
                    SceneInternals::Call(*component, "FixedUpdate",
                                         [component] { component->FixedUpdate(); });
                }
                break;
            case Step::Update:
                if (component->IsStarted()) {
                    SceneInternals::Call(*component, "Update", [component] { component->Update(); });
                }
                break;
            case Step::LateUpdate:
                if (component->IsStarted()) {
                    SceneInternals::Call(*component, "LateUpdate", [component] { component->LateUpdate(); });
                }
                break;
        }
    });
}

void SceneManagerImpl::RunFixedUpdate() {
    RunStep(Step::FixedUpdate);
}

void SceneManagerImpl::RunStart() {
    RunStep(Step::Start);
}

void SceneManagerImpl::RunUpdate() {
    RunStep(Step::Update);
}

void SceneManagerImpl::RunLateUpdate() {
    RunStep(Step::LateUpdate);
}

// Unlike the update steps, this does not test IsStarted: a component that is awake but has not had
// its Start receives events too. Pause and Resume share one hook, told apart by its argument, as
// do the two focus events.
void SceneManagerImpl::DeliverAppEvent(platform::AppEvent event) {
    ForEachLive("DeliverAppEvent", [event](Component& live) {
        Component* component = &live;
        switch (event) {
            case platform::AppEvent::Pause:
                SceneInternals::Call(*component, "OnApplicationPause",
                                     [component] { component->OnApplicationPause(true); });
                break;
            case platform::AppEvent::Resume:
                SceneInternals::Call(*component, "OnApplicationPause",
                                     [component] { component->OnApplicationPause(false); });
                break;
            case platform::AppEvent::FocusLost:
                SceneInternals::Call(*component, "OnApplicationFocus",
                                     [component] { component->OnApplicationFocus(false); });
                break;
            case platform::AppEvent::FocusGained:
                SceneInternals::Call(*component, "OnApplicationFocus",
                                     [component] { component->OnApplicationFocus(true); });
                break;
            case platform::AppEvent::Quit:
                SceneInternals::Call(*component, "OnApplicationQuit",
                                     [component] { component->OnApplicationQuit(); });
                break;
        }
    });
}

void SceneManagerImpl::QueueDestroy(Node& node) {
    // The life token lets the flush detect a node that was freed in the meantime before it touches
    // the pointer. The same node may be queued twice; the flush sorts that out.
    pending_destroy_.emplace_back(&node, node.LifeToken());
}

// Runs the node's own hooks, then recurses into its children. Nothing is freed here; removal is
// left to the caller.
void SceneManagerImpl::RunDestroyHooks(Node& node) {
    const std::weak_ptr<void> alive = node.LifeToken();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        SceneInternals::RunDestroyHooks(node.ComponentAt(i));
    }
    // Hooks may reparent or remove children, so the list is copied with life tokens instead of
    // walked in place. A child that has expired or moved out from under the node is skipped; the
    // token is tested first because the pointer may dangle.
    std::vector<std::pair<Node*, std::weak_ptr<void>>> children;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        children.emplace_back(&node.Child(i), node.Child(i).LifeToken());
    }
    for (auto& [child, child_alive] : children) {
        if (!child_alive.expired() && child->IsDescendantOf(node)) {
            RunDestroyHooks(*child);
        }
    }
}

// The node must have a parent, which FlushDestroyed checks before calling.
void SceneManagerImpl::RemoveNode(Node& node) {
    Node* parent = node.Parent();
    auto& siblings = SceneInternals::Children(*parent);
    const auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [&node](const std::unique_ptr<Node>& child) { return child.get() == &node; });
    if (it != siblings.end()) {
        // Ownership is taken out before the erase, so the subtree is freed at the end of this
        // block, when the sibling list is already consistent again.
        std::unique_ptr<Node> gone = std::move(*it);
        siblings.erase(it);
    }
}

void SceneManagerImpl::FlushDestroyed() {
    // Removing nodes during a step would free components the walk still points at.
    if (in_step_ || AwakeSuspended()) {
        platform::LogError("FlushDestroyed called inside a scene step or build; ignored");
        return;
    }
    // Each round handles one batch; whatever its hooks destroy lands in the emptied queue and
    // forms the next round. After 64 rounds the remainder stays queued for the next call.
    for (int round = 0; !pending_destroy_.empty(); ++round) {
        if (round == kMaxDestroyRounds) {
            platform::LogError(
                "FlushDestroyed: destroyed objects keep destroying others; the rest waits a frame");
            return;
        }
        std::vector<std::pair<Node*, std::weak_ptr<void>>> batch;
        batch.swap(pending_destroy_);
        std::unordered_set<const Node*> queued;
        for (const auto& [node, alive] : batch) {
            if (!alive.expired()) {
                queued.insert(node);
            }
        }
        // Only the tops of the destroyed subtrees are removed; their descendants go with them.
        std::vector<std::pair<Node*, std::weak_ptr<void>>> tops;
        for (const auto& [node, alive] : batch) {
            if (alive.expired() || !node->IsDestroyed()) {
                continue;
            }
            bool under_queued = false;
            // Looks for a queued ancestor. If A and its child B are both queued, in either order,
            // only A becomes a top, and B gets its hooks through the recursion from A.
            for (const Node* up = node->Parent(); up != nullptr && !under_queued; up = up->Parent()) {
                under_queued = queued.count(up) > 0;
            }
            const bool seen =
                std::any_of(tops.begin(), tops.end(), [top = node](const auto& t) { return t.first == top; });
            if (!under_queued && !seen) {
                tops.emplace_back(node, alive);
            }
        }
        // Every OnDestroy of the batch runs before anything is removed, so hooks can still look around.
        for (auto& [node, alive] : tops) {
            if (!alive.expired()) {
                RunDestroyHooks(*node);
            }
        }
        for (auto& [node, alive] : tops) {
            // The token is tested again because hooks have run since the tops were gathered. A
            // parentless top is owned by the manager itself and is not removed here.
            if (!alive.expired() && node->Parent() != nullptr) {
                RemoveNode(*node);
            }
        }
    }
}

bool SceneManagerImpl::ApplyPendingLoad() {
    if (pending_load_ == kNoScene) {
        return false;
    }
    if (in_step_ || AwakeSuspended()) {
        platform::LogError("ApplyPendingLoad called inside a scene step or build; ignored");
        return false;
    }
    const int index = pending_load_;
    // Cleared before any hook or builder runs, so a LoadScene made by one of them is kept as a new
    // request for the next call.
    pending_load_ = kNoScene;
    // Nodes already waiting get their normal destruction first, including persistent ones, which
    // the scene teardown below would not reach.
    FlushDestroyed();

    // The old scene: OnDestroy everywhere (objects still in place), then the tree goes at once.
    SceneInternals::MarkDestroyed(*scene_root_);
    RunDestroyHooks(*scene_root_);
    // The new top is swapped in only after the OnDestroy hooks, so lookups made by them still
    // search the old scene.
    std::unique_ptr<Node> old_root = std::exchange(scene_root_, MakeTop("Scene", index));
    // Drops queue entries that point into the old tree. The expired test must come first since the
    // other two use the node pointer, and the whole pass must precede the reset, while the
    // ancestors can still be walked.
    std::erase_if(pending_destroy_, [&old_root](const auto& entry) {
        return entry.second.expired() || entry.first == old_root.get() ||
               entry.first->IsDescendantOf(*old_root);
    });
    old_root.reset();

    // The first load has nothing to unload.
    const auto hooks = active_index_ != kNoScene ? unload_hooks_ : decltype(unload_hooks_){};
    for (const auto& [id, hook] : hooks) {
        try {
            hook();
        } catch (const std::exception& error) {
            platform::LogError(std::string("Scene unload hook failed: ") + error.what());
        }
    }

    active_index_ = index;
    // LoadScene accepted the index only with a builder present, and registration replaces builders
    // without erasing them, so the lookup succeeds.
    const auto builder = builders_.find(index);
    // Holding Awakes back lets the builder finish the tree first, so an Awake can find nodes built
    // after its own.
    SuspendAwake();
    try {
        builder->second(*scene_root_);
    } catch (const std::exception& error) {
        platform::LogError("Building scene " + std::to_string(index) + " failed: " + error.what());
    } catch (...) {
        platform::LogError("Building scene " + std::to_string(index) + " failed: unknown exception");
    }
    // Runs after a failed build as well: the suspend count must be balanced, and the nodes built
    // so far stay and wake. The load still counts as done.
    ResumeAwake();
    return true;
}

bool SceneManagerImpl::LoadSceneNow(int index) {
    LoadScene(index);
    // LoadScene reports nothing back, so the comparison detects a refused index and avoids
    // applying some other load that was already pending.
    return pending_load_ == index && ApplyPendingLoad();
}

void SceneManagerImpl::QueueAwake(Component& component) {
    awake_queue_.push_back(&component);
}

void SceneManagerImpl::ResumeAwake() {
    // Suspensions nest: after two SuspendAwake calls the first resume only lowers the count to 1,
    // and the second drains the queue. A resume without a suspend does nothing.
    if (awake_suspended_ == 0 || --awake_suspended_ > 0) {
        return;
    }
    // Awake may queue more (a copy made inside Awake wakes on its own resume); keep going until empty.
    while (!awake_queue_.empty()) {
        std::vector<Component*> queue;
        // Swapped out because TryAwake can append to awake_queue_, which would invalidate an
        // iteration over it.
        queue.swap(awake_queue_);
        for (Component* component : queue) {
            // The component has left the queue, so its flag is cleared before TryAwake decides
            // whether to wake it or queue it again.
            SceneInternals::DequeueAwake(*component);
            SceneInternals::TryAwake(*component);
        }
    }
}

}  // namespace engine
