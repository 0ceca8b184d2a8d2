// The production boost and the storage extender: their records, the checks against the trusted clock, the
// boost marker and the storage panel's extender look.
#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/save/player.h"
#include "game/save/profile_time.h"
#include "game/services/localize.h"
#include "game/ui/planet_header_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

const BaseEconomy::BoostPicture BaseEconomy::BoostImage2{"icon/boost", {0.55F, 0.85F, 1.0F, 1.0F}};
const BaseEconomy::BoostPicture BaseEconomy::BoostImage3{"icon/boost", {0.65F, 1.0F, 0.55F, 1.0F}};
const BaseEconomy::BoostPicture BaseEconomy::BoostImage5{"icon/boost", {1.0F, 0.55F, 0.35F, 1.0F}};

namespace {

// The storage title's colour with and without the extender.
const platform::Color kExtendedTitle{1.0F, 1.0F, 0.0F, 0.7F};
const platform::Color kNormalTitle{1.0F, 1.0F, 1.0F, 0.7F};
// The slider is 70 wide with the extender against 55 without.
constexpr float kExtendedSliderRatio = 70.0F / 55.0F;
constexpr float kSliderGap = 8.0F;  // canvas units kept free before the extender marker

GameSaveData::AllData* Profile() {
    return Player::current_data.get();
}

platform::RectTransform* RectOf(platform::Node* node) {
    return node != nullptr ? node->GetComponent<platform::RectTransform>() : nullptr;
}

// A new multiplier or storage time applies to every planet at once, and the planet shown says so: its
// production line and its storage capacity.
void RefreshProduction(BaseEconomy& base) {
    for (Planet* planet : Base::mainPlanets) {
        if (planet != nullptr) {
            planet->UpdateDPS();
        }
    }
    Planet* shown = Base::CurrentMainPlanet();
    if (shown != nullptr && shown->IsCurrentPlanetView()) {
        base.UpdateDPSBar(shown->dps);
        shown->UpdateStorageBar();
    }
}

}  // namespace

void BaseEconomy::AddBoostTime(int hours, int minutes, int id) {
    GameSaveData::AllData* data = Profile();
    if (data == nullptr) {
        return;
    }
    const bool running = GetBoostEndTime();
    if (!running) {
        data->boost.emplace();  // kind 1
    }
    const DateTime from = running ? boostEndTime : ProfileNow();
    DateTime end{};  // neither hours nor minutes: the boost is over at the next check
    if (hours > 0) {
        end = from + TimeSpan::FromHours(hours);
    } else if (minutes > 0) {
        end = from + TimeSpan::FromMinutes(minutes);
    }
    GameSaveData::Boost& record = *data->boost;
    // A weaker kind lengthens a stronger boost; a stronger kind upgrades the whole remaining time.
    record.id = std::max(record.id, id);
    boostEndTime = end;
    record.end.SetTime(end);
    Player::TimeTillSaveMinus(100);
    ShowInfoWindow(Localize("info"), Localize("boost_added"));
}

bool BaseEconomy::GetBoostEndTime() {
    const GameSaveData::AllData* data = Profile();
    if (data == nullptr || !data->boost.has_value()) {
        return false;
    }
    boostEndTime = data->boost->end.Time();
    saved_boost_id = data->boost->id;
    return true;
}

void BaseEconomy::CheckBoost(DateTime now) {
    const int before = boost;
    if (GetBoostEndTime()) {
        if (boostEndTime > now) {
            boost = saved_boost_id;
            if (Header().BoostTimerText != nullptr) {
                Header().BoostTimerText->text = TimeSpanToString(boostEndTime - now);
            }
        } else {
            platform::LogInfo("Boost expired...");
            RemoveBoost();
        }
    } else {
        boost = 1;
        saved_boost_id = 1;
    }
    SetBoostMarker(boost);
    if (boost != before) {
        RefreshProduction(*this);
    }
}

void BaseEconomy::RemoveBoost() {
    if (GameSaveData::AllData* data = Profile()) {
        data->boost.reset();
    }
    boost = 1;
    saved_boost_id = 1;
    platform::LogInfo("Boost REMOVED");
}

