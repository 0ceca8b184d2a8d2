// The interface shell's panels: they live with the controller, one allocation for all, and a source includes
// the headers of those it uses.
#include "game/ui/base_interface.h"

#include <memory>

#include "game/ui/bottom_bar_panel.h"
#include "game/ui/bubble_areas_panel.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/effects_panel.h"
#include "game/ui/planet_centre_panel.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/shop_panel.h"
#include "game/ui/stats_panel.h"
#include "game/ui/trader_ship_panel.h"
#include "game/ui/windows_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

// Holds the interface shell's panels by value in one heap object and hands each out by reference.
// The constructor creates them together, so the accessors can dereference panels_ without a null
// check, and a reference stays valid as long as the controller does. The accessors are const yet
// return mutable panels, because constness stops at the pointer.
struct BaseInterface::Panels {
    StatsPanel stats;
    PlanetHeaderPanel header;
    PlanetCentrePanel centre;
    BuildButtonsPanel build_buttons;
    BottomBarPanel bottom_bar;
    WindowsPanel windows;
    ShopPanel shop;
    TraderShipPanel trader_ship;
    BubbleAreasPanel bubble_areas;
    EffectsPanel effects;
};

BaseInterface::BaseInterface() : panels_(std::make_unique<Panels>()) {}
// Defined here, where Panels is complete: unique_ptr cannot delete an incomplete type, so a
// default in the header would fail to compile wherever it was used.
BaseInterface::~BaseInterface() = default;

StatsPanel& BaseInterface::Stats() const {
    return panels_->stats;
}
PlanetHeaderPanel& BaseInterface::Header() const {
    return panels_->header;
}
PlanetCentrePanel& BaseInterface::Centre() const {
    return panels_->centre;
}
BuildButtonsPanel& BaseInterface::BuildButtons() const {
    return panels_->build_buttons;
}
BottomBarPanel& BaseInterface::BottomBar() const {
    return panels_->bottom_bar;
}
WindowsPanel& BaseInterface::Windows() const {
    return panels_->windows;
}
ShopPanel& BaseInterface::Shop() const {
    return panels_->shop;
}
TraderShipPanel& BaseInterface::TraderShip() const {
    return panels_->trader_ship;
}
BubbleAreasPanel& BaseInterface::BubbleAreas() const {
    return panels_->bubble_areas;
}
EffectsPanel& BaseInterface::Effects() const {
    return panels_->effects;
}

}  // namespace starhold
