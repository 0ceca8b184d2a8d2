// The profile store: loading, validating, converting and writing the profile under the current id.
#include "game/save/player.h"

#include <cmath>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/save/profile_text.h"
#include "game/save/version.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

using GameSaveData::AllData;

// Keeps one profile in memory and moves it to and from the preference store as text. Loading reads
// the text under the current id, parses it and installs the result; saving validates the profile,
// adds the play time since the last conversion, turns it into text and writes it. The static flags
// record whether memory and disk agree, and the reload count taken at load time guards the stored
// game at write time. A load must therefore come before the first write whenever the store has
// already reloaded.
std::optional<DateTime> Player::play_time_updated;
bool Player::NeedCloudSave = false;
std::string Player::save_string = "cur_user";
std::unique_ptr<AllData> Player::current_data;
float Player::time_till_autosave = Player::kAutosaveCountdown;
bool Player::TEST_AUTHENTICATED = false;
bool Player::is_data_loaded_ = false;
bool Player::is_data_saved_ = false;
bool Player::has_new_data_ = false;
int Player::store_reloads_at_load_ = 0;

namespace {

template <class T>
std::string DescribeArray(const std::optional<std::vector<T>>& values) {
    // Keeps a missing list ("none") apart from an empty one ("[0]") in the log; validation refuses
    // both.
    if (!values) {
        return "none";
    }
    // Built by appending: "[" + std::to_string(...) trips a false -Wrestrict in GCC 12 at -O3.
    std::string text = "[";
    text += std::to_string(values->size());
    text += ']';
    return text;
}

}  // namespace

// Not a pure read: the first call without a stored id also writes the default, so later calls find
// it.
std::string Player::Id() {
    std::string id = platform::Current().prefs->GetString(save_string);
    if (id.empty()) {
        id = kDefaultId;
        platform::LogInfo("Id: No id! Using default: " + id);
        SetId(id);
    }
    return id;
}

void Player::SetId(std::string_view id) {
    platform::Current().prefs->SetString(save_string, id);
}

// The outgoing profile is dropped without being saved, and the new one is not read here. Callers
// save before and load after.
void Player::SetPlayer(std::string_view new_id) {
    platform::LogInfo("SetPlayer: was id:" + Id() + ", new id:" + std::string(new_id));
    SetId(new_id);
    SetGameData(nullptr);
}

void Player::SetGameData(std::unique_ptr<AllData> data) {
    current_data = std::move(data);
    // A null profile leaves the new-data flag as it was, so dropping data does not hide an earlier
    // replacement.
    if (current_data != nullptr) {
        has_new_data_ = true;
    }
    is_data_loaded_ = current_data != nullptr;
    is_data_saved_ = false;
}

std::string Player::GetDataString() {
    return platform::Current().prefs->GetString(Id());
}

void Player::LoadCurrentData() {
    // The count is taken before the text is read, so a reload that happens after this point shows
    // up as a difference in WriteDataString.
    if (platform::PreferenceStore* prefs = platform::Current().prefs) {
        store_reloads_at_load_ = prefs->Status().reloads;
    }
    SetGameData(StringToGameData(GetDataString()));
    // These flags must follow SetGameData, which marks the data unsaved and, for null, not loaded.
    // An attempt that found nothing still counts as loaded; ValidateData is what stops such a
    // profile from being saved.
    is_data_loaded_ = true;
    is_data_saved_ = true;
    NeedCloudSave = true;
    TimeTillSaveReset();
    if (current_data != nullptr) {
        platform::LogInfo("Loaded data. Last used game VERSION = " + current_data->last_version);
    }
}

bool Player::isLoadedAndValid() {
    if (!is_data_loaded_) {
        platform::LogInfo("Validate data: IsDataLoaded == false");
        return false;
    }
    return ValidateData();
}

bool Player::ValidateData() {
    return ValidateData(current_data.get());
}

bool Player::ValidateData(const AllData* data) {
    if (data == nullptr) {
        platform::LogError("ValidateData: Bad data: data is null");
        return false;
    }
    // The order matters: each optional list is tested for presence before it is dereferenced.
    const bool valid = data->valid > 0 && data->planets && !data->planets->empty() && data->mothers &&
                       !data->mothers->empty();
    if (!valid) {
        platform::LogError("ValidateData: Bad data: valid=" + std::to_string(data->valid) + " planets=" +
                           DescribeArray(data->planets) + " mothers=" + DescribeArray(data->mothers));
    }
    return valid;
}

