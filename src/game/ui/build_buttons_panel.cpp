// The building buttons' layout (two rows of five, each with picture, title, price and production) and their
// look-up.
#include "game/ui/build_buttons_panel.h"

#include <string>

#include "platform/services.h"

#include "game/ui/bottom_bar_panel.h"
#include "game/ui/panel_lookup.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The price row: the currency icon at the left and the price beside it.
constexpr glm::vec2 kCurrencyAt{12.0F, 152.0F};
constexpr glm::vec2 kCurrencySize{40.0F, 40.0F};
// The icon ends at x = 52 and the price starts 2 units later; both are centred on y = 172, so
// moving one means moving the other.
constexpr glm::vec2 kPriceAt{54.0F, 148.0F};
constexpr glm::vec2 kPriceSize{140.0F, 48.0F};
constexpr glm::vec2 kButtonSize{200.0F, 242.0F};
// 200 less 12 at each side gives 176.
constexpr float kRowWidth = kButtonSize.x - 2.0F * kCurrencyAt.x;  // the row, centred on the button
const platform::Color kUnknownOutline{0.10F, 0.12F, 0.22F, 1.0F};  // the picture of a kind not yet known

}  // namespace

using platform::TextAlignment;
using ui::Box;
using ui::Fill;
using ui::Label;
using ui::MakeButton;
using ui::Picture;

// Creates the nodes with empty titles, prices and production lines; Lookup later finds them by the
// same names, and ShowPriceRow rearranges the price row.
void BuildButtonsPanel::Build(platform::Node& planet_ui) {
    platform::Node& bar = Box(planet_ui, kRoot, {0.5F, 1.0F}, {0.5F, 1.0F},
                              {0.0F, -BottomBarPanel::kHeight - kAboveBottomBar}, {1056.0F, kHeight});
    Picture(bar, "ui/panel", ui::kPanel);
    for (int k = 0; k < kButtons; ++k) {
        const int column_index = k % 5;
        const int row_index = k / 5;
        const auto col = static_cast<float>(column_index);
        const auto row = static_cast<float>(row_index);
        // The steps are the button size plus a gap: 206 is 200 + 6 across, 250 is 242 + 8 down.
        // Button 7 is column 2, row 1, and lands at (426, 264); the last column ends at 1038 of
        // the bar's 1056.
        platform::Node& button = Box(bar, std::string(kButton) + std::to_string(k), {0.0F, 0.0F},
                                     {0.0F, 0.0F}, {14.0F + 206.0F * col, 14.0F + 250.0F * row}, kButtonSize);
        MakeButton(button, ui::kButton);
        Picture(Box(button, kImage, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 10.0F}, {96.0F, 96.0F}),
                "icon/building/" + std::to_string(k));
        // The texts stack without overlapping: title 108 to 148, price 148 to 196, production 198
        // to 234, inside a height of 242. A taller line needs the ones below it moved.
        Label(Box(button, kTitle, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 108.0F}, {192.0F, 40.0F}), "", 28);
        Picture(Box(button, kCurrency, {0.0F, 0.0F}, {0.0F, 0.0F}, kCurrencyAt, kCurrencySize),
                "icon/currency/0");
        Label(Box(button, kPrice, {0.0F, 0.0F}, {0.0F, 0.0F}, kPriceAt, kPriceSize), "", 34,
              TextAlignment::MiddleLeft, ui::kGold);
        Label(Box(button, kProduction, {0.5F, 0.0F}, {0.5F, 0.0F}, {0.0F, 198.0F}, {192.0F, 36.0F}), "", 26,
              TextAlignment::MiddleCenter, ui::kGreen);
    }
    ui::NewMark(bar, kBuildingNewMark);
    // The pivot is the hint's lower left corner, so it floats 6 units above the bar's top edge,
    // over the first column.
    platform::Node& hint =
        Box(bar, kFirstBuildingHint, {0.0F, 0.0F}, {0.0F, 1.0F}, {14.0F, -6.0F}, {360.0F, 80.0F});
    Picture(hint, "ui/panel_small", {0.95F, 0.75F, 0.15F, 0.95F});
    Label(Fill(hint, kFirstBuildingHintText), "", 34, TextAlignment::MiddleCenter, {0.1F, 0.08F, 0.0F, 1.0F})
        .outline_width = 0.0F;
    hint.SetActive(false);
}

// Price shows icon and text, Unknown shows the text alone, and Hidden shows neither. The text
// itself is left to the caller.
void BuildButtonsPanel::ShowPriceRow(const BuildingButtonUI& ui, PriceRow row) {
    ui::Show(ui.currency, row == PriceRow::Price);
    ui::Show(ui.price, row != PriceRow::Hidden);
    if (ui.image != nullptr) {
        // Both colours are written on each call, so a button that leaves the Unknown state gets
        // its normal picture back.
        ui.image->color = row == PriceRow::Unknown ? kUnknownOutline : ui::kText;
    }
    if (ui.price == nullptr) {
        return;
    }
    const bool unknown = row == PriceRow::Unknown;
    ui.price->alignment = unknown ? TextAlignment::MiddleCenter : TextAlignment::MiddleLeft;
    if (auto* rect = ui.price->GetNode().GetComponent<platform::RectTransform>()) {
        // Without the icon the text takes the whole row, x from 12 to 188, whose middle is the
        // button's own centre at 100. Otherwise it returns to its place beside the icon, so the
        // states can follow each other in any order.
        rect->anchored_position = unknown ? glm::vec2(kCurrencyAt.x, kPriceAt.y) : kPriceAt;
        rect->size_delta = unknown ? glm::vec2(kRowWidth, kPriceSize.y) : kPriceSize;
    }
}

void BuildButtonsPanel::Lookup(platform::Node* planet_ui) {
    using ui::Get;
    BuildButtonsBar = Get(planet_ui, kRoot);
    BuildingNewMark = Get(BuildButtonsBar, kBuildingNewMark);
    FirstBuildingHint = Get(BuildButtonsBar, kFirstBuildingHint);
    // The text is a child of the hint, not of the bar, hence the two-part path.
    FirstBuildingHintText =
        Get<platform::Text>(BuildButtonsBar, ui::Path(kFirstBuildingHint, kFirstBuildingHintText));
    for (int k = 0; k < kButtons; ++k) {
        // This local does not hide the namespace: a name before :: is looked up among namespaces
        // and types only, so ui::Find still works below.
        BuildingButtonUI& ui = buildingButtons[static_cast<size_t>(k)];
        ui.root = ui::Find(BuildButtonsBar, std::string(kButton) + std::to_string(k));
        if (ui.root == nullptr) {
            platform::LogError("Buiding button id " + std::to_string(k) + " not found!");
            // One missing button does not stop the others. Its root is null afterwards and its
            // remaining pointers are not touched, so check them before use.
            continue;
        }
        // The Button component sits on the root node itself, while the picture and texts are child
        // nodes found by name.
        ui.button = ui.root->GetComponent<platform::Button>();
        ui.image = Get<platform::Image>(ui.root, kImage);
        ui.title = Get<platform::Text>(ui.root, kTitle);
        ui.price = Get<platform::Text>(ui.root, kPrice);
        ui.production = Get<platform::Text>(ui.root, kProduction);
        ui.currency = Get<platform::Image>(ui.root, kCurrency);
    }
}

}  // namespace starhold
