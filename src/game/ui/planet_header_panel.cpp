// The planet header's layout (title line, balance, production line, storage bar) and its look-up.
#include "game/ui/planet_header_panel.h"

#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

using platform::TextAlignment;
using ui::Box;
using ui::Fill;
using ui::Label;
using ui::MakeButton;
using ui::Picture;

// Stacks the rows by offsets from the header's top: title 16 to 106, balance 116 to 196,
// production 196 to 252, storage 256 to 326. A row that grows needs the ones below it moved as
// well, since nothing here arranges them automatically.
void PlanetHeaderPanel::Build(platform::Node& planet_ui) {
    platform::Node& header =
        Box(planet_ui, kRoot, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, kTop}, {1056.0F, kHeight});
    // Builds both arrows from one description, mirrored: anchor, pivot and the sign of the 8 unit
    // margin change with the side. Only the right arrow carries the mark for a new planet, and
    // Lookup expects it there.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        platform::Node& arrow =
            Box(header, left ? kPlanetLeftButton : kPlanetRightButton, {left ? 0.0F : 1.0F, 0.0F},
                {left ? 0.0F : 1.0F, 0.0F}, {left ? 8.0F : -8.0F, 6.0F}, {110.0F, 110.0F});
        MakeButton(arrow, ui::kButton, "ui/circle");
        Picture(Box(arrow, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}),
                left ? "ui/chevron_left" : "ui/chevron_right");
        if (!left) {
            ui::NewMark(arrow, kPlanetNewMark);
        }
    }
    // 800 units centred in 1056 leave 128 on each side. The arrows take up 118 of that, so a
    // full-width title keeps 10 units clear of them.
    Label(Box(header, kPlanetText, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 16.0F}, {800.0F, 90.0F}), "", 64);

    platform::Node& score = Box(header, kScore, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 116.0F}, {700.0F, 80.0F});
    // The icon ends at -150 and the number starts at -138 from the middle. The number is
    // left-aligned, so the icon stays in place while the balance gains digits.
    Picture(Box(score, kScoreImage, {0.5F, 0.5F}, {1.0F, 0.5F}, {-150.0F, 0.0F}, {72.0F, 72.0F}),
            "icon/currency/0");
    Label(Box(score, kScoreText, {0.5F, 0.5F}, {0.0F, 0.5F}, {-138.0F, 0.0F}, {420.0F, 80.0F}), "0", 62,
          TextAlignment::MiddleLeft, ui::kGold);

    platform::Node& production =
        Box(header, kProductionLine, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 196.0F}, {760.0F, 56.0F});
    // Right-aligned with its edge 40 units right of the middle, so a longer rate grows to the
    // left, away from the boost marker that begins at 60.
    Label(Box(production, kDPSText, {0.5F, 0.5F}, {1.0F, 0.5F}, {40.0F, 0.0F}, {420.0F, 56.0F}), "", 38,
          TextAlignment::MiddleRight, ui::kGreen);
    // The timer is a child of the icon, so switching this one node shows or hides both.
    platform::Node& boost =
        Box(production, kBoostIcon, {0.5F, 0.5F}, {0.0F, 0.5F}, {60.0F, 0.0F}, {56.0F, 56.0F});
    Picture(boost, "icon/boost");
    Label(Box(boost, kBoostTimer, {1.0F, 0.5F}, {0.0F, 0.5F}, {8.0F, 0.0F}, {200.0F, 50.0F}), "", 32,
          TextAlignment::MiddleLeft, ui::kGold);
    boost.SetActive(false);
    platform::Node& boost_add =
        Box(production, kBoostAddButton, {1.0F, 0.5F}, {1.0F, 0.5F}, {0.0F, 0.0F}, {64.0F, 56.0F});
    MakeButton(boost_add, ui::kButtonGreen, "ui/panel_small");
    Picture(Box(boost_add, "Icon", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {44.0F, 44.0F}), "icon/boost");

    platform::Node& storage =
        Box(header, kStorageBar, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 256.0F}, {900.0F, 70.0F});
    Picture(Box(storage, "Icon", {0.0F, 0.5F}, {0.0F, 0.5F}, {0.0F, 0.0F}, {64.0F, 64.0F}), "icon/storage");
    // Starts at 76, after the 64 wide icon, and ends at 756. The add button and the extender
    // marker begin at 772, so a wider slider would run under them.
    platform::Node& slider =
        Box(storage, kStorageSlider, {0.0F, 0.5F}, {0.0F, 0.5F}, {76.0F, 0.0F}, {680.0F, 56.0F});
    // Display only: the player cannot change the storage level by dragging.
    slider.AddComponent<platform::Slider>().interactable = false;
    Label(Box(slider, kStorageTitle, {0.0F, 0.5F}, {0.0F, 0.5F}, {20.0F, 0.0F}, {500.0F, 50.0F}), "", 28,
          TextAlignment::MiddleLeft, {1.0F, 1.0F, 1.0F, 0.7F});
    Label(Box(slider, kStoragePercent, {1.0F, 0.5F}, {1.0F, 0.5F}, {-16.0F, 0.0F}, {120.0F, 50.0F}), "0%", 30,
          TextAlignment::MiddleRight);
    // Hangs from the storage bar's lower edge and covers 326 to 360 below the header's top. That
    // is 30 units past the header's own height, so whatever is placed beneath must leave room for
    // it.
    platform::Node& full =
        Box(storage, kStorageFull, {0.0F, 1.0F}, {0.0F, 0.0F}, {76.0F, 0.0F}, {680.0F, 34.0F});
    Label(full, "", 26, TextAlignment::MiddleCenter, ui::kRed);
    full.SetActive(false);
    // Takes exactly the same place and size as the add button below, so the two are laid out as
    // alternatives. The header starts with the marker hidden and the button shown.
    platform::Node& extender =
        Box(storage, kExtenderMarker, {1.0F, 0.5F}, {1.0F, 0.5F}, {-8.0F, 0.0F}, {120.0F, 56.0F});
    Picture(extender, "ui/panel_small", {0.9F, 0.7F, 0.1F, 0.85F});
    Label(Fill(extender, "Text"), "x24", 30);
    extender.SetActive(false);
    platform::Node& add =
        Box(storage, kStorageAddButton, {1.0F, 0.5F}, {1.0F, 0.5F}, {-8.0F, 0.0F}, {120.0F, 56.0F});
    MakeButton(add, ui::kButtonGreen, "ui/panel_small");
    Label(Fill(add, "Text"), "+", 44);
}

