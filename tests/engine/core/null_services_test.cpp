// The engine's installed service set: complete from the start, the stand-ins working, a host's service
// taking its slot and a null setting bringing the stand-in back.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/null_http_client.h"
#include "engine/prefs/memory_preference_store.h"
#include "platform/http.h"
#include "platform/localization.h"
#include "platform/purchases.h"
#include "platform/resources.h"
#include "platform/services.h"

namespace {

TEST(EngineServices, EverySlotIsFilledAndTheStandInsWork) {
    engine::Engine engine;
    EXPECT_EQ(platform::MissingServices(platform::Current()), std::vector<std::string_view>{});
    const platform::Services& services = platform::Current();

    const std::shared_ptr<platform::HttpRequest> request = services.http->Get("http://127.0.0.1:1/", {});
    EXPECT_TRUE(request->IsDone()) << "refused at once, never pending";
    EXPECT_TRUE(request->HasError());
    EXPECT_EQ(request->Error(), engine::NullHttpClient::kError);
    EXPECT_FALSE(services.http->HasPending());

    services.prefs->SetInt("vsync", 0);
    // The fallback of 1 differs from the stored 0, so the result proves the value was kept.
    EXPECT_EQ(services.prefs->GetInt("vsync", 1), 0);
    EXPECT_TRUE(services.prefs->Flush());
    // A text without a translation comes back as its own key.
    EXPECT_EQ(services.localization->Get("_loading_"), "_loading_");
    EXPECT_TRUE(services.purchases->Products().empty());
    EXPECT_FALSE(services.purchases->Buy("gold_pack_1"));
    EXPECT_FALSE(services.resources->ReadText("scene/galaxy.json").has_value());
    EXPECT_TRUE(engine.Log().Contains("Resources: no game data on this host, cannot read scene/galaxy.json"));
}

TEST(EngineServices, AHostServiceTakesItsSlotAndNullBringsTheStandInBack) {
    // Declared before the engine, so it is destroyed after it.
    engine::MemoryPreferenceStore host_store;
    engine::Engine engine;
    platform::PreferenceStore* stand_in = platform::Current().prefs;
    engine.SetPreferences(&host_store);
    EXPECT_EQ(platform::Current().prefs, &host_store);
    EXPECT_EQ(engine.Preferences(), &host_store);
    engine.SetPreferences(nullptr);
    EXPECT_EQ(platform::Current().prefs, stand_in);
    EXPECT_EQ(engine.Preferences(), stand_in);
}

}  // namespace
