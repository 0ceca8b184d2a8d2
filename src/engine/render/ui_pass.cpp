// The interface pass: canvases by sort order, each tree drawn parents first and siblings in order, with the
// look of pressed and unavailable controls, clipped lists, text fields and dropdowns; recorded as quads that
// the frame sorts into batches.
#include <algorithm>
#include <cmath>

#include "engine/render/renderer_state.h"
#include "engine/scene/interface_events.h"
#include "engine/scene/ui_tree.h"
#include "platform/widgets.h"

namespace engine {

namespace {

using platform::Rect;

// Pressed controls come from the interface events when they can tell.
template <class Events>
bool IsPressed(const Events* events, const platform::Node& node) {
    // The test depends on the template parameter, so it still compiles when the events type offers
    // no IsPressed for a node; the function then reports false for each control.
    if constexpr (requires { events->IsPressed(node); }) {
        // Without an events object nothing counts as pressed, so a null pointer is a valid
        // argument here.
        return events != nullptr && events->IsPressed(node);
    } else {
        return false;
    }
}

// Both tints multiply into the look's tint. The disabled one also lowers alpha to 0.7, so whatever
// lies behind shows through; the pressed one keeps alpha and only darkens.
const glm::vec4 kDisabledTint{0.5F, 0.5F, 0.52F, 0.7F};
const glm::vec4 kPressedTint{0.78F, 0.78F, 0.8F, 1.0F};
constexpr float kPressedScale = 0.94F;
const glm::vec4 kFieldText{0.12F, 0.13F, 0.18F, 1.0F};  // field and dropdown text without a style of its own

// How a subtree is drawn: a tint over every colour, a shrink for pressed controls, a clip for lists.
struct Look {
    // Tints multiply on the way down the tree: a disabled control inside another disabled one gets
    // red 0.5 * 0.5 = 0.25.
    glm::vec4 tint{1.0F};
    float scale = 1.0F;  // point' = point * scale + offset (drawable pixels)
    glm::vec2 offset{0.0F};
    bool clipped = false;
    Rect clip;         // drawable pixels, y down
    // Stays -1 until a list registers a clip; it goes into the key of each quad, so quads under
    // different clips stay in separate batches.
    int clip_id = -1;  // the frame's clip rect for `clip`

    glm::vec2 Map(glm::vec2 p) const { return p * scale + offset; }
    Rect Map(const Rect& r) const { return {Map(r.min), Map(r.max)}; }
};

// Rectangles that do not meet would give a max below the min. Raising max to min makes that an
// empty rectangle instead: 0..10 and 20..30 give min 20, max 10, then max 20, a width of zero.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    r.max = glm::max(r.max, r.min);
    return r;
}

TextAlign Horizontal(platform::TextAlignment a) {
    switch (a) {
        case platform::TextAlignment::TopLeft:
        case platform::TextAlignment::MiddleLeft:
        case platform::TextAlignment::BottomLeft:
            return TextAlign::Left;
        case platform::TextAlignment::TopRight:
        case platform::TextAlignment::MiddleRight:
        case platform::TextAlignment::BottomRight:
            return TextAlign::Right;
        // The middle column is whatever is neither left nor right.
        default:
            return TextAlign::Center;
    }
}

// 0 top, 1 middle, 2 bottom.
int Vertical(platform::TextAlignment a) {
    switch (a) {
        case platform::TextAlignment::TopLeft:
        case platform::TextAlignment::TopCenter:
        case platform::TextAlignment::TopRight:
            return 0;
        case platform::TextAlignment::BottomLeft:
        case platform::TextAlignment::BottomCenter:
        case platform::TextAlignment::BottomRight:
            return 2;
        default:
            return 1;
    }
}

// Filled either from a Text widget or by DefaultStyle. Sizes are in canvas units and become pixels
// only when multiplied by canvas_scale_.
struct TextStyle {
    int font_size = 40;  // canvas units
    glm::vec4 color{1.0F};
    glm::vec4 outline_color{0.0F, 0.0F, 0.0F, 1.0F};
    float outline_width = 0.0F;  // canvas units
    platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter;
    bool wrap = true;
    bool shrink_to_fit = false;
    int min_font_size = 0;  // canvas units
};

// What DrawText reports back, so that DrawFieldText can put the caret by the text. With drawn
// false the other members hold no placement and must not be used.
struct TextPlacement {
    bool drawn = false;
    glm::vec2 origin{0.0F};  // top-left of the text, drawable pixels before the look
    glm::vec2 size{0.0F};
    int pixel_size = 0;
};

// Walks one canvas tree at a time. The look travels down by value, so a change made for one node
// reaches its subtree but not its siblings; canvas_scale_ is shared state that Canvas must set
// before anything below it draws.
class Painter {
  public:
    Painter(RendererState& state, const InterfaceEvents* events) : state_(state), events_(events) {
        const glm::vec2 screen = platform::Screen().size_px;
        // Ratio of drawable pixels to screen pixels on each axis: a 2560 x 1440 drawable on a 1280
        // x 720 screen gives 2 and 2. A screen without size gives 1, which avoids a division by
        // zero.
        px_per_screen_ =
            screen.x > 0.0F && screen.y > 0.0F ? glm::vec2(state.drawable) / screen : glm::vec2(1.0F);
    }

