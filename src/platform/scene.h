// The scene tree: nodes with transforms and components, template copies, scenes loaded by index, app events.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {
class SceneManagerImpl;
struct SceneInternals;
}  // namespace engine

namespace platform {

class Node;
class SceneManager;

// Application events, delivered on the main thread between frames.
enum class AppEvent {
    Pause,        // sent to the background: OnApplicationPause(true)
    Resume,       // back in front: OnApplicationPause(false)
    FocusLost,    // OnApplicationFocus(false)
    FocusGained,  // OnApplicationFocus(true)
    Quit,         // OnApplicationQuit()
};

// Local placement of a node relative to its parent. Euler angles are in degrees and applied Z first, then X,
// then Y (a camera's pitch in x, heading in y, roll in z).
class Transform {
  public:
    glm::vec3 local_position{0.0F};
    glm::quat local_rotation{1.0F, 0.0F, 0.0F, 0.0F};  // identity
    glm::vec3 local_scale{1.0F};

    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    void SetEulerDegrees(glm::vec3 degrees);
    // Each angle in (-180, 180]; at x = +-90 the whole heading is reported in y and z is 0.
    glm::vec3 EulerDegrees() const;

    glm::mat4 LocalMatrix() const;  // translate * rotate * scale
    glm::mat4 WorldMatrix() const;  // parents' world matrix * local matrix
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    // World scale as the product of the local scales (exact while parents are not rotated and scaled
    // unevenly).
    glm::vec3 LossyScale() const;
    // Moves the node so that its world position is `position` (parents unchanged).
    void SetWorldPosition(glm::vec3 position);

    // Copies position, rotation and scale (not the owner).
    void CopyValuesFrom(const Transform& other);

  private:
    friend class Node;
    explicit Transform(Node& node) : node_(&node) {}

    Node* node_;
};

// Behaviour attached to a node. The engine drives the hooks:
// - Awake: once, when the component is on a node active in the hierarchy (at once when added to such a node;
//   otherwise when the node first becomes active). While a scene is being built or a template copied, the
//   Awakes wait until the whole tree exists and then run in creation order. OnEnable follows Awake.
// - Start: once, before the component's first Update (components added during a frame's Update start in the
//   next frame).
// - FixedUpdate / Update / LateUpdate: every fixed step / frame, for started, enabled components on active
//   nodes only.
// - OnEnable / OnDisable: when the component becomes live (awake, enabled, node active) or stops being live.
// - OnDestroy: once, when the node is really removed (end of frame or scene unload), after OnDisable; only
//   for components that were awake.
// - Application events reach every live component.
// An exception escaping a hook is logged as an error and the engine goes on.
class Component {
  public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    Node& GetNode() { return *node_; }
    const Node& GetNode() const { return *node_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Awake, enabled and on a node active in the hierarchy.
    bool IsLive() const { return live_; }
    bool IsStarted() const { return started_; }

    // First component of type T on this component's node, or null.
    template <class T>
    T* GetComponent();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // A fresh copy for a template copy, or null when the type cannot be copied (the copy then lacks it).
    virtual std::unique_ptr<Component> Clone() const = 0;

  protected:
    Component() = default;
    // Copies the enabled flag only: the copy is not attached, awake nor started.
    Component(const Component& other) : enabled_(other.enabled_) {}

  private:
    friend class Node;
    friend struct engine::SceneInternals;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool awake_queued_ = false;  // waiting for the end of a scene build or template copy
    bool started_ = false;
    bool live_ = false;
    bool destroy_done_ = false;  // OnDestroy ran (or the component can no longer wake)
};

// Base for concrete components: gives Clone() through the copy constructor. Pointers and callbacks held by
// the component are copied as they are, so a copy of a template still points where the template pointed; look
// up nodes of the copy (Find, GetComponent) in Awake or Start instead of keeping pointers from the template.
template <class T>
class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(*this));
        } else {
            return nullptr;
        }
    }

  protected:
    ComponentOf() = default;
    ComponentOf(const ComponentOf&) = default;
};

// A named object of the scene tree. Nodes are made only by AddChild, Instantiate and the scene manager, and
// are owned by their parent. Nodes stay at the same address for their whole life.
class Node {
  public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the top node of the scene down to this one, joined by '/' (for logs).
    std::string Path() const;

