// Template copies: a deep copy of a subtree with cloned components, woken once the copy is complete.
#include <string>

#include "engine/scene/scene_internals.h"
#include "engine/scene/scene_manager_impl.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace platform {

namespace {

// Builds the copy detached from the tree (so a template copied into its own subtree is read unchanged), with
// `parent` as the parent it will get.
std::unique_ptr<Node> CopySubtree(const Node& source, Node& parent, engine::SceneManagerImpl& manager) {
    std::unique_ptr<Node> copy = engine::SceneInternals::NewNode(source.Name(), manager, &parent);
    engine::SceneInternals::SetActiveFlags(*copy, source.ActiveSelf(),
                                           source.ActiveSelf() && parent.ActiveInHierarchy());
    copy->GetTransform().CopyValuesFrom(source.GetTransform());
    for (size_t i = 0; i < source.ComponentCount(); ++i) {
        std::unique_ptr<Component> clone = source.ComponentAt(i).Clone();
        if (clone == nullptr) {
            LogWarning("Instantiate: a component of " + source.Path() +
                       " cannot be copied; the copy lacks it");
            continue;
        }
        engine::SceneInternals::Attach(*copy, std::move(clone));
    }
    auto& children = engine::SceneInternals::Children(*copy);
    for (size_t i = 0; i < source.ChildCount(); ++i) {
        const Node& child = source.Child(i);
        if (!child.IsDestroyed()) {
            children.push_back(CopySubtree(child, *copy, manager));
        }
    }
    return copy;
}

}  // namespace

Node& Instantiate(const Node& templ, Node* parent) {
    engine::SceneManagerImpl& manager = engine::SceneInternals::Manager(templ);
    Node* target = parent != nullptr ? parent : &manager.Root();
    if (&engine::SceneInternals::Manager(*target) != &manager) {
        LogError("Instantiate: " + templ.Path() + " cannot be copied into another scene manager");
        target = &manager.Root();
    }
    manager.SuspendAwake();
    auto& siblings = engine::SceneInternals::Children(*target);
    siblings.push_back(CopySubtree(templ, *target, manager));
    Node& copy = *siblings.back();
    if (target->IsDestroyed()) {
        engine::SceneInternals::MarkDestroyed(copy);
    }
    manager.ResumeAwake();
    return copy;
}

}  // namespace platform
