// A main planet's economy on the running game: prices, storage capacity and accrual, taps, the level, kinds
// opened on earlier planets, the 100-model cap, and damaged records.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/economy/planet_math.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"
#include "game/save/profile_time.h"
#include "game/services/localize.h"
#include "game/time/time_client.h"
#include "game/ui/build_buttons_panel.h"
#include "game/ui/flying_building.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/stats_panel.h"
#include "game/ui/windows_panel.h"
#include "platform/render.h"
#include "platform/widgets.h"
#include "support/game_harness.h"

namespace starhold {
namespace {

using testing_support::FakeReply;
using testing_support::GameHarness;
using testing_support::kServerTime;

constexpr const char* kServerTimeHourLater = "2026-12-23T02:38:30.0000000Z";
constexpr int kFramesPerSecond = 60;

Planet& View(int id) {
    return *Base::mainPlanets.at(static_cast<size_t>(id));
}

// Owns main planet `id` with these building counts and balance, production and prices recomputed.
Planet& Prepare(int id, const std::vector<int>& counts, int64_t balance) {
    // Writes the counts straight into the record, so production and prices have to be recomputed
    // by hand afterwards. It neither shows the planet nor places models: tests that need those
    // call Show or RebuildAllBuildings themselves.
    Planet& planet = View(id);
    planet.Unlock();
    std::vector<int>& stored = *planet.BuildingCounts();
    stored.assign(Planet::kBuildingKinds, 0);
    for (size_t k = 0; k < counts.size(); ++k) {
        stored[k] = counts[k];
    }
    planet.SetPermanentScore(balance);
    planet.UpdateDPS();
    planet.UpdatePrices();
    return planet;
}

// Each test boots a whole game of its own, so changes to the planets, the extender or the tap
// bonus do not reach the next test. The base and data pointers are valid only once SetUp has
// booted the game.
class PlanetEconomy : public testing::Test {
  protected:
    void SetUp() override {
        game.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(game.BootUntilStarted());
        base = Base::script;
        data = Player::GameData();
        ASSERT_NE(data, nullptr);
    }

    void Show(int id) {
        base->ShowFullPlanet(View(id).planetBase);
        game.RunFrames(2);
    }