    Node* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Node& Child(size_t index) const { return *children_.at(index); }
    size_t SiblingIndex() const;
    // Moves the node among its siblings; later siblings are drawn on top.
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();

    bool ActiveSelf() const { return active_self_; }
    bool ActiveInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // A new active child at the end of the children.
    Node& AddChild(std::string name);
    // Moves the node under `new_parent` (null: the top of the active scene), as its last child. With
    // `keep_world` the world position, rotation and scale are kept, otherwise the local ones. Moving a node
    // under itself or its own descendant, or into another scene manager, is refused with a logged error.
    void SetParent(Node* new_parent, bool keep_world = false);

    // First descendant (depth first, in child order, inactive ones included) with this name; not the node.
    Node* Find(std::string_view name) const;
    // Follows child names separated by '/' ("Panel/Buttons/Ok"); an empty path is the node itself.
    Node* FindPath(std::string_view path) const;
    bool IsDescendantOf(const Node& ancestor) const;

    // Marks the node and its subtree; they keep working as found objects until the end of the frame, when
    // OnDestroy runs and they are removed. Destroying the top node of a scene is refused.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    // Expires when the node is really removed; frame tasks owned by the node die with it.
    std::weak_ptr<void> LifeToken() const { return life_; }

    // Index of the scene the node belongs to, or SceneManager::kPersistentScene.
    int SceneIndex() const;
    SceneManager& Scenes() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
        return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // First component of type T (dynamic_cast), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // First T on this node or a descendant, depth first; inactive nodes are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(include_inactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, include_inactive);
        return found;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_.at(index); }

  private:
    friend class engine::SceneManagerImpl;
    friend struct engine::SceneInternals;

    Node(std::string name, engine::SceneManagerImpl& manager, Node* parent);
    Component& AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        for (const auto& child : children_) {
            child->CollectInChildren(found, include_inactive);
        }
    }

    std::string name_;
    engine::SceneManagerImpl* manager_;
    Node* parent_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    int scene_index_ = -1;  // meaningful on top nodes only
    std::shared_ptr<void> life_;
};

template <class T>
T* Component::GetComponent() {
    return node_->GetComponent<T>();
}

// A deep copy of `templ` and its subtree (names, active flags, local transforms, components by Clone) as the
// last child of `parent` (null: the top of the active scene). The copies' Awakes run once the whole copy
// exists, for components on active nodes. Nodes of the template marked destroyed are not copied.
Node& Instantiate(const Node& templ, Node* parent);

// The scenes of the game (reachable as platform::Current().scenes). Each scene is a tree under a top node
// that the scene's builder fills; persistent objects live under a separate top node and survive loads.
class SceneManager {
  public:
    static constexpr int kNoScene = -1;          // before the first load
    static constexpr int kPersistentScene = -2;  // SceneIndex() of persistent objects

    using Builder = std::function<void(Node& root)>;

    virtual ~SceneManager() = default;

    virtual void RegisterScene(int index, Builder builder) = 0;
    // Takes effect at the end of the current frame: every object of the old scene is destroyed (OnDestroy),
    // the unload hooks run and the builder fills a fresh top node. The last request of a frame wins; an
    // unknown index is refused with a logged error.
    virtual void LoadScene(int index) = 0;
    virtual bool IsLoadPending() const = 0;
    virtual int ActiveSceneIndex() const = 0;
    // The top node of the active scene (builders add their objects under it).
    virtual Node& Root() = 0;
    // The top node of the persistent objects.
    virtual Node& PersistentRoot() = 0;
    // First node with this name in the active scene, then among the persistent objects (inactive included).
    virtual Node* FindByName(std::string_view name) = 0;
    // A path of names from the top of the scene ("Canvas/SafeAreaPanel/Ok"), tried in the active scene and
    // then among the persistent objects.
    virtual Node* FindByPath(std::string_view path) = 0;
    // Moves the node (keeping its world placement) to the persistent objects so that it survives scene loads.
    virtual void MakePersistent(Node& node) = 0;
    // Hooks run on every scene unload (each load but the first), after the old objects are gone and before
    // the next scene is built, in the order added (register once, e.g. when the game installs its scenes).
    // Returns an id for removal.
    virtual int AddSceneUnloadHook(std::function<void()> hook) = 0;
    virtual void RemoveSceneUnloadHook(int hook_id) = 0;
};

}  // namespace platform
