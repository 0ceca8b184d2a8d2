// The profile unit tests' galaxy: scene values chosen so each starting rule shows in the records.
#include "profile_world.h"

#include <fstream>
#include <sstream>

#include "game/map/worldmap.h"
#include "game/save/player.h"
#include "game/services/cloud_variables.h"
#include "game/time/time_client.h"

namespace starhold::testing {

// Builds the galaxy in code instead of loading a scene. SetUp installs the services, resets the
// static game state and fixes the clock, then fills Worldmap's lists with plain pointers to
// objects that bases_ owns. TearDown empties those lists while the objects are still alive.
// WriteOldKeys works apart from the galaxy and fills a preference store from a JSON fixture.
DateTime WorldNow() {
    return DateTime::FromCivil(2026, 12, 23, 1, 38, 30);
}

void ProfileWorld::SetUp() {
    services_.emplace(platform::Services{.log = &log_, .prefs = &prefs_, .json = &codec_});
    Player::ResetStatics();
    TimeClient::ResetStatics();
    CloudVariables::ResetStatics();
    // The clock stands at zero, so the trusted time is exactly recent_date.
    TimeClient::last_updated = 0.0F;
    TimeClient::recent_date = WorldNow();
    base_.PrepareTerraElements();
    base_.PrepareDefences();

    // The lists are static and own nothing, so entries left from an earlier world would point at
    // freed objects.
    Worldmap::objects.clear();
    Worldmap::nebulas.clear();
    for (int id = 0; id < kObjects; ++id) {
        auto base = std::make_unique<PlanetBase>();
        base->type = ObjectType::Planet;
        base->id = id;
        base->default_tex1_id = 1;
        base->default_tex2_id = 2;
        base->default_mask_id = 3;
        if (id < Base::kMainPlanetsCount) {
            auto view = std::make_unique<Planet>();
            view->id = id;
            // Planet 0 gets 0, planet 1 gets 2 and planet 4 gets 5.
            view->units_minUpgrade = id == 0 ? 0 : id + 1;
            // Taken before the view is moved into views_; the move leaves the object where it is,
            // so the pointer stays valid.
            base->realPlanet = view.get();
            base->mainPlanet = base.get();
            base->ownerDefault = id == 0 ? -1 : 10 + id;  // the player starts on planet 0
            base->unitId_default = 1000;
            views_.push_back(std::move(view));
        } else {
            // Two colonies share a main planet: ids 5 and 6 give index 0, ids 13 and 14 give index
            // 4. The main planets have the lower ids, so they are already in bases_.
            base->mainPlanet = bases_[static_cast<size_t>((id - Base::kMainPlanetsCount) / 2)].get();
            base->ownerDefault = id == 6 ? -1 : id;  // colony 6 starts as the player's
            base->unitsMax_default = 10 + id;
            base->unitLevel_default = id % 3;
            base->unitId_default = id;
        }
        // Differs from the colonies' unitsMax_default of 15 to 24, so a record shows which of the
        // two it took.
        base->unitsMax = 3;
        Worldmap::objects.push_back(base.get());
        bases_.push_back(std::move(base));
    }
    for (int i = 0; i < kNebulas; ++i) {
        auto nebula = std::make_unique<PlanetBase>();
        nebula->type = ObjectType::Nebula;
        nebula->id = Worldmap::nebulas_id_offset + i;
        // Nebulas are appended after the objects, so indexes 0 and 1 are still main planets.
        nebula->mainPlanet = bases_[static_cast<size_t>(i)].get();
        nebula->ownerDefault = i == 0 ? 20 : -1;
        nebula->unitsMax_default = 50;
        nebula->unitsMax = 7;
        nebula->unitLevel_default = 4;
        nebula->unitId_default = 24;
        Worldmap::nebulas.push_back(nebula.get());
        bases_.push_back(std::move(nebula));
    }
}

void ProfileWorld::TearDown() {
    Worldmap::objects.clear();
    Worldmap::nebulas.clear();
    Base::terraElements.clear();
    Player::ResetStatics();
    TimeClient::ResetStatics();
    CloudVariables::ResetStatics();
    // Released last, so the resets above still run with this test's services installed.
    services_.reset();
}

std::vector<std::string> ProfileWorld::Warnings() const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log_.Lines()) {
        if (line.level == platform::LogLevel::Warning) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

// Counts lines whose whole text is equal, at whatever level they were logged.
int ProfileWorld::CountLog(std::string_view text) const {
    int count = 0;
    for (const engine::LogLine& line : log_.Lines()) {
        count += line.text == text ? 1 : 0;
    }
    return count;
}

// A failed assertion returns from this function only; the calling test runs on with the store as
// it was.
void WriteOldKeys(platform::PreferenceStore& prefs, platform::JsonCodec& codec, const std::string& name) {
    std::ifstream in(std::string(STARHOLD_TESTS_DIR) + "/fixtures/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const platform::JsonParseResult parsed = codec.Parse(text.str());
    ASSERT_NE(parsed.document, nullptr) << name << ": " << parsed.error;
    const platform::JsonValue root = parsed.document->Root();
    ASSERT_TRUE(root.IsObject()) << name;
    for (size_t i = 0; i < root.Size(); ++i) {
        const std::string key(root.KeyAt(i));
        const platform::JsonValue value = root.ValueAt(i);
        // Tested before IsNumber so that whole numbers go to SetInt and only the other numbers
        // reach SetFloat.
        if (value.IsInteger()) {
            prefs.SetInt(key, static_cast<int>(value.AsInt64()));
        } else if (value.IsNumber()) {
            prefs.SetFloat(key, static_cast<float>(value.AsDouble()));
        } else {
            prefs.SetString(key, value.AsString());
        }
    }
}

}  // namespace starhold::testing
