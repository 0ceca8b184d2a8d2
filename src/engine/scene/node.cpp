// The scene tree's nodes and components: children, active flags, lookups, deferred destruction, waking.
#include <algorithm>
#include <string>

#include "engine/scene/scene_internals.h"
#include "engine/scene/scene_manager_impl.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace platform {

// A child starts with its parent's state: under an inactive parent it is inactive, and under a
// destroyed one it counts as destroyed from the start, so components attached to it do not wake.
Node::Node(std::string name, engine::SceneManagerImpl& manager, Node* parent)
    : name_(std::move(name)),
      manager_(&manager),
      parent_(parent),
      active_in_hierarchy_(parent == nullptr || parent->active_in_hierarchy_),
      destroyed_(parent != nullptr && parent->destroyed_),
      life_(std::make_shared<char>(0)) {}

// The life token goes first, so code run while children and components are torn down already sees
// this node as gone. Children are freed before the node's own components.
Node::~Node() {
    life_.reset();
    children_.clear();
    components_.clear();
}

// The name of the top node is left out unless the node is itself the top: B under A under the top
// gives "A/B".
std::string Node::Path() const {
    if (parent_ == nullptr) {
        return name_;
    }
    std::string path = name_;
    for (const Node* up = parent_; up != nullptr && up->parent_ != nullptr; up = up->parent_) {
        path.insert(0, 1, '/').insert(0, up->name_);
    }
    return path;
}

size_t Node::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The index is the position after the move, and one past the end means last. With A, B, C, moving
// A to 2 first leaves B, C and then inserts at 2, giving B, C, A.
void Node::SetSiblingIndex(size_t index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    const size_t from = SiblingIndex();
    const size_t to = std::min(index, siblings.size() - 1);
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_ != nullptr) {
        SetSiblingIndex(parent_->children_.size() - 1);
    }
}

// Only the node's own flag is set here; hooks run through UpdateHierarchyActive, and only if the
// effective state changes. Under an inactive parent the new flag just waits.
void Node::SetActive(bool active) {
    if (active_self_ == active) {
        return;
    }
    active_self_ = active;
    engine::SceneInternals::UpdateHierarchyActive(*this);
}

Node& Node::AddChild(std::string name) {
    children_.push_back(engine::SceneInternals::NewNode(std::move(name), *manager_, this));
    return *children_.back();
}

// A null parent means the manager's root. The checks come before any change, so a refused move
// leaves the tree as it was; moving to the present parent does nothing and keeps the sibling
// order.
void Node::SetParent(Node* new_parent, bool keep_world) {
    if (parent_ == nullptr) {
        LogError("SetParent: the top node of a scene cannot be moved");
        return;
    }
    Node* target = new_parent != nullptr ? new_parent : &manager_->Root();
    if (target->manager_ != manager_) {
        LogError("SetParent: " + Path() + " cannot move to another scene manager");
        return;
    }
    // Without this check the subtree would own itself and be cut off from the tree.
    if (target == this || target->IsDescendantOf(*this)) {
        LogError("SetParent: " + Path() + " cannot move under itself");
        return;
    }
    if (target == parent_) {
        return;
    }
    // Read before the move, because world values are worked out through the old parent.
    const glm::vec3 world_position = transform_.WorldPosition();
    const glm::quat world_rotation = transform_.WorldRotation();
    const glm::vec3 world_scale = transform_.LossyScale();

    auto& old_siblings = parent_->children_;
    const auto it = std::find_if(old_siblings.begin(), old_siblings.end(),
                                 [this](const std::unique_ptr<Node>& child) { return child.get() == this; });
    // Ownership is held here between the two lists; erasing the entry while it still owned the
    // node would delete the node.
    std::unique_ptr<Node> self = std::move(*it);
    old_siblings.erase(it);
    parent_ = target;
    target->children_.push_back(std::move(self));

    if (keep_world) {
        const glm::vec3 parent_scale = target->transform_.LossyScale();
        transform_.local_rotation = glm::inverse(target->transform_.WorldRotation()) * world_rotation;
        // Divides out the new parent's scale: world scale 3 under a parent of scale 2 becomes 1.5
        // locally. An axis on which the parent's scale is zero gets zero instead of a division by
        // zero.
        transform_.local_scale = glm::vec3(parent_scale.x != 0.0F ? world_scale.x / parent_scale.x : 0.0F,
                                           parent_scale.y != 0.0F ? world_scale.y / parent_scale.y : 0.0F,
                                           parent_scale.z != 0.0F ? world_scale.z / parent_scale.z : 0.0F);
        transform_.SetWorldPosition(world_position);
    }
    // A node destroyed before the move goes on its own at the end of the frame.
    if (destroyed_ && !target->destroyed_) {
        manager_->QueueDestroy(*this);
    }
    // The new parent may differ in activity, so hooks run last, when the node is fully in its new
    // place.
    engine::SceneInternals::UpdateHierarchyActive(*this);
}

