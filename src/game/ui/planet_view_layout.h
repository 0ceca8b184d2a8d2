// Builders of the main scene's interface: the planet view's fixed interface and the panels it holds. Each
// builder makes named widgets only; the controller finds and binds them when it prepares the interface.
#pragma once

#include "platform/scene.h"

namespace starhold {

// Everything under the canvas of scene 1: stats panel, planet title and buttons, building buttons, storage
// bar, bottom bar, windows, and the panels below, in drawing order.
void BuildMainInterface(platform::Node& canvas, platform::Node& safe_area);

// "Bubbles" with one resource area per main planet ("_bubbles_root00".."_bubbles_root04"), and the areas
// "BubblesColonyEvil" and "BubblesProtein".
void BuildBubbleAreas(platform::Node& safe_area);
// "Effects" over everything: the pools of flying numbers ("texts") and flying icons ("images").
void BuildEffectsLayer(platform::Node& canvas);
// The shop panel's contents (items tab and real-money tab) inside "ShopPanel".
void BuildShopPanel(platform::Node& shop_panel);
// The trader ship's button and its two info panels.
void BuildTraderShipPanel(platform::Node& safe_area);
// "WorldmapUI": the galaxy map's interface (its bottom panel with the manage and buy buttons).
void BuildWorldmapUI(platform::Node& safe_area);
// "SpaceLog" with its "Grid" and entry template, and the narrator caption.
void BuildSpaceLog(platform::Node& safe_area);

}  // namespace starhold