    void Canvas(const platform::Canvas& canvas) {
        // Set before the walk, because font sizes, sprite borders and outlines are all scaled by
        // it. With a scale factor of 1.5 and 2 drawable pixels per screen pixel, a 40 unit font
        // starts from 120 pixels. A nested canvas is reached through Node and keeps the outer
        // canvas's scale.
        canvas_scale_ = canvas.ScaleFactor() * px_per_screen_.y;
        Look look;
        Node(canvas.GetNode(), look);
    }

  private:
    // An axis-aligned rectangle (drawable pixels) with its texture coordinates.
    void AddRect(const TextureRegion& texture, glm::vec2 min, glm::vec2 max, glm::vec2 uv_min,
                 glm::vec2 uv_max, glm::vec4 color, const Look& look) {
        // Colour is premultiplied here: white at alpha 0.5 becomes 0.5 in all four channels.
        // Callers must pass plain colour, or alpha would be applied twice.
        const glm::vec4 c{glm::vec3(color) * color.a, color.a};
        const QuadVertex corners[4] = {{{min.x, min.y, 0.0F}, {uv_min.x, uv_min.y}, c},
                                       {{max.x, min.y, 0.0F}, {uv_max.x, uv_min.y}, c},
                                       {{max.x, max.y, 0.0F}, {uv_max.x, uv_max.y}, c},
                                       {{min.x, max.y, 0.0F}, {uv_min.x, uv_max.y}, c}};
        state_.recording.AddQuad({texture.texture, Blend::Alpha, look.clip_id}, corners, texture.serial);
    }

    Rect ScreenRectOf(const platform::RectTransform& rect) const {
        const Rect screen = rect.ScreenRect();
        return {screen.min * px_per_screen_, screen.max * px_per_screen_};
    }

