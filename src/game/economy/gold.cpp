// Gold, the premium currency: the starting gift, spending and adding, the label, the fixed grants and the
// premium rocket flag.
#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/save/player.h"
#include "game/services/localize.h"
#include "game/ui/shop_panel.h"
#include "game/ui/stats_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

constexpr int kFreeGold = 90;  // the starting gift every profile receives once

GameSaveData::AllData* Profile() {
    return Player::current_data.get();
}

}  // namespace

void BaseEconomy::CheckfreeGold() {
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

int BaseEconomy::GetGold() {
    CheckfreeGold();
    if (const GameSaveData::AllData* data = Profile()) {
        gold = data->cur_g;
    }
    UpdateGoldLabel();
    return gold;
}

// Spending asks for no save: the next save of any kind carries the new balance.
bool BaseEconomy::SpendGold(int val) {
    if (val < 0 || gold < val) {
        return false;
    }
    SaveGold(gold - val);
    UpdateGoldLabel();
    PlaySound("coins_many2");
    return true;
}

bool BaseEconomy::SaveGold(int val) {
    gold = std::max(val, 0);
    if (GameSaveData::AllData* data = Profile()) {
        data->cur_g = gold;
    }
    return true;
}

bool BaseEconomy::AddGold(int val) {
    if (!game_started) {
        // A purchase or a video finishing during the start: the gold waits for the profile and the label.
        platform::Current().tasks->Start(AddGoldPending(val), &Self().GetNode());
        return true;
    }
    GameSaveData::AllData* data = Profile();
    if (val <= 0 || data == nullptr) {
        return false;
    }
    gold = GetGold() + val;
    data->cur_g = gold;
    data->got_g += val;
    UpdateGoldLabel();
    if (Self().game_focused) {
        PlaySound("coins_many1");
    }
    Player::TimeTillSaveMinus(100);
    platform::LogInfo("Gold Added: " + std::to_string(val));
    Player::SaveCurrentData();
    return true;
}

platform::Task BaseEconomy::AddGoldPending(int val) {
    while (!game_started) {
        co_await platform::NextFrame();
    }
    AddGold(val);
}

void BaseEconomy::UpdateGoldLabel() {
    for (platform::Text* label : {Stats().GoldText, Shop().ShopGoldText}) {
        if (label != nullptr) {
            label->text = std::to_string(gold);
        }
    }
}

void BaseEconomy::RequestBuyGold(int /*need*/) {
    ShowInfoWindow(
        Localize("no_gold"), Localize("buy_more_gold"), nullptr, [this] { OpenShop(1, 0); }, nullptr);
}

// A cancelled or failed store purchase: the window only tells so.
void BaseEconomy::AddGoldError() {
    ShowInfoWindow("", "Canceled", [] {});
}

void BaseEconomy::SetPremiumRocket() {
    if (GameSaveData::AllData* data = Profile()) {
        data->prem_rocket = 1;
    }
    ReadPremiumRocket();
}

bool BaseEconomy::ReadPremiumRocket() {
    const GameSaveData::AllData* data = Profile();
    premiumRocket = data != nullptr && data->prem_rocket > 0;
    return premiumRocket;
}

}  // namespace starhold