// Searches depth first: a child's whole subtree comes before the next child, so a deep match under
// the first child wins over a direct second child. The node itself is not tested, and nodes marked
// destroyed are still found.
Node* Node::Find(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
        if (Node* found = child->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

// Each part matches direct children only, and the first child of that name is taken without trying
// later ones of the same name. Empty parts are skipped, so "a//b" equals "a/b", and an empty path
// gives the node itself.
Node* Node::FindPath(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<Node*>(at);
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* up = parent_; up != nullptr; up = up->parent_) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// Marks the whole subtree at once but queues only this node, as its children are owned by it. The
// node stays in the tree until the manager handles the queue; a second call does nothing.
void Node::Destroy() {
    if (destroyed_) {
        return;
    }
    if (parent_ == nullptr) {
        LogError("Destroy: the top node of a scene cannot be destroyed");
        return;
    }
    engine::SceneInternals::MarkDestroyed(*this);
    manager_->QueueDestroy(*this);
}

// The index is read from the top node, so it follows a node that moves to another scene.
int Node::SceneIndex() const {
    const Node* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return top->scene_index_;
}

SceneManager& Node::Scenes() const {
    return *manager_;
}

// The owner is set before waking because the hooks need it. The returned reference survives hooks
// that attach more components, since the list may move its pointers but not the components
// themselves.
Component& Node::AttachComponent(std::unique_ptr<Component> component) {
    component->node_ = this;
    components_.push_back(std::move(component));
    Component& attached = *components_.back();
    if (!destroyed_) {
        engine::SceneInternals::TryAwake(attached);
    }
    return attached;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // A component not yet attached has no node to judge by; its flag is taken into account when it
    // wakes.
    if (node_ != nullptr) {
        engine::SceneInternals::RefreshLive(*this);
    }
}

}  // namespace platform

namespace engine {

using platform::Component;
using platform::Node;

void SceneInternals::MarkDestroyed(Node& node) {
    node.destroyed_ = true;
    for (const auto& child : node.children_) {
        MarkDestroyed(*child);
    }
}

// Wakes a component at most once. On an inactive node nothing happens now; UpdateHierarchyActive
// tries again when the node becomes active.
void SceneInternals::TryAwake(Component& component) {
    if (component.awake_ || component.awake_queued_ || component.destroy_done_) {
        return;
    }
    Node& node = *component.node_;
    if (!node.active_in_hierarchy_ || node.destroyed_) {
        return;
    }
    // During a template copy waking is put off, so Awake does not run on a half-built subtree. The
    // flag keeps a component from being queued twice.
    if (node.manager_->AwakeSuspended()) {
        component.awake_queued_ = true;
        node.manager_->QueueAwake(component);
        return;
    }
    // Set before the call, so an Awake that changes the node's active state cannot start a second
    // Awake. OnEnable follows from RefreshLive, after Awake.
    component.awake_ = true;
    Call(component, "Awake", [&component] { component.Awake(); });
    RefreshLive(component);
}

// Calls OnEnable or OnDisable only when the combined state changes, so the two alternate. A
// component is live when it is awake, enabled, on an active node and not yet through its destroy
// hooks.
void SceneInternals::RefreshLive(Component& component) {
    const Node& node = *component.node_;
    const bool live =
        component.awake_ && !component.destroy_done_ && component.enabled_ && node.active_in_hierarchy_;
    if (live == component.live_) {
        return;
    }
    // Stored before the hook, so an OnEnable that disables its own component comes back in here,
    // sees a change and gets its OnDisable.
    component.live_ = live;
    if (live) {
        Call(component, "OnEnable", [&component] { component.OnEnable(); });
    } else {
        Call(component, "OnDisable", [&component] { component.OnDisable(); });
    }
}

void SceneInternals::UpdateHierarchyActive(Node& node) {
    const bool active = node.active_self_ && (node.parent_ == nullptr || node.parent_->active_in_hierarchy_);
    // Nothing below can change if this node's effective state does not, so the walk stops here.
    if (active == node.active_in_hierarchy_) {
        return;
    }
    node.active_in_hierarchy_ = active;
    // Hooks may add components or children; indexes and a snapshot keep the walk valid.
    for (size_t i = 0; i < node.components_.size(); ++i) {
        Component& component = *node.components_[i];
        if (active) {
            TryAwake(component);
        }
        // Needed for components that woke earlier, for which TryAwake returns at once; for one
        // just woken it finds nothing to change.
        RefreshLive(component);
    }
    std::vector<Node*> children;
    children.reserve(node.children_.size());
    for (const auto& child : node.children_) {
        children.push_back(child.get());
    }
    for (Node* child : children) {
        // A hook may have moved the child to another parent, and SetParent has then already
        // updated it.
        if (child->parent_ == &node) {
            UpdateHierarchyActive(*child);
        }
    }
}

// Runs once per component. OnDisable is called only if the component was live and OnDestroy only
// if it ever woke, so each hook answers an earlier OnEnable or Awake.
void SceneInternals::RunDestroyHooks(Component& component) {
    if (component.destroy_done_) {
        return;
    }
    // Set first, so hooks that enable the component or activate its node cannot make it live or
    // wake it again.
    component.destroy_done_ = true;
    if (component.live_) {
        component.live_ = false;
        Call(component, "OnDisable", [&component] { component.OnDisable(); });
    }
    if (component.awake_) {
        Call(component, "OnDestroy", [&component] { component.OnDestroy(); });
    }
}

void SceneInternals::LogHookError(Component& component, const char* hook, const char* what) {
    platform::LogError(std::string(hook) + " of " + component.GetNode().Path() + " failed: " + what);
}

}  // namespace engine