    // Takes the look by value and changes its own copy. The order is control look, own drawing,
    // then children, so a press or disabled tint covers the control and its contents, and children
    // lie over their parent.
    void Node(const platform::Node& node, Look look) {
        // Returning here leaves out the whole subtree, not just this node.
        if (!node.ActiveSelf() || node.IsDestroyed()) {
            return;
        }
        const auto* rect_transform = node.GetComponent<platform::RectTransform>();
        // A node without a RectTransform draws nothing itself, but its children are still visited.
        const Rect rect = rect_transform != nullptr ? ScreenRectOf(*rect_transform) : Rect{};
        ApplyControlLook(node, rect, look);
        if (rect_transform != nullptr) {
            // The node's address serves as the group key, since it differs for each living node.
            // It is set right before DrawOwn because the recursion into children sets theirs.
            state_.recording.SetGroup(reinterpret_cast<uintptr_t>(&node));
            DrawOwn(node, rect, look);
        }
        // The list's own picture is already drawn by now, under the outer clip only; the new clip
        // applies to the children.
        if (const auto* list = node.GetComponent<platform::ScrollList>();
            list != nullptr && list->Enabled() && rect_transform != nullptr) {
            // The clip is taken after the look, so a list inside a pressed control shrinks its
            // clip along with its contents. Inside another list the two clips are intersected, so
            // an inner list cannot show outside the outer one.
            const Rect mapped = look.Map(rect);
            look.clip = look.clipped ? Intersect(look.clip, mapped) : mapped;
            look.clipped = true;
            look.clip_id = state_.recording.AddClip({look.clip.min, look.clip.max});
            for (size_t i = 0; i < node.ChildCount(); ++i) {
                Node(node.Child(i), look);
            }
            return;
        }
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            Node(node.Child(i), look);
        }
    }

    // Picks at most one control per node, in the order button, slider, field, dropdown, and
    // changes the look only for that one. Disabled components are passed over.
    void ApplyControlLook(const platform::Node& node, const Rect& rect, Look& look) {
        const platform::Selectable* control = nullptr;
        if (const auto* button = node.GetComponent<platform::Button>();
            button != nullptr && button->Enabled()) {
            control = button;
        } else if (const auto* slider = node.GetComponent<platform::Slider>();
                   slider != nullptr && slider->Enabled() && slider->interactable) {
            // A slider the player cannot move is a display bar, drawn at full strength.
            control = slider;
        } else if (const auto* field = node.GetComponent<platform::InputField>();
                   field != nullptr && field->Enabled()) {
            control = field;
        } else if (const auto* drop = node.GetComponent<platform::Dropdown>();
                   drop != nullptr && drop->Enabled()) {
            control = drop;
        }
        // Plain nodes keep the look they inherited.
        if (control == nullptr) {
            return;
        }
        // A control that cannot be used is never shown as pressed, and is dimmed only when it asks
        // for it.
        if (!control->interactable) {
            if (control->dim_when_not_interactable) {
                look.tint *= kDisabledTint;
            }
        } else if (IsPressed(events_, node)) {
            look.tint *= kPressedTint;
            // Shrink around the control's centre: p -> c + (p - c) * k, then the outer look.
            const glm::vec2 c = rect.Center();
            // The offset must be computed before the scale changes, because Map still needs the
            // outer scale. With c = 100 and no outer look the offset becomes 6 and the scale 0.94:
            // point 100 stays at 100, while point 0 moves to 6.
            look.offset = look.Map(c * (1.0F - kPressedScale));
            look.scale *= kPressedScale;
        }
    }