    GameHarness game;
    Base* base = nullptr;
    GameSaveData::AllData* data = nullptr;
};

TEST_F(PlanetEconomy, FirstBuildingsCost50Then55Then60AndTheHintShowsOverTheFirstButton) {
    Planet& planet = Prepare(0, {}, 1000);
    Show(0);
    base->UpdateBuildingsButtons();
    ASSERT_NE(base->BuildButtons().FirstBuildingHint, nullptr);
    EXPECT_TRUE(base->BuildButtons().FirstBuildingHint->ActiveSelf());
    EXPECT_EQ(base->BuildButtons().FirstBuildingHintText->text, Localize("Tap to build!"));
    EXPECT_EQ(base->BuildButtons().buildingButtons[0].price->text, "50");

    int64_t balance = 1000;
    // Each price is 50 × 1.1ⁿ cut to a whole number, with n the huts already standing: 50, 55,
    // then 60.5 cut to 60. The balance goes 950, 895, 835.
    for (const int64_t price : {50, 55, 60}) {
        EXPECT_EQ(planet.buildings_price[0], price);
        base->ButtonClick(0);
        balance -= price;
        EXPECT_EQ(planet.PermanentScore(), balance);
    }
    EXPECT_EQ(planet.BuildingCount(0), 3);
    EXPECT_FALSE(base->BuildButtons().FirstBuildingHint->ActiveSelf());
    EXPECT_EQ(planet.dps, 3.0F);
    EXPECT_EQ(planet.TotalBuildings(), 3);
}

TEST_F(PlanetEconomy, TheFirstBuildingIsCelebratedOnceASecondLater) {
    Prepare(0, {}, 1000);
    data->firstBld = 0;
    Show(0);
    // A window left open from before would satisfy the later check, so it is closed before the
    // purchase.
    base->CloseEventWindow();
    base->ButtonClick(0);
    EXPECT_EQ(data->firstBld, 0) << "a second later";
    // A second of frames plus five to spare, as the celebration is delayed and not part of the
    // click.
    game.RunFrames(kFramesPerSecond + 5);
    EXPECT_EQ(data->firstBld, 1);
    EXPECT_TRUE(base->Windows().EventWindow->ActiveSelf());
    EXPECT_EQ(base->Windows().EventWindowTitle->text, Localize("congradulations"));
    EXPECT_NE(base->Windows().EventWindowText->text.find(Base::buildings_names[0]), std::string::npos);

    base->CloseEventWindow();
    base->ButtonClick(0);
    // Waits just as long as the first time, so a repeated celebration would have had time to open.
    game.RunFrames(kFramesPerSecond + 5);
    EXPECT_FALSE(base->Windows().EventWindow->ActiveSelf());
}

TEST_F(PlanetEconomy, TheFirstBuildingOfKindFourOpensExpeditions) {
    // Kinds 0 to 3 already stand, which makes kind 4 the next one that can be built.
    Planet& planet = Prepare(0, {1, 1, 1, 1}, 100000);
    Show(0);
    base->ButtonClick(4);
    EXPECT_EQ(planet.BuildingCount(4), 1);
    EXPECT_EQ(base->Windows().InfoWindowTitle->text,
              planet.planetBase->GetTitle() + ": " + Localize("Expeditions available"));
    base->CloseInfoWindow();
    // The title is emptied by hand, so any text found after the second purchase could only come
    // from a new message.
    base->Windows().InfoWindowTitle->text.clear();
    base->ButtonClick(4);
    EXPECT_TRUE(base->Windows().InfoWindowTitle->text.empty()) << "only the first of the kind";
}

TEST_F(PlanetEconomy, ButtonsFollowTheKindsOpenedAndTheBalance) {
    // Kinds 0 and 1 built, 2 not yet: 3 is shown but locked; max 5 on planet 0, so 6 teases only once 5
    // stands.
    Planet& planet = Prepare(0, {1, 1}, 1000);
    Show(0);
    base->UpdateBuildingsButtons();
    // A reference into the panel, so the checks after each later update read the current state of
    // the same buttons.
    const auto& buttons = base->BuildButtons().buildingButtons;
    EXPECT_TRUE(buttons[2].root->ActiveSelf());
    EXPECT_TRUE(buttons[2].button->interactable);  // 1000 >= 1000
    EXPECT_TRUE(buttons[3].root->ActiveSelf());
    EXPECT_FALSE(buttons[3].button->interactable);
    EXPECT_FALSE(buttons[3].price->GetNode().ActiveSelf());
    EXPECT_FALSE(buttons[3].currency->GetNode().ActiveSelf()) << "no currency icon without a price";
    EXPECT_TRUE(buttons[2].currency->GetNode().ActiveSelf());
    EXPECT_FALSE(buttons[6].root->ActiveSelf());
    // The mark hangs under the button of the kind that can be built but has not been yet, here
    // kind 2.
    EXPECT_EQ(base->BuildButtons().BuildingNewMark->Parent(), buttons[2].root);
    EXPECT_TRUE(base->BuildButtons().BuildingNewMark->ActiveSelf());

    // With kind 5 standing, the kind just past this planet's maximum appears as a teaser, while
    // kind 7 stays hidden. A balance of 10 shows that the teaser is pressable whatever the player
    // owns.
    Prepare(0, {1, 1, 1, 1, 1, 1}, 10);
    base->UpdateBuildingsButtons();
    EXPECT_TRUE(buttons[6].root->ActiveSelf());
    EXPECT_EQ(buttons[6].price->text, "? ");
    EXPECT_TRUE(buttons[6].button->interactable);
    // The unknown kind's "?" is not a price: no currency icon, alone in the middle of the button.
    EXPECT_FALSE(buttons[6].currency->GetNode().ActiveSelf());
    // Compares centres on the canvas, since the label and the button root are different nodes
    // whose local positions cannot be compared directly.
    const auto centre_x = [](const platform::Node& node) {
        return node.GetComponent<platform::RectTransform>()->CanvasRect().Center().x;
    };
    EXPECT_NEAR(centre_x(buttons[6].price->GetNode()), centre_x(*buttons[6].root), 1.0F);
    EXPECT_FALSE(buttons[0].button->interactable);  // 10 < 55
    EXPECT_FALSE(buttons[7].root->ActiveSelf());

    // The teaser builds nothing and costs nothing; a tap only explains that the kind must first be
    // built on another planet.
    base->ButtonClick(6);
    EXPECT_EQ(planet.BuildingCount(6), 0);
    EXPECT_EQ(planet.PermanentScore(), 10);
    ASSERT_NE(base->Windows().InfoWindowTitle, nullptr);
    EXPECT_EQ(base->Windows().InfoWindowTitle->text,
              Localize("Unknown technology") + " " + Base::buildings_names[6]);
    EXPECT_EQ(base->Windows().InfoWindowText->text, Localize("build on another"));

    base->ButtonClick(0);  // short of the 55: nothing happens
    EXPECT_EQ(planet.BuildingCount(0), 1);
    EXPECT_EQ(planet.PermanentScore(), 10);

    View(1).planetBase->SetOwner(0);  // a planet not the player's shows no buttons
    // Announced before Show, as showing a planet that is not owned is expected to log this error.
    game.ExpectLog(platform::LogLevel::Error, "cur not owned");
    Show(1);
    base->UpdateBuildingsButtons();
    for (const auto& button : buttons) {
        EXPECT_FALSE(button.root->ActiveSelf());
    }
}

TEST_F(PlanetEconomy, CapacityIsStorageTimeTimesProductionAtLeastOne) {
    struct Case {
        std::vector<int> counts;
        bool extender;
        int64_t capacity;
    };
    // Capacity is seconds of storage times production: 600 × 12 = 7200, 14400 × 12 = 172800, 600 ×
    // 47 = 28200. With no buildings the production counts as 1, hence 600.
    const Case cases[] = {
        {{}, false, 600},                 // no production still holds 600
        {{0, 0, 0, 1}, false, 7200},      // 12/s
        {{0, 0, 0, 1}, true, 172800},     // 14400 s with the extender
        {{3, 1, 1, 1, 1}, false, 28200},  // 3 + 2 + 5 + 12 + 25 = 47/s
    };
    for (const Case& c : cases) {
        base->extender = c.extender;
        Planet& planet = Prepare(0, c.counts, 0);
        EXPECT_EQ(planet.StorageMax(), c.capacity);
    }
    // Switched off again, so that the 172800 below comes from the argument alone: StorageMax(true)
    // answers as if the extender were owned.
    base->extender = false;
    Planet& planet = Prepare(0, {0, 0, 0, 1}, 0);
    EXPECT_EQ(planet.StorageMax(true), 172800);
    planet.coloniesStorageBonus = 0.1F;  // two colonies
    // The colonies' bonus is a share on top: 7200 × 1.1 = 7920.
    EXPECT_EQ(planet.StorageMax(), 7920);
}

TEST_F(PlanetEconomy, StorageAccruesEverySecondAndStopsAtTheCapacity) {
    Planet& planet = Prepare(0, {0, 0, 0, 1}, 0);  // 12/s
    Show(0);                                       // a planet view ticks while it is active
    planet.SetStorageResources(0);
    // 310 frames are a little over five seconds. Depending on where the first tick falls, four or
    // five ticks of 12 fit in, hence 48 to 60.
    game.RunFrames(kFramesPerSecond * 5 + 10);
    EXPECT_GE(planet.StorageResources(), 48);
    EXPECT_LE(planet.StorageResources(), 60);

    // The hour would yield 3600 × 12 = 43200, six times what the storage holds, so the result
    // shows the cap and not the elapsed time.
    game.engine.Clock().JumpRealTime(3600.0);  // an hour passes between two frames
    game.RunFrames(kFramesPerSecond + 5);
    EXPECT_EQ(planet.StorageResources(), 7200);
    EXPECT_EQ(base->Header().StoragePercentText->text, "100%");
    EXPECT_EQ(base->Header().StorageTitleText->text, Localize("STORAGE") + " (7200)");
    EXPECT_TRUE(base->Header().StorageFullLine->ActiveSelf());
    ASSERT_NE(planet.surface_fx, nullptr);
    // A full storage lowers the surface effect to one hundredth of its particle limit per second.
    EXPECT_EQ(planet.surface_fx->emission_rate, 0.01F * static_cast<float>(planet.surface_fx->max_particles));

    // Both ends are clamped: taking more than is there leaves 0, and the largest possible addition
    // stops at the capacity instead of overflowing.
    planet.AddScoreToStorage(-100000);
    EXPECT_EQ(planet.StorageResources(), 0);
    planet.AddScoreToStorage(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(planet.StorageResources(), 7200);
}

// An accrual takes its trusted time from the caller and uses it twice, for the time counted and for the new
// stamp, so the next accrual starts where this one ended: nothing is lost or counted twice.
TEST_F(PlanetEconomy, AnAccrualCountsUpToTheInstantItStamps) {
    Planet& planet = Prepare(0, {0, 0, 0, 1}, 0);  // 12/s
    // Years from the trusted clock: only the given times can explain the results.
    const DateTime start = DateTime::FromCivil(2030, 1, 1);
    // Sets the amount and the stamp together; the accruals below count from this instant.
    planet.SetStorageResources(0, start);
    const DateTime later = start + TimeSpan::FromSeconds(10);
    planet.CalculateStorage(later);
    EXPECT_EQ(planet.StorageResources(), 120);
    EXPECT_EQ(planet.Mother()->s_update.Time(), later);
    planet.CalculateStorage(later);
    EXPECT_EQ(planet.StorageResources(), 120) << "no time since the stamp";
    // Counts only the five seconds since the last stamp: 120 + 5 × 12 = 180. Counting from the
    // first stamp again would give 300.
    planet.CalculateStorage(later + TimeSpan::FromSeconds(5));
    EXPECT_EQ(planet.StorageResources(), 180);
}

// An accrual against a time before the storage's stamp (a clock set back) gains and loses nothing and keeps
// the stamp, so the gap is not granted later either; an addition never moves the stamp back.
TEST_F(PlanetEconomy, ATimeBeforeTheStorageStampGainsAndLosesNothing) {
    Planet& planet = Prepare(0, {0, 0, 0, 1}, 0);  // 12/s, 7200 at most
    GameSaveData::MotherData& mother = *planet.Mother();
    const DateTime now = ProfileNow();
    const std::string kept_prefix = "Planet 0: the storage's time stamp ";
    game.ExpectLog(
        platform::LogLevel::Warning,
        kept_prefix + now.ToIsoString() +
            " is ahead of the time; the storage keeps 3600 and its stamp until the time passes it");
    struct Case {
        const char* what;
        double at_s;  // the accrual's time, seconds after the stamp
        int64_t storage;
        double stamp_after_s;
    };
    // The storage starts at 3600, half of its capacity, so neither the floor nor the cap can hide
    // a wrong gain or loss. Ten seconds after the stamp it gains 10 × 12, giving 3720.
    const Case cases[] = {
        {"a day before the stamp", -86400.0, 3600, 0.0},
        {"a second before it", -1.0, 3600, 0.0},
        {"at the stamp", 0.0, 3600, 0.0},
        {"ten seconds after it", 10.0, 3720, 10.0},
    };
    for (const Case& c : cases) {
        // Written straight into the record to start every case from the same state.
        // SetStorageResources could not be used for this, because it does not move a stamp back.
        mother.storage = 3600;
        mother.s_update.SetTime(now);
        planet.CalculateStorage(now + TimeSpan::FromSeconds(c.at_s));
        EXPECT_EQ(planet.StorageResources(), c.storage) << c.what;
        EXPECT_EQ(mother.s_update.Time(), now + TimeSpan::FromSeconds(c.stamp_after_s)) << c.what;
    }
    // Two of the cases lie before the stamp, yet the warning appears once, so a clock that stays
    // behind does not fill the log.
    EXPECT_EQ(game.CountLogPrefix(kept_prefix), 1) << "said once a run";

    const DateTime ahead = now + TimeSpan::FromHours(1);
    mother.s_update.SetTime(ahead);
    mother.storage = 3600;
    // Taking from the storage still works while the stamp is ahead: 3600 - 600 = 3000. Moving the
    // stamp to the present here would later grant the hour once more.
    planet.AddScoreToStorage(-600);  // popping bubbles while the stamp is ahead
    EXPECT_EQ(planet.StorageResources(), 3000);
    EXPECT_EQ(mother.s_update.Time(), ahead);
    // The new amount comes with a time a day before now, and the later stamp wins.
    planet.SetStorageResources(10, now - TimeSpan::FromHours(24));
    EXPECT_EQ(mother.s_update.Time(), ahead);
}

// One tick a second for an hour gives the same storage as one accrual over the hour: both reach the cap.
TEST(PlanetStorageMath, HourOfTicksEqualsOneAccrualOverTheHour) {
    // At 1 per second the capacity of 600 is full after 600 ticks and the other 3000 add nothing;
    // higher rates fill it just as surely. The equality is therefore checked at the cap, not for
    // partly filled storages.
    for (const float dps : {1.0F, 12.0F, 12.6F, 2800.0F}) {
        const int64_t capacity = economy::StorageCapacity(600, dps, 0.0F);
        int64_t ticked = 0;
        for (int s = 0; s < 3600; ++s) {
            ticked = economy::AccrueStorage(ticked, 1.0, dps, capacity);
        }
        EXPECT_EQ(ticked, economy::AccrueStorage(0, 3600.0, dps, capacity)) << dps;
        EXPECT_EQ(ticked, capacity) << dps;
    }
    EXPECT_EQ(economy::AccrueStorage(500, -100.0, 12.0F, 7200), 500);  // a clock gone back takes nothing
    EXPECT_EQ(economy::AccrueStorage(9000, 1.0, 12.0F, 7200), 7200);   // a lower capacity applies
}

TEST(PlanetStorageMath, PricesAreSinglePrecisionTruncated) {
    EXPECT_EQ(economy::BuildingPrice(50, 1.1F, 0), 50);
    EXPECT_EQ(economy::BuildingPrice(50, 1.1F, 1), 55);
    EXPECT_EQ(economy::BuildingPrice(50, 1.1F, 2), 60);
    // 1.2 to the power of 1000 is far beyond what a float can hold, so the price stops at the
    // largest int64 instead of overflowing in the conversion.
    EXPECT_EQ(economy::BuildingPrice(200000000000, 1.2F, 1000), std::numeric_limits<int64_t>::max());
    // The lists differ in length: only the pair 1 × 3 counts, and the entry without a partner adds
    // nothing.
    EXPECT_EQ(economy::BuildingsProduction({1, 2}, {3}), 3);
}

// The preference store belongs to the fixture and not to a harness, so it outlives the first game
// and hands its save to the second.
class OfflineProduction : public testing::Test {
  protected:
    engine::MemoryPreferenceStore prefs;
};

TEST_F(OfflineProduction, AnHourClosedFillsTheStorageToItsCapacityOnly) {
    {
        GameHarness first(&prefs);
        first.http.SetFallback(FakeReply::Text(kServerTime));
        ASSERT_TRUE(first.BootUntilStarted());
        Planet& planet = Prepare(0, {0, 0, 0, 1}, 0);  // 12/s
        planet.SetStorageResources(0);
        // Saved explicitly before the block ends and the first game is destroyed. The second game
        // knows only what is in the store, including the storage's stamp from which the closed
        // hour is counted.
        Player::SaveCurrentData();
    }
    GameHarness second(&prefs);
    // The server's time is the only thing that tells the second game that an hour has gone by.
    second.http.SetFallback(FakeReply::Text(kServerTimeHourLater));
    ASSERT_TRUE(second.BootUntilStarted());
    Planet& planet = View(0);
    Base::script->ShowFullPlanet(planet.planetBase);  // the accrual runs when the view is shown
    second.RunFrames(2);
    // The production is not taken from the first game's objects but worked out again from the
    // saved counts.
    EXPECT_EQ(planet.dps, 12.0F);
    EXPECT_EQ(planet.StorageResources(), 7200) << "not 43200";
}

// The expedition, upgrade and summoning timers end at start + duration: a start at the end of the range holds
// there (the timer runs on) instead of wrapping into the past, where it would read as done.
TEST_F(PlanetEconomy, TimersOfExtremeStartsNeitherWrapNorEndEarly) {
    Planet& planet = Prepare(0, {}, 0);
    GameSaveData::MotherData& mother = *planet.Mother();
    // Read once and used for every expected value. No frame runs during the loops, so the getters
    // are expected to see the same instant and the remaining times can be compared exactly.
    const DateTime now = TimeClient::GetCurrentTime();
    using Remaining = TimeSpan (Planet::*)() const;
    // Pairs each timer's stored start with the getter that reads it, so that one loop can put all
    // three through the same starts.
    const struct {
        const char* timer;
        GameSaveData::MyDateTime* start;
        Remaining remaining;
    } timers[] = {
        {"expedition", &mother.expedition.start, &Planet::ExpeditionTimeRemaining},
        {"upgrade", &mother.up_start, &Planet::UpgradeTimeRemaining},
        {"summoning", &mother.sum_start, &Planet::SummonTimeRemaining},
    };
    // For the first two starts the end is held at MaxValue, so both leave the same time, even
    // though the second begins a minute earlier. A start at MinValue ended long ago and leaves
    // zero, not a negative time.
    const struct {
        DateTime start;
        TimeSpan remaining;
    } starts[] = {
        {DateTime::MaxValue(), DateTime::MaxValue() - now},
        {DateTime::MaxValue() - TimeSpan::FromMinutes(1), DateTime::MaxValue() - now},
        {DateTime::MinValue(), TimeSpan{}},
    };
    // All three timers must be marked as running, otherwise their getters would have nothing to
    // measure.
    mother.expedition.active = 1;
    mother.upgrading = 1;
    mother.summoning = 10;
    for (const auto& timer : timers) {
        for (const auto& start : starts) {
            timer.start->SetTime(start.start);
            EXPECT_EQ((planet.*timer.remaining)(), start.remaining)
                << timer.timer << " " << start.start.file_time;
        }
        // Puts the start back to the present, so an extreme value does not linger while the next
        // timer is checked.
        timer.start->SetTime(now);
    }
}

TEST_F(PlanetEconomy, TapYieldsProductionShareTruncated) {
    struct Case {
        std::vector<int> counts;
        int64_t yield;
    };
    // A tap gives 1 plus a twentieth of the production, cut to a whole number: 1.05 gives 1, 2.25
    // gives 2, and 1 + 40 gives 41.
    const Case cases[] = {
        {{1}, 1},                           // (int64)(1 + 0.05 × 1)
        {{0, 0, 0, 0, 1}, 2},               // 1 + 0.05 × 25 = 2.25
        {{0, 0, 0, 0, 0, 0, 0, 0, 1}, 41},  // 1 + 0.05 × 800
    };
    for (const Case& c : cases) {
        Planet& planet = Prepare(0, c.counts, 100);
        planet.Tap({540.0F, 800.0F});
        EXPECT_EQ(planet.PermanentScore(), 100 + c.yield);
    }
    base->TAPbonusTotal = 1.0F;  // doubles the tap
    Planet& planet = Prepare(0, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 0);
    planet.Tap({540.0F, 800.0F});
    EXPECT_EQ(planet.PermanentScore(), 82);
}

TEST(FormatCurrency, ShortFormsRoundAndDropTrailingZeros) {
    struct Case {
        int64_t num;
        const char* text;
    };
    // Up to 9999 the number stays whole. Above that, two decimals are kept while the scaled value
    // is below 100 and one from there on: 12.35k but 123.5k. Rounding may carry, so 99999 becomes
    // 100k, and zeros at the end are dropped. In the last case neighbouring floats are 1024 apart,
    // which is why the digits differ from the exact 9223372036.
    const Case cases[] = {
        {0, "0"},
        {9999, "9999"},
        {-9999, "-9999"},
        {10000, "10k"},
        {12345, "12.35k"},
        {99999, "100k"},
        {250000, "250k"},
        {123456, "123.5k"},
        {1500000, "1.5M"},
        {1234567, "1.23M"},
        {123456789, "123.5M"},
        {1000000000, "1B"},
        {5678900000, "5.68B"},
        {100000000000, "100B"},
        {-12345, "-12.35k"},
        {std::numeric_limits<int64_t>::max(), "9223371776B"},  // single precision
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base::FormatCurrency(c.num), c.text) << c.num;
    }
}

TEST_F(PlanetEconomy, FullFormNamesMillionsAndBillions) {
    // Only millions and billions have a long form; thousands keep the k even when the full form is
    // asked for.
    EXPECT_EQ(Base::FormatCurrency(1500000, true), "1.5 " + Localize("Millions"));
    EXPECT_EQ(Base::FormatCurrency(2000000000, true), "2 " + Localize("Billions"));
    EXPECT_EQ(Base::FormatCurrency(12345, true), "12.35k");
}

TEST_F(PlanetEconomy, PopulationOf160AtLevel1GivesLevel3) {
    // The need grows with the fourth power of the level: 10 × 1, 10 × 16, 10 × 81.
    EXPECT_EQ(base->PopulationNeed(1), 10);
    EXPECT_EQ(base->PopulationNeed(2), 160);
    EXPECT_EQ(base->PopulationNeed(3), 810);
    // The level depends on the population of the player's planets together, so all are emptied
    // first and the one set below is the whole sum.
    for (PlanetBase* object : Worldmap::objects) {
        object->population = 0;
    }
    data->level = 1;
    PlanetBase& main = *View(0).planetBase;
    main.SetOwner(-1);
    main.population = 160;
    base->Stats().StatsNewMark->SetActive(false);
    // One call climbs several levels: 160 meets the need of level 1 (10) and exactly meets that of
    // level 2 (160), but not the 810 of level 3.
    base->UpdateLevel();
    EXPECT_EQ(data->level, 3);
    EXPECT_TRUE(base->Stats().StatsNewMark->ActiveSelf());
    EXPECT_EQ(base->Stats().LevelText->text, "3");
    // The slider covers only the current level: from 160 to 810 is 650 wide, and a population of
    // 160 stands at its start.
    EXPECT_EQ(base->Stats().LevelSlider->max_value, 650.0F);  // 810 - 160
    EXPECT_EQ(base->Stats().LevelSlider->Value(), 0.0F);
    EXPECT_EQ(base->Stats().LevelSliderText->text, Localize("POPULATION") + ": 160 / 810");

    base->Stats().StatsNewMark->SetActive(false);
    main.population = 100;  // the level never falls
    base->UpdateLevel();
    EXPECT_EQ(data->level, 3);
    EXPECT_FALSE(base->Stats().StatsNewMark->ActiveSelf());

    // The largest population must neither overflow the needs nor keep the count climbing past the
    // cap.
    main.population = std::numeric_limits<int64_t>::max();  // capped, and the count ends
    base->UpdateLevel();
    EXPECT_EQ(data->level, Base::level_cap);
}

TEST_F(PlanetEconomy, KindSixOnPlanetTwoOpensItOnPlanetsZeroAndOneOnce) {
    Prepare(0, {}, 0);
    Prepare(1, {}, 0);
    // Lowered so that planets 0 and 1 start from different maxima, 5 and 4; both must end at 6,
    // whatever they had before.
    View(1).set_max_building_id(4);
    Planet& third = Prepare(2, {1, 1, 1, 1, 1, 1}, 100000000);
    Show(2);
    ASSERT_NE(base->Windows().EventWindow, nullptr);
    // Any window that came with showing the planet is closed, so the one checked below belongs to
    // the purchase.
    base->CloseEventWindow();

    base->ButtonClick(6);
    EXPECT_EQ(third.BuildingCount(6), 1);
    // The earlier planets are raised to the kind just built, 6, and not to planet 2's own maximum
    // of 7.
    EXPECT_EQ(View(0).max_building_id(), 6);
    EXPECT_EQ(View(1).max_building_id(), 6);
    EXPECT_EQ(View(2).max_building_id(), 7);  // its own stays
    EXPECT_TRUE(base->Windows().EventWindow->ActiveSelf());
    EXPECT_EQ(base->Windows().EventWindowTitle->text, Localize("Science Connections!"));

    base->CloseEventWindow();
    base->ButtonClick(6);
    EXPECT_EQ(third.BuildingCount(6), 2);
    EXPECT_FALSE(base->Windows().EventWindow->ActiveSelf()) << "nothing new to tell";
    EXPECT_EQ(View(3).max_building_id(), 8) << "later planets are not touched";
}

TEST_F(PlanetEconomy, AHundredModelsAtMostTheOldestOfTheLowestKindMakesRoom) {
    // The record holds 120 buildings but only 100 are given models: all 60 of kind 3, then 40 of
    // kind 0.
    Planet& planet = Prepare(0, {60, 0, 0, 60}, 0);
    planet.RebuildAllBuildings();
    ASSERT_EQ(planet.TotalBuildings(), 100);
    EXPECT_EQ(planet.buildings[3].size(), 60U) << "the highest kinds are placed first";
    EXPECT_EQ(planet.buildings[0].size(), 40U);

    // Taken before the addition, since the list will no longer hold it afterwards. It is looked at
    // again before any frame runs, as destroyed models go only at the end of a frame.
    platform::Node* oldest = planet.buildings[0].front();
    planet.AddBuilding(5, false);
    EXPECT_EQ(planet.TotalBuildings(), 100);
    EXPECT_EQ(planet.buildings[0].size(), 39U);
    EXPECT_EQ(planet.buildings[5].size(), 1U);
    EXPECT_TRUE(oldest->IsDestroyed());

    // The new kind 3 model replaces one of kind 0, so the total stays at 100 while the lists go to
    // 61 and 38.
    planet.AddBuilding(3, false);  // kind 0 is the lowest below 3 with a model
    EXPECT_EQ(planet.buildings[0].size(), 38U);
    EXPECT_EQ(planet.buildings[3].size(), 61U);
    EXPECT_EQ(planet.TotalBuildings(), 100);
}

TEST_F(PlanetEconomy, ABuildingLandsFromAboveAndAnExtraOneIsRemovedAfterItsLanding) {
    Planet& planet = Prepare(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 100}, 0);
    Show(0);
    planet.RebuildAllBuildings();
    game.RunFrames(1);  // the old models go at the end of the frame
    ASSERT_EQ(planet.TotalBuildings(), 100);

