// Layout of the space log (a column at the left, below the planet's header) and of the narrator caption.
#include "game/ui/god_message.h"
#include "game/ui/planet_view_layout.h"
#include "game/ui/space_log.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr float kLogLeft = 16.0F;  // canvas units from the safe area's left edge
constexpr float kLogTop = 600.0F;  // below the stats panel and the planet's header (arrows, balance, storage)
constexpr glm::vec2 kEntrySize{760.0F, 110.0F};  // room for two lines of text
constexpr float kPictureSize = 72.0F;
constexpr int kEntryFontSize = 27;
constexpr int kCaptionFontSize = 64;
const platform::Color kEntryColor{0.07F, 0.10F, 0.24F, 0.62F};  // translucent: the planet shows through

// The entry template: a translucent button with a round picture holder at the left and the text beside it.
void BuildEntryTemplate(platform::Node& grid) {
    platform::Node& entry = ui::Box(grid, "Message", {0.0F, 0.0F}, {0.0F, 0.0F}, {0.0F, 0.0F}, kEntrySize);
    ui::MakeButton(entry, kEntryColor);
    platform::Node& background =
        ui::Box(entry, "Background", {0.0F, 0.5F}, {0.0F, 0.5F}, {12.0F, 0.0F}, {kPictureSize, kPictureSize});
    ui::Picture(background, "ui/circle", ui::kPanelDark);
    ui::Picture(ui::Fill(background, "Picture", 8.0F), "icon/info");
    platform::Node& text = ui::Fill(entry, "Text");
    auto* rect = text.GetComponent<platform::RectTransform>();
    const float left = 12.0F + kPictureSize + 12.0F;  // canvas units left of the text
    const float right = 14.0F;
    rect->size_delta = {-(left + right), -8.0F};
    rect->anchored_position = {(left - right) / 2.0F, 0.0F};
    ui::Paragraph(text, "", kEntryFontSize, platform::TextAlignment::MiddleLeft);
    entry.SetActive(false);
}

}  // namespace

void BuildSpaceLog(platform::Node& safe_area) {
    const float column_height =
        static_cast<float>(SpaceLog::kMaxChildren) * (kEntrySize.y + SpaceLog::kEntrySpacing);
    platform::Node& holder = ui::Box(safe_area, "SpaceLog", {0.0F, 0.0F}, {0.0F, 0.0F}, {kLogLeft, kLogTop},
                                     {kEntrySize.x, column_height});
    platform::Node& log = ui::Fill(holder, "Log");
    BuildEntryTemplate(ui::Fill(log, "Grid"));
    log.SetActive(false);
    holder.AddComponent<SpaceLog>();

    // The narrator caption's template: a full-width line of large gold text, hidden.
    platform::Node& god = ui::Fill(safe_area, "GodMessage");
    platform::Node& caption = god.AddChild("Caption");
    auto& rect = caption.AddComponent<platform::RectTransform>();
    rect.anchor_min = {0.0F, 0.0F};
    rect.anchor_max = {1.0F, 0.0F};
    rect.size_delta = {-80.0F, 220.0F};
    rect.anchored_position = {0.0F, 0.0F};
    platform::Text& label = ui::Paragraph(ui::Fill(caption, "Text"), "", kCaptionFontSize,
                                          platform::TextAlignment::MiddleCenter, ui::kGold);
    label.outline_width = 3.0F;
    caption.SetActive(false);
    god.AddComponent<GodMessage>();
}

}  // namespace starhold