    // Later parts lie over earlier ones: image, slider, text, then the contents of a field or
    // dropdown.
    void DrawOwn(const platform::Node& node, const Rect& rect, const Look& look) {
        if (const auto* image = node.GetComponent<platform::Image>(); image != nullptr && image->Enabled()) {
            DrawImage(*image, rect, look);
        }
        if (const auto* slider = node.GetComponent<platform::Slider>();
            slider != nullptr && slider->Enabled()) {
            DrawSlider(*slider, rect, look);
        }
        const platform::Node* parent = node.Parent();
        if (const auto* text = node.GetComponent<platform::Text>(); text != nullptr && text->Enabled()) {
            // A Text directly under a field or dropdown acts as its style: it lends font, colour
            // and rectangle, while the words come from the control. Only the immediate parent is
            // looked at.
            const auto* field = parent != nullptr ? parent->GetComponent<platform::InputField>() : nullptr;
            const auto* drop = parent != nullptr ? parent->GetComponent<platform::Dropdown>() : nullptr;
            const TextStyle style{text->font_size, text->color, text->outline_color, text->outline_width,
                                  text->alignment, text->wrap,  text->shrink_to_fit, text->min_font_size};
            if (field != nullptr && field->Enabled()) {
                DrawFieldText(*field, style, rect, look);
            } else if (drop != nullptr && drop->Enabled() && !drop->options.empty()) {
                // The value is clamped to the options: 7 with three options shows index 2. A
                // dropdown without options falls through to the Text's own words.
                DrawText(drop->options[static_cast<size_t>(
                             std::clamp<int>(drop->Value(), 0, static_cast<int>(drop->options.size()) - 1))],
                         style, rect, look);
            } else {
                DrawText(text->text, style, rect, look);
            }
            ++state_.stats.widgets;
        }
        // When a direct child has a Text, that child shows the content, so drawing it here as well
        // would print it twice.
        const bool styled = HasTextChild(node);
        if (const auto* field = node.GetComponent<platform::InputField>();
            field != nullptr && field->Enabled() && !styled) {
            DrawFieldText(*field, DefaultStyle(rect, platform::TextAlignment::MiddleLeft), Inset(rect), look);
        }
        if (const auto* drop = node.GetComponent<platform::Dropdown>(); drop != nullptr && drop->Enabled()) {
            DrawDropdown(*drop, rect, look, styled);
        }
    }