    // Nothing of a lower kind can make room: the new model lands and is then taken away.
    planet.AddBuilding(9);
    ASSERT_EQ(planet.TotalBuildings(), 101);
    platform::Node* added = planet.buildings[9].back();
    // The fall moves the model inside its node and not the node itself, so the height is read from
    // the child.
    platform::Node& model = added->Child(0);
    EXPECT_EQ(model.GetTransform().local_position.y, flyingBuilding::kLiftHeight);
    EXPECT_EQ(game.audio.LastOneShot(), "arrow_whoosh");
    game.RunFrames(kFramesPerSecond / 2);  // 20 units at 50/s: down within 0.4 s
    EXPECT_EQ(model.GetTransform().local_position.y, 0.0F);
    EXPECT_EQ(game.audio.LastOneShot(), "drop1");
    // The surplus model is taken away some time after it touches down, so another second is given
    // before counting.
    game.RunFrames(kFramesPerSecond);
    EXPECT_EQ(planet.TotalBuildings(), 100);
    EXPECT_EQ(planet.buildings[9].size(), 100U);

    // Below the cap a landed model keeps its resting scale.
    Prepare(0, {1}, 0);
    // Replaces the hundred models of the first half by the single one now recorded, so the next
    // addition is far from the cap.
    planet.RebuildAllBuildings();
    planet.AddBuilding(0);
    platform::Node& landed = planet.buildings[0].back()->Child(0);
    game.RunFrames(kFramesPerSecond * 2);
    EXPECT_EQ(planet.TotalBuildings(), 2);
    EXPECT_EQ(landed.GetTransform().local_scale.x, 0.5F);
    EXPECT_FALSE(planet.buildings[0].back()->GetComponent<flyingBuilding>()->IsLanding());
}

TEST_F(PlanetEconomy, DamagedRecordsAreClampedAndLogged) {
    Planet& planet = Prepare(0, {0, 0, 0, 1}, 0);
    GameSaveData::MotherData& mother = *planet.Mother();
    // The damage is written straight into the record, because the planet's own setters could
    // correct it on the way in.
    mother.score = -500;
    mother.max_bld = 42;
    mother.storage = std::numeric_limits<int64_t>::max();
    const DateTime stamp = mother.s_update.Time();
    (*planet.BuildingCounts())[1] = -3;
    // Earlier warnings about this planet are counted first; the difference after REINIT must be
    // exactly the four repairs.
    const int warnings = game.CountLogPrefix("Planet 0: ");
    for (const char* line :
         {"Planet 0: negative balance -500 set to 0", "Planet 0: max_bld 42 out of range, set to 9",
          "Planet 0: negative count of building kind 1 set to 0",
          "Planet 0: storage 9223372036854775807 above any capacity, set to 7200",
          "Planet 0: max_bld -7 out of range, the initial kind applies"}) {
        game.ExpectLog(platform::LogLevel::Warning, line);
    }

    // The repairs depend on each other: the storage can be cut to 7200 = 600 × 12 only when the
    // negative count is already 0 and the production is known.
    planet.REINIT();
    EXPECT_EQ(game.CountLogPrefix("Planet 0: "), warnings + 4);
    // Every REINIT that logged its start also logged its end, so none stopped halfway over the
    // damaged values.
    EXPECT_EQ(game.CountLog("REINIT(0)-OK"), game.CountLog("REINIT(0)..."));
    EXPECT_EQ(mother.score, 0);
    EXPECT_EQ(mother.max_bld, 9);
    EXPECT_EQ(planet.max_building_id(), 9);
    EXPECT_EQ(mother.storage, planet.StorageMax());
    EXPECT_EQ(mother.s_update.Time(), stamp) << "the time closed still counts";
    EXPECT_EQ(planet.BuildingCount(1), 0);
    EXPECT_EQ(planet.dps, 12.0F);

    // Too large a maximum is cut to the last kind, 9, but a negative one becomes -1, which stands
    // for the planet's initial maximum, 5 on planet 0. The fifth warning announced above belongs
    // to this second REINIT.
    mother.max_bld = -7;
    planet.REINIT();
    EXPECT_EQ(mother.max_bld, -1);
    EXPECT_EQ(planet.max_building_id(), 5);
}

TEST_F(PlanetEconomy, BalanceNeverGoesBelowZero) {
    Planet& planet = Prepare(0, {}, 100);
    planet.AddPermanentScore(-250, false);
    EXPECT_EQ(planet.PermanentScore(), 0);
    planet.AddPermanentScore(std::numeric_limits<int64_t>::max(), false);
    // The second addition would pass the int64 range; the balance must stay at the largest value
    // instead of wrapping to a negative one.
    planet.AddPermanentScore(std::numeric_limits<int64_t>::max(), false);
    EXPECT_EQ(planet.PermanentScore(), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace starhold
