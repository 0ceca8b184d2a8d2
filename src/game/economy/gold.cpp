// Gold, the production boost and the storage extender as the start sequence and the loop read them.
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

int Base::GetGold() {
    GameSaveData::AllData* data = Profile();
    if (data == nullptr) {
        return gold_;
    }
    if (data->got_g_free != kFreeGold) {
        if (data->got_g_free < kFreeGold) {
            const int gift = kFreeGold - data->got_g_free;
            data->cur_g += gift;
            platform::LogWarning("Adding free gold: " + std::to_string(gift));
        }
        data->got_g_free = kFreeGold;
    }
    gold_ = data->cur_g;
    return gold_;
}

bool Base::ReadPremiumRocket() {
    const GameSaveData::AllData* data = Profile();
    premium_rocket_ = data != nullptr && data->prem_rocket > 0;
    return premium_rocket_;
}

void Base::AddBoostTime(int hours, int minutes, int id) {
    GameSaveData::AllData* data = Profile();
    if (data == nullptr) {
        return;
    }
    const bool running = data->boost.has_value();
    if (!running) {
        data->boost.emplace();
    }
    GameSaveData::Boost& record = *data->boost;
    const DateTime from = running ? record.end.Time() : TimeClient::GetCurrentTime();
    DateTime end{};  // neither hours nor minutes: the boost is over at the next check
    if (hours > 0) {
        end = from + TimeSpan::FromHours(hours);
    } else if (minutes > 0) {
        end = from + TimeSpan::FromMinutes(minutes);
    }
    record.id = std::max(record.id, id);
    record.end.SetTime(end);
    Player::TimeTillSaveMinus(100);
}

void Base::CheckBoost() {
    GameSaveData::AllData* data = Profile();
    if (data != nullptr && data->boost.has_value()) {
        saved_boost_id = data->boost->id;
        if (data->boost->end.Time() > TimeClient::GetCurrentTime()) {
            boost = saved_boost_id;
            return;
        }
        platform::LogInfo("Boost expired...");
        data->boost.reset();
        platform::LogInfo("Boost REMOVED");
    }
    boost = 1;
    saved_boost_id = 1;
}

void Base::CheckExtender() {
    const double now = platform::Current().clock->Time();
    if (now < check_extender_next_time) {
        return;
    }
    check_extender_next_time = now + 1.0;
    GameSaveData::AllData* data = Profile();
    if (data == nullptr || !data->extender.has_value()) {
        extender_ = false;
        return;
    }
    if (data->extender->permanent > 0 || data->extender->end.Time() > TimeClient::GetCurrentTime()) {
        extender_ = true;
        return;
    }
    platform::LogInfo("Extender expired...");
    extender_ = false;
    data->extender.reset();
    platform::LogInfo("Extender REMOVED");
}

}  // namespace starhold
