// The layout of the info and event windows (a dimmed screen with a centred panel) and their look-up.
#include "game/ui/windows_panel.h"

#include <string>

#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

using platform::TextAlignment;
using ui::Box;
using ui::Fill;
using ui::Label;
using ui::MakeButton;
using ui::Paragraph;
using ui::Picture;

// A screen dimmed so far that nothing behind it reads, catching every touch, with a solid panel on it.
platform::Node& BuildWindow(platform::Node& safe, std::string_view name, glm::vec2 size) {
    platform::Node& window = Fill(safe, name);
    // The empty sprite gives a plain rectangle, which both dims the view and stops touches beside
    // the panel.
    Picture(window, "", ui::kBackdrop);
    platform::Node& panel = Box(window, WindowsPanel::kPanel, {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, size);
    Picture(panel, "ui/panel", ui::kWindowPanel);
    // Whatever the callers add to the panel afterwards stays unseen too, until the window itself
    // is shown.
    window.SetActive(false);
    // The inner panel is returned, not the window, so the widgets land one level down, where
    // Lookup's paths expect them.
    return panel;
}

// `x` is a share of the panel's width, and the button's bottom edge stays 36 units above the
// panel's. On the 920-wide panel 0.27 puts the centre at about 248, so the button covers about 98
// to 398.
platform::Node& WindowButton(platform::Node& panel, std::string_view name, const std::string& caption,
                             float x, platform::Color color) {
    platform::Node& button = Box(panel, name, {x, 1.0F}, {0.5F, 1.0F}, {0.0F, -36.0F}, {300.0F, 110.0F});
    MakeButton(button, color);
    Label(Fill(button, "Text"), caption, 44);
    return button;
}

// From the top of the 760-high panel the title takes 36 to 126, the text 140 to 560 and the
// buttons 614 to 724. OK covers 310 to 610 across and overlaps both Yes and No, so ShowInfoWindow
// must show either OK or the pair.
void BuildInfoWindow(platform::Node& safe) {
    platform::Node& panel = BuildWindow(safe, WindowsPanel::kInfoWindow, {920.0F, 760.0F});
    Label(Box(panel, WindowsPanel::kTitle, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 36.0F}, {840.0F, 90.0F}), "",
          54, TextAlignment::MiddleCenter, ui::kGold);
    Paragraph(Box(panel, WindowsPanel::kText, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 140.0F}, {820.0F, 420.0F}),
              "", 38);
    WindowButton(panel, WindowsPanel::kOkButton, "OK", 0.5F, ui::kButton);
    WindowButton(panel, WindowsPanel::kYesButton, "Yes", 0.27F, ui::kButtonGreen);
    WindowButton(panel, WindowsPanel::kNoButton, "No", 0.73F, ui::kButtonRed);
}

void BuildEventWindow(platform::Node& safe) {
    platform::Node& panel = BuildWindow(safe, WindowsPanel::kEventWindow, {920.0F, 860.0F});
    // Glow and picture share a centre 160 units down: 10 + 150 and 60 + 100. The glow is added
    // first to lie behind the picture.
    platform::Node& glow = Box(panel, "Glow", {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 10.0F}, {300.0F, 300.0F});
    Picture(glow, "ui/glow", {1.0F, 0.85F, 0.4F, 0.8F}).raycast_target = false;
    // No sprite yet; ShowEventWindow sets it for each event.
    Picture(Box(panel, WindowsPanel::kImage, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 60.0F}, {200.0F, 200.0F}),
            "");
    // The title ends at 380, the text runs from 390 to 690, and the button starts at 714 in the
    // 860-high panel. A taller text box would need a taller panel.
    Label(Box(panel, WindowsPanel::kTitle, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 290.0F}, {840.0F, 90.0F}), "",
          54, TextAlignment::MiddleCenter, ui::kGold);
    Paragraph(Box(panel, WindowsPanel::kText, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 390.0F}, {820.0F, 300.0F}),
              "", 38);
    WindowButton(panel, WindowsPanel::kButton, "OK", 0.5F, ui::kButton);
}

}  // namespace

void WindowsPanel::Build(platform::Node& safe_area) {
    // The order of these calls decides which window lies on top when both are open.
    BuildEventWindow(safe_area);
    BuildInfoWindow(safe_area);
}

void WindowsPanel::Lookup(platform::Node* safe_area) {
    using ui::Get;
    using ui::Path;
    // Each window is found before its parts, because the two use the same names for panel, title
    // and text; starting at the window keeps them apart. Run this after Build, and again if the
    // nodes are ever rebuilt, as the pointers refer to those very nodes.
    InfoWindow = Get(safe_area, kInfoWindow);
    InfoWindowTitle = Get<platform::Text>(InfoWindow, Path(kPanel, kTitle));
    InfoWindowText = Get<platform::Text>(InfoWindow, Path(kPanel, kText));
    InfoWindowOk = Get<platform::Button>(InfoWindow, Path(kPanel, kOkButton));
    InfoWindowYes = Get<platform::Button>(InfoWindow, Path(kPanel, kYesButton));
    InfoWindowNo = Get<platform::Button>(InfoWindow, Path(kPanel, kNoButton));
    EventWindow = Get(safe_area, kEventWindow);
    EventWindowImage = Get<platform::Image>(EventWindow, Path(kPanel, kImage));
    EventWindowTitle = Get<platform::Text>(EventWindow, Path(kPanel, kTitle));
    EventWindowText = Get<platform::Text>(EventWindow, Path(kPanel, kText));
    EventWindowButton = Get<platform::Button>(EventWindow, Path(kPanel, kButton));
}

}  // namespace starhold
