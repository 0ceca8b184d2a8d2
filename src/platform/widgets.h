// Interface widgets on the scene tree (layout rects, texts, images, buttons, sliders, lists, fields), no
// drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene.h"

namespace platform {

// Interface coordinates have their origin at the top-left corner and y growing downwards, both on the screen
// (pixels) and on a canvas (canvas units: screen pixels / the canvas scale factor).
struct Rect {
    glm::vec2 min{0.0F};  // top-left corner
    glm::vec2 max{0.0F};  // bottom-right corner

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5F; }
    // Edges included.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The device screen the interface is laid out on; hosts set it at start and when it changes.
struct ScreenMetrics {
    glm::vec2 size_px{1080.0F, 1920.0F};
    Rect safe_area_px{{0.0F, 0.0F}, {1080.0F, 1920.0F}};  // the part not covered by notches and bars
};
ScreenMetrics& Screen();

// Colours are RGBA with channels in 0..1; alpha is the opacity.
using Color = glm::vec4;

// A small event: listeners are called in the order added. Listeners may add, remove or replace listeners
// while being called; the change applies from the next Invoke.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        listeners_.push_back({next_id_, std::move(listener)});
        return next_id_++;
    }
    void RemoveListener(int listener_id) {
        std::erase_if(listeners_, [listener_id](const Entry& entry) { return entry.id == listener_id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Removes every listener and adds this one (the usual way to bind a control in code).
    int SetListener(Listener listener) {
        RemoveAllListeners();
        return AddListener(std::move(listener));
    }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (entry.listener) {
                entry.listener(args...);
            }
        }
    }

  private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int next_id_ = 1;
};

// Root of an interface tree: lays out its descendants in canvas units. The scale factor follows the screen:
// exp(lerp(log(screen.x / reference.x), log(screen.y / reference.y), match_width_or_height)).
class Canvas : public ComponentOf<Canvas> {
  public:
    glm::vec2 reference_resolution{1080.0F, 1920.0F};  // canvas units of the design (portrait)
    float match_width_or_height = 0.0F;                // 0: follow the width, 1: follow the height
    // Fit the whole reference on the screen instead: the smaller of the two scales (a portrait layout in a
    // landscape window keeps its height, with room at the sides).
    bool expand = false;
    int sort_order = 0;  // canvases with a higher order are drawn on top

    float ScaleFactor() const;      // screen pixels per canvas unit
    glm::vec2 SizeInUnits() const;  // the screen in canvas units
    Rect CanvasToScreen(const Rect& rect) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen_point) const;
};

// Placement of an interface node inside its parent's rect (all in canvas units, y down):
// the anchors are fractions of the parent rect (0,0 top-left, 1,1 bottom-right); with equal anchors the node
// has size `size_delta`, otherwise it stretches between the anchor points and `size_delta` is added to that.
// The pivot (fraction of the node's own rect) sits at the anchor reference point + `anchored_position`.
// The node's Transform (scale, rotation) plays no part in the layout.
class RectTransform : public ComponentOf<RectTransform> {
  public:
    glm::vec2 anchor_min{0.5F};
    glm::vec2 anchor_max{0.5F};
    glm::vec2 pivot{0.5F};
    glm::vec2 anchored_position{0.0F};
    glm::vec2 size_delta{100.0F};

    // Stretches the node over its whole parent.
    void Stretch();
    // The node's rect in canvas units, through the parents up to the nearest Canvas (the whole canvas). A
    // node outside any canvas is laid out in a parent of the reference size 1080x1920.
    Rect CanvasRect() const;
    // The same rect in screen pixels.
    Rect ScreenRect() const;
    // The rect this placement gives inside a parent rect (canvas units); what CanvasRect applies per level.
    Rect RectIn(const Rect& parent) const;
};

// Makes its node cover the screen's safe area (ScreenMetrics::safe_area_px), whatever its RectTransform says.
// Put it on a direct child of the canvas.
class SafeArea : public ComponentOf<SafeArea> {};

// Something drawn; `raycast_target` graphics on active nodes catch pointers (and block what lies below).
class Graphic {
  public:
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    bool raycast_target = true;

  protected:
    Graphic() = default;
    explicit Graphic(bool catches_pointers) : raycast_target(catches_pointers) {}
    ~Graphic() = default;
};

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// A line or block of text. Labels do not catch pointers unless asked to.
class Text : public ComponentOf<Text>, public Graphic {
  public:
    Text() : Graphic(false) {}

    std::string text;  // UTF-8
    Color outline_color{0.0F, 0.0F, 0.0F, 1.0F};
    float outline_width = 0.0F;  // canvas units; 0: no outline
    int font_size = 40;          // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Lines wider than the rect break at spaces; off, the text keeps to its own line breaks.
    bool wrap = true;
    // Text that does not fit the rect is drawn smaller, down to `min_font_size`, instead of running out of
    // it.
    bool shrink_to_fit = false;
    int min_font_size = 12;  // canvas units, the floor of shrink_to_fit
};

// A picture by sprite name.
class Image : public ComponentOf<Image>, public Graphic {
  public:
    std::string sprite;        // sprite name; empty: a plain rectangle of `color`
    float fill_amount = 1.0F;  // 0..1, share of the image shown (progress bars)
};

