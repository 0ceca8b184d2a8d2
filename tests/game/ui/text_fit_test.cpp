// Every text the interface shows fits its rect, measured with the interface's own font and layout, in every
// language the game ships (each table in assets/localization), on the screens a player meets: the map, a new
// planet, a first building, a planet with big numbers and a full storage, a trader ship, the shop's two tabs,
// a window and a planet not yet bought.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/font_set.h"
#include "engine/render/log_once.h"
#include "engine/render/text_layout.h"
#include "engine/system/table_localization.h"
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/trader_ship.h"
#include "game/map/planet_base.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

// Boots the game once per language, leads it from screen to screen and at each stop compares the
// visible texts with their boxes. The test body plays through button clicks and calls on Base and
// Planet; Check changes the screen size, and Misfits walks down from the canvas, lays out each
// text and reports those that overflow. The stops build on one another: the planet bought first
// later gets the buildings, the full storage and the trader ship, so their order matters.
constexpr int kFramesPerSecond = 60;

// Runs while the tests are being registered, before any fixture exists. A file "en.json" gives the
// code "en", so a new table is tested without a change here.
std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(STARHOLD_ASSETS_DIR) + "/localization")) {
        if (entry.path().extension() == ".json") {
            codes.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same on every
    // machine.
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::string PathOf(const platform::Node& node) {
    std::string path = node.Name();
    // Stops short of the scene's root, which gives paths of the form that ButtonAt takes, such as
    // "Canvas/SafeAreaPanel".
    for (const platform::Node* at = node.Parent(); at != nullptr && at->Parent() != nullptr;
         at = at->Parent()) {
        path = at->Name() + "/" + path;
    }
    return path;
}

// The texts drawn under `node` that do not fit their rects, one line each.
void Misfits(const platform::Node& node, engine::TextMetrics& font, float px_per_unit,
             std::vector<std::string>& out) {
    // An inactive node hides its whole subtree, so the walk ends here. A disabled, empty or
    // transparent text is merely not measured itself, and its children are still visited.
    if (!node.ActiveSelf() || node.IsDestroyed()) {
        return;
    }
    const auto* text = node.GetComponent<platform::Text>();
    const auto* rect = node.GetComponent<platform::RectTransform>();
    if (text != nullptr && rect != nullptr && text->Enabled() && !text->text.empty() &&
        text->color.a > 0.0F) {
        const glm::vec2 box = rect->ScreenRect().Size();
        const engine::TextFitting fitting = engine::FittingOf(*text, box, px_per_unit);
        const engine::TextLayout layout = engine::LayOutText(font, text->text, fitting);
        if (!layout.fits) {
            std::ostringstream line;
            line << PathOf(node) << " \"" << text->text << "\": " << layout.width << "x" << layout.height
                 << " px at " << layout.pixel_size << " px (" << layout.lines.size() << " lines) in "
                 << fitting.box.x << "x" << fitting.box.y;
            out.push_back(line.str());
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Misfits(node.Child(i), font, px_per_unit, out);
    }
}

class TextFit : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // Set before the boot, so that the interface gets its texts from this table from the
        // start.
        game.engine.SetLocalization(&localization);
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        // Without this check the test could pass on the texts of some other language.
        ASSERT_EQ(localization.CurrentLanguage(), GetParam());
        base = Base::script;
    }

    // Null both when the path leads nowhere and when the node there has no button.
    platform::Button* ButtonAt(const std::string& path) {
        platform::Node* node = platform::Current().scenes->FindByPath(path);
        return node != nullptr ? node->GetComponent<platform::Button>() : nullptr;
    }

    // Measures everything shown now on each screen size; the layout follows the screen at once.
    void Check(const std::string& screen) {
        const platform::ScreenMetrics start = platform::Screen();
        // Both sizes are 9:16, the second half as wide and high, so mainly the pixel size of the
        // text changes. The scale factor is read inside the loop because it depends on the size
        // just set.
        for (const glm::vec2 size : {glm::vec2(1080.0F, 1920.0F), glm::vec2(540.0F, 960.0F)}) {
            platform::Screen().size_px = size;
            platform::Screen().safe_area_px = {{0.0F, 0.0F}, size};
            platform::Node* canvas = base->Canvas();
            ASSERT_NE(canvas, nullptr);
            const float px_per_unit = canvas->GetComponent<platform::Canvas>()->ScaleFactor();
            std::vector<std::string> misfits;
            Misfits(*canvas, font, px_per_unit, misfits);
            for (const std::string& misfit : misfits) {
                // Not fatal, so a single run lists the misfits of all screens.
                ADD_FAILURE() << GetParam() << ", " << screen << ", " << size.x << "x" << size.y << ": "
                              << misfit;
            }
        }
        // The game goes on after each check, and must do so on the screen it had before.
        platform::Screen() = start;
    }

    // Declared before `game` and so destroyed after it, because the engine keeps a pointer to it.
    // `font_log` comes before `font` for the same reason.
    engine::TableLocalization localization{std::string(STARHOLD_ASSETS_DIR) + "/localization", GetParam()};
    GameHarness game;
    engine::LogOnce font_log;
    engine::FontSet font{engine::kDefaultFontPath, font_log};
    Base* base = nullptr;
};

TEST_P(TextFit, EveryTextOfTheInterfaceFitsItsRect) {
    // A font that did not open has no height, and measuring with it would prove nothing.
    ASSERT_GT(font.LineHeight(40), 0) << "the interface font does not open";
    game.RunFrames(kFramesPerSecond);
    Check("the map");

    platform::Button* buy = ButtonAt("Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2");
    ASSERT_NE(buy, nullptr);
    buy->Click();
    game.RunFrames(kFramesPerSecond);
    Check("a new planet");

    Planet& planet = *Base::mainPlanets[0];
    // Enough points to pay for the building that the next line buys.
    planet.SetPermanentScore(1000);
    base->ButtonClick(0);
    game.RunFrames(2 * kFramesPerSecond);
    Check("the first building's window");
    base->CloseEventWindow();

    // Big numbers everywhere: balances, prices, production, gold and population.
    std::vector<int>& counts = *planet.BuildingCounts();
    // Clears every kind, then the loop gives the first six 40, 35, 30, 25, 20 and 15 buildings.
    counts.assign(Planet::kBuildingKinds, 0);
    for (int k = 0; k < 6; ++k) {
        counts[static_cast<size_t>(k)] = 40 - 5 * k;
    }
    // The counts were written directly, not bought, so production and prices must be brought up to
    // date by hand. This comes before StorageMax is read, so that the storage is filled to its new
    // capacity.
    planet.UpdateDPS();
    planet.UpdatePrices();
    planet.SetPermanentScore(894'700'000);
    Base::mainPlanets[1]->SetPermanentScore(12'345'678'901);
    base->AddGold(987'654);
    planet.SetStorageResources(planet.StorageMax());
    base->ShowFullPlanet(planet.planetBase);
    game.RunFrames(kFramesPerSecond);
    Check("a planet with big numbers and a full storage");

    // A trader ship comes once the planet has stood a while with a hut.
    const bool arrived = game.RunUntil([&] { return planet.enemy != nullptr && planet.enemy->spawned; },
                                       30 * kFramesPerSecond);
    // The wait gives up after 30 * 60 = 1800 frames; going on without a ship would measure the
    // previous screen again.
    ASSERT_TRUE(arrived);
    game.RunFrames(kFramesPerSecond);
    Check("a trader ship");

    base->OpenShop(0, 0);
    game.RunFrames(5);
    Check("the shop's items");
    base->OpenShop(1, 0);
    game.RunFrames(5);
    Check("the shop's gold packs");
    base->CloseShop();
    game.RunFrames(5);

    base->RequestBuyGold(1'000'000);
    game.RunFrames(5);
    Check("a window");
    base->CloseInfoWindow();

    game.ExpectLog(platform::LogLevel::Error, "cur not owned");  // showing a planet not bought is logged
    // This run bought only planet 0, so planet 2 still shows its offer to buy.
    base->ShowFullPlanet(Base::mainPlanets[2]->planetBase);
    game.RunFrames(kFramesPerSecond);
    Check("a planet not yet bought");
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, testing::ValuesIn(Languages()),
                         [](const testing::TestParamInfo<std::string>& language) {
                             std::string name = language.param;
                             // Test names may hold only letters, digits and underscores, so a code
                             // like "pt-BR" becomes "pt_BR".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace starhold