void Player::SaveCurrentData() {
    if (!isLoadedAndValid()) {
        platform::LogInfo("SaveCurrentData ERROR! Data not valid");
        return;
    }
    platform::LogInfo("SaveCurrentData...");
    Save(current_data.get());
}

// Unlike SaveCurrentData, this does not look at the loaded flag, only at the contents.
void Player::SaveDataAsNew() {
    if (ValidateData()) {
        Save(current_data.get());
    }
}

void Player::Save(AllData* data) {
    if (data == nullptr) {
        platform::LogError("save: game data is null");
        return;
    }
    // Without a version object (tools, tests) the text of the game that saved last is kept.
    if (Version::Instance != nullptr) {
        data->last_version = Version::Instance->VersionString;
    }
    // The version is set first so that it is part of the text. Invalid data converts to an empty
    // text, which WriteDataString refuses, leaving the stored game untouched.
    WriteDataString(GameDataToString(data, TimeClient::GetCurrentTime()));
}

// Changes the profile as well as reading it. With the mark at 10:00:00 and now at 10:01:40, 100
// seconds are added and the mark moves to now, so a second call with the same time adds nothing.
std::string Player::GameDataToString(AllData* data, DateTime now) {
    if (!ValidateData(data)) {
        return {};
    }
    TimeSpan counted{};
    // A trusted time that went backwards (a new server reply) adds nothing rather than removing play time.
    if (play_time_updated && now > *play_time_updated) {
        counted = now - *play_time_updated;
    }
    const std::optional<TimeSpan> total = CheckedSum(data->gameplay.Time(), counted);
    if (!total) {
        platform::LogWarning("Player: the play time is at its largest (" +
                             TimeSpan::MaxValue().ToConstantString() + "); the time since is not counted");
    }
    // A sum that does not fit is pinned to the largest value instead of wrapping round.
    data->gameplay.SetTime(total.value_or(TimeSpan::MaxValue()));
    // The mark follows the clock even when it went backwards, so counting resumes from the
    // corrected time.
    play_time_updated = now;
    return GameSaveData::ProfileToText(*data, *platform::Current().json);
}

std::unique_ptr<AllData> Player::StringToGameData(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    GameSaveData::ProfileReadResult read = GameSaveData::ProfileFromText(text, *platform::Current().json);
    if (read.data == nullptr) {
        platform::LogError("StringToGameData Exception: " + read.error);
    }
    // The explicit move is needed because a member of a local is not moved implicitly on return,
    // and a unique_ptr cannot be copied.
    return std::move(read.data);
}

void Player::WriteDataString(std::string_view text) {
    const std::string id = Id();
    platform::PreferenceStore* prefs = platform::Current().prefs;
    if (text.empty()) {
        platform::LogError("WriteDataString: ERROR Local save id: " + id);
        return;
    }
    // If the count was 0 at load and is 1 now, the write is refused until LoadCurrentData records
    // the new count.
    if (prefs->Status().reloads != store_reloads_at_load_) {
        // The profile in memory was made while the store could not be used; the store now holds the saved
        // one.
        platform::LogError(
            "WriteDataString: the store holds the saved game again; this profile is not written "
            "over it, id=" +
            id);
        return;
    }
    prefs->SetString(id, text);
    // The store logs why the disk refused; the profile stays unsaved so the next save tries again.
    if (!prefs->Flush()) {
        platform::LogError("WriteDataString: ERROR Local save id: " + id);
        return;
    }
    // Reached only after a successful flush. The earlier exits leave the countdown and flags
    // alone, so a failed save is still due.
    TimeTillSaveReset();
    is_data_saved_ = true;
    NeedCloudSave = true;
    platform::LogInfo("WriteDataString: Write Local OK! id=" + id);
}

// The absolute value means that a negative step also brings the save nearer.
void Player::TimeTillSaveMinus(float num) {
    time_till_autosave -= std::fabs(num);
}

// Mirrors the initial values at the top, so a new static needs a line here too. Stored preferences
// are not touched, but pointers obtained from GameData() become invalid.
void Player::ResetStatics() {
    play_time_updated.reset();
    NeedCloudSave = false;
    save_string = "cur_user";
    current_data.reset();
    time_till_autosave = kAutosaveCountdown;
    TEST_AUTHENTICATED = false;
    is_data_loaded_ = false;
    is_data_saved_ = false;
    has_new_data_ = false;
    store_reloads_at_load_ = 0;
}

}  // namespace starhold
