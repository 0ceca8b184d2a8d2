// Pointer hit tests over the interface: the topmost raycast-target graphic and the control it belongs to.
#include <algorithm>
#include <vector>

#include "engine/scene/ui_tree.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace platform {

namespace {

struct CanvasGroup {
    const Node* node;
    int sort_order;
};

// Outermost enabled canvases on active, live nodes, in tree order (a canvas inside another one belongs to
// the outer one's draw order).
void CollectCanvases(const Node& node, std::vector<CanvasGroup>& out) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) {
        return;
    }
    if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
        out.push_back({&node, canvas->sort_order});
        return;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        CollectCanvases(node.Child(i), out);
    }
}

bool CatchesPointer(const Node& node, glm::vec2 screen_point) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    bool graphic = false;
    for (size_t i = 0; i < node.ComponentCount() && !graphic; ++i) {
        const Component& component = node.ComponentAt(i);
        const auto* drawn = dynamic_cast<const Graphic*>(&component);
        graphic = drawn != nullptr && drawn->raycast_target && component.Enabled();
    }
    return graphic && rect->ScreenRect().Contains(screen_point);
}

// A scroll list shows its items only inside its own rect.
bool ClippedAway(const Node& node, glm::vec2 screen_point) {
    const ScrollList* list = node.GetComponent<ScrollList>();
    const RectTransform* rect = node.GetComponent<RectTransform>();
    return list != nullptr && list->Enabled() && rect != nullptr &&
           !rect->ScreenRect().Contains(screen_point);
}

// The last node in depth-first order (the one drawn last) that catches the point.
const Node* LastHit(const Node& node, glm::vec2 screen_point) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed() || ClippedAway(node, screen_point)) {
        return nullptr;
    }
    for (size_t i = node.ChildCount(); i > 0; --i) {
        if (const Node* hit = LastHit(node.Child(i - 1), screen_point)) {
            return hit;
        }
    }
    return CatchesPointer(node, screen_point) ? &node : nullptr;
}

// Finds the Selectable among the node's components together with its Component side.
const Selectable* SelectableOn(const Node& node, const Component** as_component) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        if (const auto* selectable = dynamic_cast<const Selectable*>(&component)) {
            *as_component = &component;
            return selectable;
        }
    }
    return nullptr;
}

}  // namespace

Node* RaycastTopmost(SceneManager& scenes, glm::vec2 screen_point) {
    std::vector<CanvasGroup> groups;
    CollectCanvases(scenes.Root(), groups);
    CollectCanvases(scenes.PersistentRoot(), groups);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CanvasGroup& a, const CanvasGroup& b) { return a.sort_order < b.sort_order; });
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (const Node* hit = LastHit(*it->node, screen_point)) {
            return const_cast<Node*>(hit);
        }
    }
    return nullptr;
}

Node* TopmostAt(SceneManager& scenes, glm::vec2 screen_point) {
    for (Node* at = RaycastTopmost(scenes, screen_point); at != nullptr; at = at->Parent()) {
        const Component* component = nullptr;
        if (const Selectable* selectable = SelectableOn(*at, &component)) {
            // The nearest control takes the pointer; one that is switched off swallows it.
            return selectable->interactable && component->Enabled() ? at : nullptr;
        }
        if (at->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

bool PointerOverInterface(SceneManager& scenes, glm::vec2 screen_point) {
    return RaycastTopmost(scenes, screen_point) != nullptr;
}

bool PointerOverInterface(glm::vec2 screen_point) {
    SceneManager* scenes = Current().scenes;
    return scenes != nullptr && PointerOverInterface(*scenes, screen_point);
}

Node* TopmostAt(glm::vec2 screen_point) {
    SceneManager* scenes = Current().scenes;
    return scenes != nullptr ? TopmostAt(*scenes, screen_point) : nullptr;
}

}  // namespace platform
