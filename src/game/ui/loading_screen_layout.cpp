// Layout of the loading screen on the 1080x1920 portrait reference.
#include "game/ui/loading_screen_layout.h"

#include "platform/widgets.h"

#include "game/services/localize.h"
#include "game/ui/loading_progress.h"
#include "game/ui/ui_kit.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

const platform::Color kStatusColor{0.85F, 0.90F, 1.0F, 1.0F};
const platform::Color kTitleColor{1.0F, 0.93F, 0.72F, 1.0F};
const platform::Color kTaglineColor{0.70F, 0.80F, 1.0F, 1.0F};
const platform::Color kFrameColor{0.30F, 0.40F, 0.70F, 0.55F};

}  // namespace

// Positions are offsets from an anchor given as a fraction of the parent, with y growing downwards
// from the top. The panel is left active, and the title and tagline are looked up once, at the
// time of building.
platform::Node& BuildLoadingScreen(platform::Node& canvas, const std::string& name) {
    platform::Node& screen = ui::Fill(canvas, name);
    // The picture takes every touch: nothing below reacts while the game starts.
    ui::Picture(screen, "bg/stars", platform::Color{1.0F});

    platform::Node& title =
        ui::Box(screen, "Title", {0.5F, 0.0F}, {0.5F, 0.5F}, {0.0F, 300.0F}, {1000.0F, 200.0F});
    platform::Text& title_text =
        ui::Label(title, Localize("game_title"), 150, platform::TextAlignment::MiddleCenter, kTitleColor);
    title_text.outline_width = 5.0F;
    ui::Label(ui::Box(screen, "Tagline", {0.5F, 0.0F}, {0.5F, 0.5F}, {0.0F, 430.0F}, {1000.0F, 70.0F}),
              Localize("game_tagline"), 44, platform::TextAlignment::MiddleCenter, kTaglineColor);

    // Centred 20 units above the middle and 980 high, so on the 1920 reference it ends at 1430,
    // above the progress frame that begins near 1469.
    platform::Node& art =
        ui::Box(screen, "Picture", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.0F, -20.0F}, {980.0F, 980.0F});
    // Gives up its touches because the star field behind already takes them for the whole screen.
    ui::Picture(art, "art/loading").raycast_target = false;

    // The bar sits in a frame that reads against the dark sky even while it is empty.
    ui::Picture(ui::Box(screen, "ProgressFrame", {0.5F, 0.78F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {784.0F, 58.0F}),
                "ui/bar", kFrameColor)
        .raycast_target = false;
    // Same anchor and pivot as the frame, but 24 units smaller each way, which leaves a border of
    // 12 all round. Move both together.
    platform::Node& bar =
        ui::Box(screen, "Progress", {0.5F, 0.78F}, {0.5F, 0.5F}, {0.0F, 0.0F}, {760.0F, 34.0F});
    // The player must not drag this slider; LoadingProgress sets its value. It is added first so
    // that LoadingProgress, which looks for a Slider on its own node, finds it from Awake on.
    bar.AddComponent<platform::Slider>().interactable = false;
    bar.AddComponent<LoadingProgress>();

    platform::Node& line = screen.AddChild("TextLoading");
    auto& rect = line.AddComponent<platform::RectTransform>();
    // Stretches with the screen instead of having a fixed size: from 80% to 90% of the height,
    // which is 1536 to 1728 on the reference and so just below the progress frame.
    rect.anchor_min = {0.0F, 0.80F};
    rect.anchor_max = {1.0F, 0.90F};
    // A negative size takes width away from the stretched area: 1080 - 80 leaves 1000 units.
    rect.size_delta = {-80.0F, 0.0F};
    ui::Label(line, "", 44, platform::TextAlignment::MiddleCenter, kStatusColor);
    return screen;
}

}  // namespace starhold