void BaseEconomy::SetBoostMarker(int id) {
    PlanetHeaderPanel& header = Header();
    if (id <= 1) {
        if (header.BoostTimerText != nullptr) {
            header.BoostTimerText->text.clear();
        }
        if (header.BoostIcon != nullptr) {
            header.BoostIcon->SetActive(false);
        }
        return;
    }
    if (header.BoostIcon != nullptr) {
        header.BoostIcon->SetActive(true);
    }
    if (header.BoostIconImage == nullptr) {
        return;
    }
    const BoostPicture* picture = id == 2   ? &BoostImage2
                                  : id == 3 ? &BoostImage3
                                  : id == 5 ? &BoostImage5
                                            : nullptr;
    if (picture != nullptr) {
        header.BoostIconImage->sprite = picture->sprite;
        header.BoostIconImage->color = picture->color;
    } else {
        header.BoostIconImage->sprite.clear();  // an unknown kind: the icon without a picture
    }
}

void BaseEconomy::AddPermanentExtender() {
    GameSaveData::AllData* data = Profile();
    if (data == nullptr) {
        return;
    }
    data->extender.emplace();
    data->extender->permanent = 1;
    check_extender_next_time = -1.0;  // in force from this moment, not from the next check
    CheckExtender(platform::GameTime(), ProfileNow());
    Player::TimeTillSaveMinus(100);
    ShowInfoWindow(Localize("info"), Localize("_permanent_ext_added"));
}

bool BaseEconomy::GetExtenderEndTime() {
    const GameSaveData::AllData* data = Profile();
    if (data == nullptr || !data->extender.has_value()) {
        return false;
    }
    extenderEndTime = data->extender->end.Time();
    return true;
}

void BaseEconomy::CheckExtender(double game_seconds, DateTime now) {
    if (game_seconds < check_extender_next_time) {
        return;
    }
    check_extender_next_time = game_seconds + 1.0;
    const bool before = extender;
    if (!GetExtenderEndTime()) {
        extender = false;
    } else if (Profile()->extender->permanent > 0 || extenderEndTime > now) {
        extender = true;
    } else {
        platform::LogInfo("Extender expired...");
        RemoveExtender();
    }
    ShowExtenderOnStoragePanel();
    if (extender != before) {
        RefreshProduction(*this);
    }
}

void BaseEconomy::RemoveExtender() {
    extender = false;
    if (GameSaveData::AllData* data = Profile()) {
        data->extender.reset();
    }
    platform::LogInfo("Extender REMOVED");
}

// With the extender the marker replaces the add button, the title turns yellow and the slider grows by
// 70:55, never into the marker.
void BaseEconomy::ShowExtenderOnStoragePanel() {
    PlanetHeaderPanel& header = Header();
    if (header.ExtenderMarker != nullptr) {
        header.ExtenderMarker->SetActive(extender);
    }
    if (header.StorageAddButton != nullptr) {
        header.StorageAddButton->SetActive(!extender);
    }
    if (header.StorageTitleText != nullptr) {
        header.StorageTitleText->color = extender ? kExtendedTitle : kNormalTitle;
    }
    platform::RectTransform* slider =
        RectOf(header.StorageSlider != nullptr ? &header.StorageSlider->GetNode() : nullptr);
    if (slider == nullptr) {
        return;
    }
    if (header.storage_slider_width < 0.0F) {
        header.storage_slider_width = slider->size_delta.x;  // the layout's width is the one without extender
    }
    float width = header.storage_slider_width;
    if (extender) {
        width = header.storage_slider_width * kExtendedSliderRatio;
        const platform::RectTransform* marker = RectOf(header.ExtenderMarker);
        if (marker != nullptr && slider->GetNode().Parent() == header.ExtenderMarker->Parent()) {
            const float room = marker->CanvasRect().min.x - slider->CanvasRect().min.x - kSliderGap;
            width = std::clamp(room, header.storage_slider_width, width);
        }
    }
    slider->size_delta.x = width;
}

}  // namespace starhold