// A control the pointer can work. Pointers reach it through a raycast-target graphic on its node or on one of
// its descendants.
class Selectable {
  public:
    bool interactable = true;
    // Drawn dimmed while not interactable; off for controls such as the tab of the page shown, which is
    // not pressable but is the chosen one.
    bool dim_when_not_interactable = true;

  protected:
    Selectable() = default;
    ~Selectable() = default;
};

class Button : public ComponentOf<Button>, public Selectable {
  public:
    Event<> OnClick;

    // Calls the listeners when the button is interactable, enabled and on an active node; true when it did.
    bool Click();
};

class Slider : public ComponentOf<Slider>, public Selectable {
  public:
    float min_value = 0.0F;
    float max_value = 1.0F;
    bool whole_numbers = false;
    Event<float> OnValueChanged;

    float Value() const { return value_; }
    // Clamps (and rounds with whole numbers); listeners hear of a change only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 position of the value between min and max.
    float NormalizedValue() const;
    // Sets the value from a screen point along the slider (left end = min).
    void SetValueFromScreenPoint(glm::vec2 screen_point);

  private:
    float Constrain(float value) const;

    float value_ = 0.0F;
};

// Pointer crossings and presses on the node (or, for graphics below it, on the nearest ancestor holding
// this). While a finger is down (touch or mouse button), the node under it hears Enter when the finger comes
// onto it (also at the press) and Exit when the finger leaves it or lifts; a swipe across several nodes
// enters each of them in turn. Down and Up go to the node the finger pressed, wherever it lifts.
class PointerEvents : public ComponentOf<PointerEvents> {
  public:
    Event<> OnPointerEnter;
    Event<> OnPointerExit;
    Event<> OnPointerDown;
    Event<> OnPointerUp;
};

// A vertical list: the content node (null: the list's first child) holds the items, laid out top to bottom
// with `item_spacing` between them; scrolling moves the content up. Items are hit only inside the list's own
// rect (what shows through its viewport). A copied list keeps pointing at the template's content unless
// `content` is null.
class ScrollList : public ComponentOf<ScrollList>, public Selectable {
  public:
    Node* content = nullptr;
    float item_spacing = 0.0F;  // canvas units

    Node* Content() const;
    // Places the active items and sizes the content; call after adding or removing items.
    void Layout();
    float ContentHeight() const;  // canvas units
    float MaxScroll() const;      // canvas units; 0 when everything fits
    float ScrollOffset() const { return scroll_offset_; }
    // Clamped to 0..MaxScroll().
    void SetScrollOffset(float offset);
    void ScrollBy(float delta) { SetScrollOffset(scroll_offset_ + delta); }

  private:
    float scroll_offset_ = 0.0F;  // canvas units scrolled from the top
};

// A one-line text field. Every character typed or set passes the validation callback, which returns the
// character to insert (possibly changed) or 0 to refuse it; `character_limit` (0: none) counts characters.
// Malformed UTF-8 that is set or inserted becomes one U+FFFD per damaged sequence (Utf8Stepping::Sequence).
class InputField : public ComponentOf<InputField>, public Selectable {
  public:
    using Validator = std::function<char32_t(std::u32string_view text, size_t pos, char32_t ch)>;

    size_t character_limit = 0;
    Validator validation;
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return text_; }  // UTF-8
    // Replaces the text, character by character through the validation and the limit.
    void SetText(std::string_view utf8);
    // Inserts at the caret, character by character; returns the number of characters inserted.
    size_t Insert(std::string_view utf8);
    size_t Insert(std::u32string_view text);
    // Deletes the character before the caret.
    void Backspace();
    size_t Caret() const { return caret_; }
    void SetCaret(size_t caret);
    size_t Length() const;  // characters
    bool IsFocused() const { return focused_; }
    void Focus() { focused_ = true; }
    // Ends editing: OnEndEdit hears the text.
    void Unfocus();

  private:
    void Changed();

    std::string text_;
    size_t caret_ = 0;  // characters from the start
    bool focused_ = false;
};

class Dropdown : public ComponentOf<Dropdown>, public Selectable {
  public:
    std::vector<std::string> options;
    Event<int> OnValueChanged;

    int Value() const { return value_; }
    // Clamped to the options (0 when there are none); listeners hear of a change only.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The next option, wrapping (what a click does without an open list).
    void SelectNext();

  private:
    int value_ = 0;
};

// Hit tests over the active scene and the persistent objects of `scenes` (the overloads without it use
// platform::Current().scenes). Points are in screen pixels. Draw order: canvases by sort order, then tree
// order (later siblings on top, children on top of their parents). True when a raycast-target graphic on an
// active node under an active canvas contains the point.
bool PointerOverInterface(SceneManager& scenes, glm::vec2 screen_point);
bool PointerOverInterface(glm::vec2 screen_point);
// The node of the topmost raycast-target graphic at the point, or null.
Node* RaycastTopmost(SceneManager& scenes, glm::vec2 screen_point);
// The control that the topmost graphic at the point belongs to (its node or nearest ancestor with an enabled,
// interactable Selectable), or null when nothing, or something that is no control, is on top there.
Node* TopmostAt(SceneManager& scenes, glm::vec2 screen_point);
Node* TopmostAt(glm::vec2 screen_point);
// Centre of the node's screen rect, or false when it has no RectTransform.
bool ScreenCenter(const Node& node, glm::vec2& center);

}  // namespace platform
