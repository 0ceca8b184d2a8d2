// The shop's items tab as data: one entry per cell of the items list, in the list's order.
#pragma once

#include <array>

namespace starhold {

enum class ShopEffect {
    Hidden,    // the cell is not shown and takes no place in the list
    Extender,  // the permanent storage extender, then the shop closes
    Boost,     // boost_hours of the boost kind boost_kind
    Chest,     // a chest of chest_elements random elements
};

struct ShopOffer {
    ShopEffect effect;
    const char* title_key;
    const char* description_key;
    const char* icon;  // sprite of the cell's picture
    int price_gold;
    int boost_hours;
    int boost_kind;  // production multiplier
    int chest_elements;
};

// Hidden cells keep their place among the list's children so the indices stay those of the scene.
inline constexpr std::array<ShopOffer, 9> kShopOffers{{
    {ShopEffect::Extender, "storage_extender", "storage_extender_desc", "icon/storage", 500, 0, 0, 0},
    {ShopEffect::Hidden, "", "", "", 0, 0, 0, 0},
    {ShopEffect::Hidden, "", "", "", 0, 0, 0, 0},
    {ShopEffect::Boost, "1h_boost", "boost_desc", "icon/boost", 100, 1, 2, 0},
    {ShopEffect::Boost, "10h_boost", "boost_desc3", "icon/boost", 500, 10, 3, 0},
    {ShopEffect::Boost, "48h_boost", "boost_desc5", "icon/boost", 1500, 48, 5, 0},
    {ShopEffect::Chest, "1rnd_element", "element_used_for", "icon/element/0", 100, 0, 0, 1},
    {ShopEffect::Chest, "5rnd_element", "element_used_for", "icon/element/1", 500, 0, 0, 8},
    {ShopEffect::Chest, "10rnd_element", "element_used_for", "icon/element/2", 1000, 0, 0, 20},
}};

// The items list's geometry, canvas units.
inline constexpr float kShopCellWidth = 300.0F;
inline constexpr float kShopCellSpacing = 30.0F;
inline constexpr float kShopListPaddingLeft = 45.0F;
inline constexpr float kShopListPaddingRight = 45.0F;
inline constexpr int kShopVisibleItems = 7;  // cells that are not hidden

}  // namespace starhold
