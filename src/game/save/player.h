// The profile store: the profile in use, its text form in the preference store, the save flags and the
// autosave counter. All static, main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/save/game_save_data.h"
#include "game/time/date_time.h"

namespace starhold {

class Player {
  public:
    static constexpr float kAutosaveCountdown = 100.0F;  // counter value after every write or load
    static constexpr std::string_view kDefaultId = "default_user_id";

    // Trusted time up to which the play time has been counted; set when the clock connects and by every
    // conversion to text. Unset: nothing is counted until the next conversion.
    static std::optional<DateTime> play_time_updated;
    static bool NeedCloudSave;       // a local write happened that the cloud copy has not seen
    static std::string save_string;  // preference key holding the current profile id
    static std::unique_ptr<GameSaveData::AllData> current_data;  // the profile in use; null = none
    // Counts down by the fixed step each frame; the autosave runs at zero or below.
    static float time_till_autosave;
    static bool TEST_AUTHENTICATED;  // development sign-in switch; never set in this build

    // The profile id under "cur_user"; an empty one is replaced (and stored) by "default_user_id".
    static std::string Id();
    static void SetId(std::string_view id);
    // Switches to another profile id and drops the data in memory.
    static void SetPlayer(std::string_view new_id);

    static GameSaveData::AllData* GameData() { return current_data.get(); }
    // Replaces the profile in memory (null: none).
    static void SetGameData(std::unique_ptr<GameSaveData::AllData> data);

    // The text stored under the current id; empty when there is none.
    static std::string GetDataString();
    static void LoadCurrentData();
    static bool isLoadedAndValid();
    static bool ValidateData();
    static bool ValidateData(const GameSaveData::AllData* data);
    static void SaveCurrentData();
    // Saves a profile that was just created or repaired.
    static void SaveDataAsNew();
    static void Save(GameSaveData::AllData* data);
    // Counts play time up to `now` (the trusted time) and gives the text; empty for invalid data.
    static std::string GameDataToString(GameSaveData::AllData* data, DateTime now);
    // Null for an empty or malformed text (the latter logged).
    static std::unique_ptr<GameSaveData::AllData> StringToGameData(std::string_view text);
    static void WriteDataString(std::string_view text);

    static void TimeTillSaveReset() { time_till_autosave = kAutosaveCountdown; }
    // Subtracts |num|; TimeTillSaveMinus(100) asks for a save on the next frame.
    static void TimeTillSaveMinus(float num);

    // A load was attempted (even one that found nothing) or data was set.
    static bool IsDataLoaded() { return is_data_loaded_; }
    static void SetIsDataLoaded(bool value) { is_data_loaded_ = value; }
    // True after a write or a load; false after the data was replaced in memory.
    static bool IsDataSaved() { return is_data_saved_; }
    static void SetIsDataSaved(bool value) { is_data_saved_ = value; }
    // Data was replaced in memory since start.
    static bool HasNewData() { return has_new_data_; }
    static void SetHasNewData(bool value) { has_new_data_ = value; }

    // Back to the start values of a run (no data, flags off, "cur_user" as the id key).
    static void ResetStatics();

    // The store's count of reloads from the disk when the profile was loaded: a store that has since found
    // the player's saved values again is never written with this profile.
    static int StoreReloadsAtLoad() { return store_reloads_at_load_; }

  private:
    static int store_reloads_at_load_;
    static bool is_data_loaded_;
    static bool is_data_saved_;
    static bool has_new_data_;
};

}  // namespace starhold
