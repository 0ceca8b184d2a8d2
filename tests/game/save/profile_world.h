// A small hand-built galaxy (5 main planets, 10 colonies, 2 nebulas) and the services the profile code
// reads, for the profile unit tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/rapidjson_codec.h"
#include "engine/log/memory_log.h"
#include "engine/prefs/memory_preference_store.h"
#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/time/date_time.h"
#include "platform/services.h"
#include "support/services_scope.h"

namespace starhold::testing {

// The trusted time of every profile world.
DateTime WorldNow();

// Writes every member of the JSON object in file `name` under fixtures/ into `prefs`, as an old version
// stored its values: integers with SetInt, other numbers with SetFloat, texts with SetString.
void WriteOldKeys(platform::PreferenceStore& prefs, platform::JsonCodec& codec, const std::string& name);

class ProfileWorld : public ::testing::Test {
  protected:
    static constexpr int kColonies = 10;  // ids 5..14, two per system
    static constexpr int kNebulas = 2;    // ids 1000, 1001
    static constexpr int kObjects = Base::kMainPlanetsCount + kColonies;

    void SetUp() override;
    void TearDown() override;

    // Warning lines in the order they were logged.
    std::vector<std::string> Warnings() const;
    int CountLog(std::string_view text) const;
    void WriteOldKeys(const std::string& name) { testing::WriteOldKeys(prefs_, codec_, name); }

    engine::MemoryLog log_;
    engine::MemoryPreferenceStore prefs_;
    engine::RapidJsonCodec codec_;
    std::optional<testing_support::ServicesScope> services_;
    std::vector<std::unique_ptr<Planet>> views_;
    std::vector<std::unique_ptr<PlanetBase>> bases_;  // objects first, then nebulas
    Base base_;
};

}  // namespace starhold::testing
