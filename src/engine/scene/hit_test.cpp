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

bool CatchesPointer(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        const auto* drawn = dynamic_cast<const Graphic*>(&component);
        if (drawn != nullptr && drawn->raycast_target && component.Enabled()) {
            return true;
        }
    }
    return false;
}

// The last node in depth-first order (the one drawn last) whose graphic catches the point. Rects are worked
// out top-down: `container` is the rect (canvas units) the node is laid out in.
const Node* LastHit(const Node& node, glm::vec2 point, const Rect& container, float scale) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) {
        return nullptr;
    }
    const RectTransform* placement = node.GetComponent<RectTransform>();
    Rect own = container;
    if (const Canvas* inner = node.GetComponent<Canvas>()) {
        own = {{0.0F, 0.0F}, inner->SizeInUnits()};
    } else if (node.GetComponent<SafeArea>() != nullptr) {
        own = {Screen().safe_area_px.min / scale, Screen().safe_area_px.max / scale};
    } else if (placement != nullptr) {
        own = placement->RectIn(container);
    }
    // A scroll list shows its items only inside its own rect.
    const ScrollList* list = node.GetComponent<ScrollList>();
    if (list != nullptr && list->Enabled() && placement != nullptr && !own.Contains(point)) {
        return nullptr;
    }
    for (size_t i = node.ChildCount(); i > 0; --i) {
        if (const Node* hit = LastHit(node.Child(i - 1), point, own, scale)) {
            return hit;
        }
    }
    return placement != nullptr && own.Contains(point) && CatchesPointer(node) ? &node : nullptr;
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
        const Canvas& canvas = *it->node->GetComponent<Canvas>();
        const float scale = canvas.ScaleFactor();
        const Rect whole{{0.0F, 0.0F}, canvas.SizeInUnits()};
        // The canvas node itself covers the whole canvas, whatever its own placement says.
        const Node* hit = nullptr;
        for (size_t i = it->node->ChildCount(); i > 0 && hit == nullptr; --i) {
            hit = LastHit(it->node->Child(i - 1), screen_point / scale, whole, scale);
        }
        if (hit == nullptr && it->node->GetComponent<RectTransform>() != nullptr &&
            CatchesPointer(*it->node) && whole.Contains(screen_point / scale)) {
            hit = it->node;
        }
        if (hit != nullptr) {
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
    return PointerOverInterface(*Current().scenes, screen_point);
}

Node* TopmostAt(glm::vec2 screen_point) {
    return TopmostAt(*Current().scenes, screen_point);
}

}  // namespace platform
