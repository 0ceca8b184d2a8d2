// Small builders for the interface's widgets and the palette they share, so every panel looks the same.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/widgets.h"

namespace starhold::ui {

// The children of a planet's buy button (the planet view's and the map panel's): caption, price icon, price.
inline constexpr std::string_view kBuyCaption = "Caption";
inline constexpr std::string_view kBuyIcon = "Icon";
inline constexpr std::string_view kBuyPrice = "Text";

// The palette: deep-blue translucent panels, light text, gold for prices and the premium currency.
inline const platform::Color kPanel{0.07F, 0.10F, 0.24F, 0.80F};
inline const platform::Color kPanelDark{0.03F, 0.05F, 0.14F, 0.92F};
inline const platform::Color kButton{0.20F, 0.42F, 0.85F, 1.0F};
inline const platform::Color kButtonGreen{0.18F, 0.62F, 0.36F, 1.0F};
inline const platform::Color kButtonRed{0.75F, 0.22F, 0.25F, 1.0F};
inline const platform::Color kText{0.92F, 0.95F, 1.0F, 1.0F};
inline const platform::Color kTextDim{0.65F, 0.72F, 0.85F, 1.0F};
inline const platform::Color kGold{1.0F, 0.84F, 0.30F, 1.0F};
inline const platform::Color kGreen{0.60F, 0.95F, 0.60F, 1.0F};
inline const platform::Color kRed{1.0F, 0.35F, 0.35F, 1.0F};
inline const platform::Color kOutline{0.02F, 0.03F, 0.10F, 0.85F};
// What lies under a window over the game: dim enough that nothing behind it reads, and the window's solid
// panel.
inline const platform::Color kBackdrop{0.0F, 0.0F, 0.02F, 0.92F};
inline const platform::Color kWindowPanel{0.08F, 0.12F, 0.30F, 1.0F};
// The shop covers the whole screen.
inline const platform::Color kScreenBackground{0.02F, 0.03F, 0.09F, 1.0F};

// The portrait column the interface is laid out in, canvas units wide; on a wider screen it stays centred.
inline constexpr float kColumnWidth = 1080.0F;

// A node placed at one anchor point of its parent (canvas units, y down): `pivot` of the node sits at the
// anchor + `position`, with size `size`.
platform::Node& Box(platform::Node& parent, std::string_view name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size);
// A node covering its whole parent, less `inset` on every side.
platform::Node& Fill(platform::Node& parent, std::string_view name, float inset = 0.0F);
// A node centred across its parent, `width` wide, from `top` below the parent's top edge to `bottom` above
// its bottom edge: a part of the portrait column that grows with the screen's height.
platform::Node& Column(platform::Node& parent, std::string_view name, float width, float top = 0.0F,
                       float bottom = 0.0F);
// A picture on the node (empty sprite: a plain rectangle of `color`).
platform::Image& Picture(platform::Node& node, const std::string& sprite, platform::Color color = kText);
// A line of text on the node, outlined so it reads over the planet. It keeps to one line (and to its own
// line breaks) and shrinks to fit its rect, down to kShrinkFloor of its size.
platform::Text& Label(platform::Node& node, const std::string& text, int font_size,
                      platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter,
                      platform::Color color = kText);
// The same for running text (window texts, descriptions): it breaks into lines at spaces and shrinks when its
// lines would not fit the rect's height.
platform::Text& Paragraph(platform::Node& node, const std::string& text, int font_size,
                          platform::TextAlignment alignment = platform::TextAlignment::TopCenter,
                          platform::Color color = kText);
inline constexpr float kShrinkFloor = 0.6F;  // the smallest share of its size a text shrinks to
// A button with a rounded background; its picture catches the pointer.
platform::Button& MakeButton(platform::Node& node, platform::Color color = kButton,
                             const std::string& sprite = "ui/button");
// Shows or hides a node that may be missing (an element the interface does not have).
void Show(platform::Node* node, bool state);
// Shows or hides the node of a widget that may be missing.
template <class T>
void Show(T* widget, bool state) {
    if (widget != nullptr) {
        widget->GetNode().SetActive(state);
    }
}

// The small "new" mark in a button's top-right corner, hidden.
platform::Node& NewMark(platform::Node& parent, std::string_view name);

}  // namespace starhold::ui