    static bool HasTextChild(const platform::Node& node) {
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            if (node.Child(i).GetComponent<platform::Text>() != nullptr) {
                return true;
            }
        }
        return false;
    }

    // Style for controls without a Text child, sized from the control's height. The rectangle is
    // in pixels, so the result is divided back to canvas units: 90 pixels at scale 1.5 give 90 *
    // 0.45 / 1.5 = 27. It never goes below 8.
    TextStyle DefaultStyle(const Rect& rect, platform::TextAlignment alignment) const {
        TextStyle style;
        style.font_size = std::max(8, static_cast<int>(rect.Size().y * 0.45F / canvas_scale_));
        style.color = kFieldText;
        style.alignment = alignment;
        return style;
    }

    Rect Inset(const Rect& rect) const {
        // Padding is a quarter of the height, on the left and right only: a control 80 pixels high
        // keeps 20 free at each side.
        const float pad = rect.Size().y * 0.25F;
        return {rect.min + glm::vec2(pad, 0.0F), rect.max - glm::vec2(pad, 0.0F)};
    }

    // Expects a rectangle before the look and maps it here, so callers must not map it themselves.
    // Fill is the share shown, counted from the left edge.
    void DrawSprite(const TextureRegion& texture, Rect rect, float fill, glm::vec4 color, const Look& look) {
        if (color.a <= 0.0F || fill <= 0.0F) {
            return;
        }
        fill = std::min(fill, 1.0F);
        // Fits the whole picture inside the rectangle and centres it: 64 x 32 in 100 x 100 gives k
        // = min(1.5625, 3.125), so it is drawn 100 x 50 with 25 pixels free above and below.
        if (texture.keep_aspect && texture.width > 0 && texture.height > 0) {
            const glm::vec2 size = rect.Size();
            const float k = std::min(size.x / static_cast<float>(texture.width),
                                     size.y / static_cast<float>(texture.height));
            const glm::vec2 fitted = glm::vec2(texture.width, texture.height) * k;
            rect.min = rect.Center() - fitted * 0.5F;
            rect.max = rect.min + fitted;
        }
        const Rect r = look.Map(rect);
        if (texture.slice > 0.0F && texture.width > 0 && texture.height > 0) {
            NineSlice(texture, r, fill, color, look);
            return;
        }
        // Position and texture coordinate are cut by the same share, so a partial fill uncovers
        // the picture instead of squeezing it: 0.25 of 200 pixels is 50 pixels showing the left
        // quarter.
        const float right = r.min.x + (r.max.x - r.min.x) * fill;
        AddRect(texture, r.min, {right, r.max.y}, texture.Uv({0.0F, 0.0F}), texture.Uv({fill, 1.0F}), color,
                look);
    }

    // Corners keep their size (the border in canvas units) while the middle stretches.
    void NineSlice(const TextureRegion& texture, Rect r, float fill, glm::vec4 color, const Look& look) {
        // The width is reduced before the borders are laid out, so a partly filled bar still ends
        // in its right border rather than being cut off.
        r.max.x = r.min.x + (r.max.x - r.min.x) * fill;
        const glm::vec2 size = r.Size();
        float border = texture.slice * canvas_scale_ * look.scale;
        // Opposite borders may meet but not overlap: a border of 22 on a bar 30 pixels high is cut
        // to 15, and the middle row disappears.
        border = std::min({border, size.x * 0.5F, size.y * 0.5F});
        // The same slice is read as texture pixels here: 16 of a 64 pixel wide texture is 0.25.
        // The borders on screen may be capped, but their texture share stays the same.
        const float bu = texture.slice / static_cast<float>(texture.width);
        const float bv = texture.slice / static_cast<float>(texture.height);
        const float xs[4] = {r.min.x, r.min.x + border, r.max.x - border, r.max.x};
        const float ys[4] = {r.min.y, r.min.y + border, r.max.y - border, r.max.y};
        const float us[4] = {0.0F, bu, 1.0F - bu, 1.0F};
        const float vs[4] = {0.0F, bv, 1.0F - bv, 1.0F};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Strips without area, such as the middle when the borders meet, add no quad.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) {
                    continue;
                }
                AddRect(texture, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, texture.Uv({us[x], vs[y]}),
                        texture.Uv({us[x + 1], vs[y + 1]}), color, look);
            }
        }
    }

    void DrawImage(const platform::Image& image, const Rect& rect, const Look& look) {
        // An image without a sprite name becomes a plain rectangle in the image's colour.
        const TextureRegion& texture =
            image.sprite.empty() ? state_.textures->White() : state_.textures->Get(image.sprite);
        DrawSprite(texture, rect, image.fill_amount, image.color * look.tint, look);
        ++state_.stats.widgets;
    }

    void DrawSlider(const platform::Slider& slider, const Rect& rect, const Look& look) {
        const glm::vec2 size = rect.Size();
        const float value = std::clamp(slider.NormalizedValue(), 0.0F, 1.0F);
        // A display bar fills its whole rect and has no knob.
        const bool bar_only = !slider.interactable;
        // A movable slider has a thin track, centred in height: 50 pixels high gives 16, and it
        // never gets thinner than 4.
        const float track_h = bar_only ? size.y : std::max(4.0F, size.y * 0.32F);
        const Rect track{{rect.min.x, rect.Center().y - track_h * 0.5F},
                         {rect.max.x, rect.Center().y + track_h * 0.5F}};
        const TextureRegion& bar = state_.textures->Get("ui/bar");
        // The dark track goes first at full width, so the coloured part lies over it and the rest
        // stays visible.
        DrawSprite(bar, track, 1.0F, glm::vec4(0.0F, 0.0F, 0.0F, 0.45F) * look.tint, look);
        DrawSprite(bar, track, value, glm::vec4(0.3F, 0.72F, 1.0F, 1.0F) * look.tint, look);
        if (bar_only) {
            ++state_.stats.widgets;
            return;
        }
        const float knob = size.y * 0.9F;
        // The knob's centre runs from the left edge to the right edge, so half of it hangs outside
        // at either end. At value 0.25 on a slider 200 pixels wide it sits 50 pixels in.
        const glm::vec2 at{rect.min.x + size.x * value, rect.Center().y};
        DrawSprite(state_.textures->Get("ui/circle"), {at - knob * 0.5F, at + knob * 0.5F}, 1.0F, look.tint,
                   look);
        ++state_.stats.widgets;
    }

    // Draws the content first, then the caret at a position derived from what DrawText returned.
    // An empty field can still show a caret.
    void DrawFieldText(const platform::InputField& field, TextStyle style, const Rect& rect,
                       const Look& look) {
        const std::string& content = field.GetText();
        TextPlacement placed;
        if (!content.empty()) {
            placed = DrawText(content, style, rect, look);
        }
        // The caret shows only with focus and in the first half of each second: visible at 3.2,
        // hidden at 3.7.
        if (!field.IsFocused() || std::fmod(state_.time_s, 1.0) >= 0.5) {
            return;
        }
        // Uses the size the text was really laid out at, which may differ from the style's after
        // shrinking. With no text drawn, the style's size is scaled to pixels instead, at least 1.
        const int px = placed.drawn
                           ? placed.pixel_size
                           : std::max(1, static_cast<int>(std::lround(style.font_size * canvas_scale_)));
        float x = 0.0F;
        const TextAlign align = Horizontal(style.alignment);
        if (placed.drawn) {
            // Origin and width are both before the look; DrawSprite then maps the caret just as it
            // mapped the text, so the two stay together in a pressed control.
            x = placed.origin.x + static_cast<float>(state_.text->Width(content, field.Caret(), px));
        } else {
            // With no text to measure, the caret stands where the alignment would anchor it: left
            // edge, right edge or centre.
            x = align == TextAlign::Left ? rect.min.x
                                         : (align == TextAlign::Right ? rect.max.x : rect.Center().x);
        }
        const float h = static_cast<float>(px) * 1.1F;
        const float y = rect.Center().y - h * 0.5F;
        // At 40 pixels the caret is 3.2 wide and 44 high; the minimum of 2 keeps it visible with
        // small fonts.
        const float w = std::max(2.0F, static_cast<float>(px) * 0.08F);
        DrawSprite(state_.textures->White(), {{x, y}, {x + w, y + h}}, 1.0F, style.color * look.tint, look);
    }

    void DrawDropdown(const platform::Dropdown& drop, const Rect& rect, const Look& look, bool styled) {
        if (!styled && !drop.options.empty()) {
            const int value = std::clamp<int>(drop.Value(), 0, static_cast<int>(drop.options.size()) - 1);
            Rect text_rect = Inset(rect);
            // Leaves room for the arrow. At 60 pixels high the text ends 15 + 30 = 45 pixels from
            // the right edge, while the arrow reaches from about 37 to 17 pixels from it.
            text_rect.max.x -= rect.Size().y * 0.5F;
            DrawText(drop.options[static_cast<size_t>(value)],
                     DefaultStyle(rect, platform::TextAlignment::MiddleLeft), text_rect, look);
        }
        const float s = rect.Size().y * 0.32F;
        const glm::vec2 c{rect.max.x - rect.Size().y * 0.45F, rect.Center().y};
        DrawSprite(state_.textures->Get("ui/arrow_down"), {c - s * 0.5F, c + s * 0.5F}, 1.0F,
                   kFieldText * look.tint, look);
        ++state_.stats.widgets;
    }

    // Lays the text out, places it by its alignment, and draws the outline under the fill. The
    // returned placement is before the look, and stays undrawn when there is nothing to show.
    TextPlacement DrawText(const std::string& content, const TextStyle& style, const Rect& rect,
                           const Look& look) {
        TextPlacement placed;
        // Fully transparent text drops its outline too.
        if (content.empty() || style.color.a <= 0.0F) {
            return placed;
        }
        TextCache& cache = *state_.text;
        // One layout for both layers, so the outline breaks its lines where the fill does.
        const TextLayout& layout =
            cache.Layout(content, FittingOf(style.font_size, style.min_font_size, style.wrap,
                                            style.shrink_to_fit, rect.Size(), canvas_scale_));
        const TextAlign align = Horizontal(style.alignment);
        // Outline width 0 asks for the fill. Both this pointer and the layout are used again after
        // the ring is fetched below, so the cache must keep them valid across that call.
        const TextureRegion* fill = cache.Get(layout, 0, align);
        if (fill == nullptr) {
            return placed;
        }
        const glm::vec2 size{fill->width, fill->height};
        glm::vec2 origin{0.0F};
        // Example: text 120 wide, centred in a rectangle from 100 to 400, starts at 250 - 60 =
        // 190.
        origin.x = align == TextAlign::Left    ? rect.min.x
                   : align == TextAlign::Right ? rect.max.x - size.x
                                               : rect.Center().x - size.x * 0.5F;
        const int vertical = Vertical(style.alignment);
        origin.y = vertical == 0 ? rect.min.y
                                 : (vertical == 2 ? rect.max.y - size.y : rect.Center().y - size.y * 0.5F);
        origin = glm::round(origin);  // whole pixels keep glyphs sharp
        const glm::vec4 color = style.color * look.tint;
        if (style.outline_width > 0.0F && style.outline_color.a > 0.0F) {
            // Rounded to whole pixels but at least 1, so a thin outline does not vanish on a small
            // canvas.
            const int outline =
                std::max(1, static_cast<int>(std::lround(style.outline_width * canvas_scale_)));
            if (const TextureRegion* ring = cache.Get(layout, outline, align)) {
                // The ring picture extends past the fill by the outline width, so it starts that
                // much further up and left: fill at (190, 40) with outline 3 puts the ring at
                // (187, 37).
                const glm::vec2 o = origin - glm::vec2(static_cast<float>(outline));
                glm::vec4 outline_color = style.outline_color * look.tint;
                // Makes the outline fade with its text: at text alpha 0.5, an opaque outline is
                // drawn at 0.5 as well.
                outline_color.a *= color.a;
                DrawSprite(*ring, {o, o + glm::vec2(ring->width, ring->height)}, 1.0F, outline_color, look);
            }
        }
        DrawSprite(*fill, {origin, origin + size}, 1.0F, color, look);
        placed.drawn = true;
        placed.origin = origin;
        placed.size = size;
        placed.pixel_size = layout.pixel_size;
        return placed;
    }

    RendererState& state_;
    // May be null; IsPressed handles that.
    const InterfaceEvents* events_;
    glm::vec2 px_per_screen_{1.0F};
    float canvas_scale_ = 1.0F;  // drawable pixels per canvas unit
};

}  // namespace

