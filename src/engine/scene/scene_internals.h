// Engine-side access to the tree's private state: waking components, active flags, hook calls.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/services.h"

namespace engine {

struct SceneInternals {
    static std::vector<std::unique_ptr<platform::Node>>& Children(platform::Node& node) {
        return node.children_;
    }
    static SceneManagerImpl& Manager(const platform::Node& node) { return *node.manager_; }
    static std::unique_ptr<platform::Node> NewNode(std::string name, SceneManagerImpl& manager,
                                                   platform::Node* parent) {
        return std::unique_ptr<platform::Node>(new platform::Node(std::move(name), manager, parent));
    }
    static void SetTopIndex(platform::Node& top, int scene_index) { top.scene_index_ = scene_index; }
    static void SetActiveFlags(platform::Node& node, bool active_self, bool active_in_hierarchy) {
        node.active_self_ = active_self;
        node.active_in_hierarchy_ = active_in_hierarchy;
    }
    static void MarkDestroyed(platform::Node& node);
    static platform::Component& Attach(platform::Node& node, std::unique_ptr<platform::Component> component) {
        return node.AttachComponent(std::move(component));
    }

    // Awake (then OnEnable) when the component is on an active node, or queue it while Awakes are suspended.
    static void TryAwake(platform::Component& component);
    static void DequeueAwake(platform::Component& component) { component.awake_queued_ = false; }
    // OnEnable/OnDisable when the component's liveness changed.
    static void RefreshLive(platform::Component& component);
    // Recomputes ActiveInHierarchy for the node and its subtree, waking and (dis)enabling components.
    static void UpdateHierarchyActive(platform::Node& node);

    static bool IsAwake(const platform::Component& component) { return component.awake_; }
    static bool IsStarted(const platform::Component& component) { return component.started_; }
    static void MarkStarted(platform::Component& component) { component.started_ = true; }
    // OnDisable (when live) and OnDestroy (when awake), once.
    static void RunDestroyHooks(platform::Component& component);

    // Runs one hook; an exception escaping it is logged as an error naming the hook and the node.
    template <class Fn>
    static void Call(platform::Component& component, const char* hook, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& error) {
            LogHookError(component, hook, error.what());
        } catch (...) {
            LogHookError(component, hook, "unknown exception");
        }
    }
    static void LogHookError(platform::Component& component, const char* hook, const char* what);
};

}  // namespace engine
