// Chooses and wires the backends of a host.
#include "app/host_services.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/silent_audio.h"
#include "engine/json/rapidjson_codec.h"
#include "engine/net/curl_http_client.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/purchases/local_store.h"
#include "engine/system/asset_resources.h"
#include "engine/system/recording_url_opener.h"
#include "engine/system/system_url_opener.h"
#include "engine/system/table_localization.h"
#include "engine/system/user_data_dir.h"

namespace app {

bool InstallHostServices(engine::Engine& engine, const AppOptions& options, std::string& error) {
    const std::filesystem::path data_dir =
        options.data_dir.empty() ? engine::UserDataDir("starhold") : std::filesystem::path(options.data_dir);
    if (data_dir.empty()) {
        error = "no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir";
        return false;
    }
    // A trust file that cannot be read would fail every secure request later with a vaguer message.
    std::error_code ignored;
    if (!options.ca_file.empty() && (!std::filesystem::is_regular_file(options.ca_file, ignored) ||
                                     !std::ifstream(options.ca_file).good())) {
        error = "cannot read the --ca-file " + options.ca_file;
        return false;
    }
    engine.SetJson(engine.Own(std::make_unique<engine::RapidJsonCodec>()));
    engine.SetPreferences(engine.Own(
        std::make_unique<engine::SqlitePreferenceStore>(engine::SqlitePreferenceStore::FileIn(data_dir))));
    engine::CurlHttpConfig http_config;
    http_config.ca_file = options.ca_file;
    engine.SetHttp(engine.Own(std::make_unique<engine::CurlHttpClient>(http_config)));
    engine.SetLocalization(engine.Own(std::make_unique<engine::TableLocalization>(
        std::filesystem::path(options.assets_dir) / "localization")));
    // Runs without a window play no sound but still take the game's sound calls; the window installs its own.
    engine.SetAudio(engine.Own(std::make_unique<engine::SilentAudio>()));
    engine.SetResources(
        engine.Own(std::make_unique<engine::AssetResources>(std::filesystem::path(options.assets_dir))));
    // No app store on these hosts: gold packs are granted without payment, and the store's log says so.
    engine.SetPurchases(engine.Own(std::make_unique<engine::LocalStore>()));
    if (options.headless) {
        engine.SetUrlOpener(engine.Own(std::make_unique<engine::RecordingUrlOpener>()));
    } else {
        engine.SetUrlOpener(engine.Own(std::make_unique<engine::SystemUrlOpener>()));
    }
    return true;
}

}  // namespace app