// Gathers the outermost enabled canvases of both roots, sorts them, and paints them one after
// another with a single Painter.
void DrawInterface(RendererState& state, platform::SceneManager& scenes, const InterfaceEvents* interface) {
    std::vector<const platform::Canvas*> canvases;
    for (platform::Node* root : {&scenes.Root(), &scenes.PersistentRoot()}) {
        for (const platform::Canvas* canvas : root->GetComponentsInChildren<platform::Canvas>()) {
            // A canvas inside another canvas is drawn as part of the outer one.
            const platform::Node* parent = canvas->GetNode().Parent();
            // The search starts at the parent, since the canvas would otherwise find itself. The
            // sort order of a nested canvas has no effect here.
            const bool nested = parent != nullptr && EnclosingCanvas(*parent) != nullptr;
            if (canvas->Enabled() && !nested && !canvas->GetNode().IsDestroyed()) {
                canvases.push_back(canvas);
            }
        }
    }
    // Stable, so canvases with equal order keep the order they were gathered in: those of the
    // scene root come before those of the persistent root.
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const platform::Canvas* a, const platform::Canvas* b) { return a->sort_order < b->sort_order; });
    // Must come before painting, as the painter adds its groups, clips and quads to this
    // recording.
    state.recording.BeginInterface();
    Painter painter(state, interface);
    for (const platform::Canvas* canvas : canvases) {
        painter.Canvas(*canvas);
    }
}

}  // namespace engine