// Can only succeed after Build has made the nodes, as each path repeats the nesting used there.
// The root is found first because the rest is searched from it; without it the other pointers
// become null too.
void PlanetHeaderPanel::Lookup(platform::Node* planet_ui) {
    using ui::Get;
    using ui::Path;
    root = Get(planet_ui, kRoot);
    PlanetText = Get<platform::Text>(root, kPlanetText);
    PlanetLeftButton = Get<platform::Button>(root, kPlanetLeftButton);
    PlanetRightButton = Get<platform::Button>(root, kPlanetRightButton);
    PlanetNewMark = Get(root, Path(kPlanetRightButton, kPlanetNewMark));
    ScoreImage = Get<platform::Image>(root, Path(kScore, kScoreImage));
    ScoreText = Get<platform::Text>(root, Path(kScore, kScoreText));
    ProductionLine = Get(root, kProductionLine);
    DPSText = Get<platform::Text>(root, Path(kProductionLine, kDPSText));
    // The same node is kept twice, once to switch the marker on and off and once as the image to
    // change its picture.
    BoostIcon = Get(root, Path(kProductionLine, kBoostIcon));
    BoostIconImage = Get<platform::Image>(root, Path(kProductionLine, kBoostIcon));
    BoostTimerText = Get<platform::Text>(root, Path(kProductionLine, kBoostIcon, kBoostTimer));
    // Uses `Find` instead of `Get`, so a header without this button is accepted without a log line
    // and the pointer is just null.
    BoostAddButton = ui::Find<platform::Button>(root, Path(kProductionLine, kBoostAddButton));
    StorageBar = Get(root, kStorageBar);
    StorageSlider = Get<platform::Slider>(root, Path(kStorageBar, kStorageSlider));
    StorageTitleText = Get<platform::Text>(root, Path(kStorageBar, kStorageSlider, kStorageTitle));
    StoragePercentText = Get<platform::Text>(root, Path(kStorageBar, kStorageSlider, kStoragePercent));
    StorageFullLine = Get(root, Path(kStorageBar, kStorageFull));
    ExtenderMarker = Get(root, Path(kStorageBar, kExtenderMarker));
    StorageAddButton = Get(root, Path(kStorageBar, kStorageAddButton));
}

}  // namespace starhold
