// Gold, the production boost and the storage extender as the start sequence and the loop read them.
#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/save/player.h"
#include "game/time/time_client.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kFreeGold = 90;  // the starting gift every profile receives once

GameSaveData::AllData* Profile() {
    return Player::current_data.get();
}

}  // namespace

void Base::CheckfreeGold() {
    GameSaveData::AllData* data = Profile();
    if (data == nullptr || data->got_g_free == kFreeGold) {
        return;
    }
    if (data->got_g_free < kFreeGold) {
        const int gift = kFreeGold - data->got_g_free;
        data->cur_g += gift;
        platform::LogWarning("Adding free gold: " + std::to_string(gift));
    }
    data->got_g_free = kFreeGold;
}

// The gold label arrives with the interface shell; until then only the copy is refreshed.
int Base::GetGold() {
    CheckfreeGold();
    if (const GameSaveData::AllData* data = Profile()) {
        gold = data->cur_g;
    }
    return gold;
}

bool Base::ReadPremiumRocket() {
    const GameSaveData::AllData* data = Profile();
    premiumRocket = data != nullptr && data->prem_rocket > 0;
    return premiumRocket;
}

// The "boost_added" info window arrives with the interface shell; the boost itself is complete.
void Base::AddBoostTime(int hours, int minutes, int id) {
    GameSaveData::AllData* data = Profile();
    if (data == nullptr) {
        return;
    }
    const bool running = GetBoostEndTime();
    if (!running) {
        data->boost.emplace();  // kind 1
    }
    const DateTime from = running ? boostEndTime : TimeClient::GetCurrentTime();
    DateTime end{};  // neither hours nor minutes: the boost is over at the next check
    if (hours > 0) {
        end = from + TimeSpan::FromHours(hours);
    } else if (minutes > 0) {
        end = from + TimeSpan::FromMinutes(minutes);
    }
    GameSaveData::Boost& record = *data->boost;
    record.id = std::max(record.id, id);
    boostEndTime = end;
    record.end.SetTime(end);
    Player::TimeTillSaveMinus(100);
}

bool Base::GetBoostEndTime() {
    const GameSaveData::AllData* data = Profile();
    if (data == nullptr || !data->boost.has_value()) {
        return false;
    }
    boostEndTime = data->boost->end.Time();
    saved_boost_id = data->boost->id;
    return true;
}

// The boost marker and timer arrive with the interface shell; the multiplier is complete.
void Base::CheckBoost() {
    if (GetBoostEndTime()) {
        if (boostEndTime > TimeClient::GetCurrentTime()) {
            boost = saved_boost_id;
            return;
        }
        platform::LogInfo("Boost expired...");
        RemoveBoost();
        return;
    }
    boost = 1;
    saved_boost_id = 1;
}

void Base::RemoveBoost() {
    if (GameSaveData::AllData* data = Profile()) {
        data->boost.reset();
    }
    boost = 1;
    saved_boost_id = 1;
    platform::LogInfo("Boost REMOVED");
}

// Checked at most once per second of game time. The storage panel follows with the economy's interface.
void Base::CheckExtender() {
    const double now = platform::Current().clock->Time();
    if (now < check_extender_next_time) {
        return;
    }
    check_extender_next_time = now + 1.0;
    const GameSaveData::AllData* data = Profile();
    if (data == nullptr || !data->extender.has_value()) {
        extender = false;
        return;
    }
    extenderEndTime = data->extender->end.Time();
    if (data->extender->permanent > 0 || extenderEndTime > TimeClient::GetCurrentTime()) {
        extender = true;
        return;
    }
    platform::LogInfo("Extender expired...");
    RemoveExtender();
}

void Base::RemoveExtender() {
    extender = false;
    if (GameSaveData::AllData* data = Profile()) {
        data->extender.reset();
    }
    platform::LogInfo("Extender REMOVED");
}

}  // namespace starhold
