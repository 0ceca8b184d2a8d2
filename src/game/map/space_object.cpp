// Map objects' army through the save record, their route line and the owner colours.
#include "game/map/space_object.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/map/worldmap.h"
#include "game/save/game_save_data.h"
#include "game/save/player.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Gives a map object its army and its route line. The army getters and setters go through
// SaveData, which picks the planets or nebulas list of the current profile by the object's kind
// and lets RecordAt check the index; nothing is cached, so a replaced profile shows at the next
// call. The line half works on lineRenderer, which BindLine sets on Awake or earlier. SetLine
// places and shows the line but stops its scrolling, so SetLineAnim has to come after it.
GameSaveData::PlanetData* RecordAt(std::optional<std::vector<GameSaveData::PlanetData>>& list, int index) {
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) {
        return nullptr;
    }
    return &(*list)[static_cast<size_t>(index)];
}

}  // namespace

// The kind is checked before the profile, so a wrong kind is logged even when no profile is
// loaded. The result points into a vector of the save data: use it at once and do not keep it,
// since a growing list or a replaced profile would leave it dangling.
GameSaveData::PlanetData* SpaceObject::SaveData() const {
    GameSaveData::AllData* data = Player::current_data.get();
    if (type != ObjectType::Planet && type != ObjectType::Nebula) {
        platform::LogError("Wrong planet/nebula type: " + std::string(ObjectTypeName(type)));
        return nullptr;
    }
    if (data == nullptr) {
        return nullptr;
    }
    if (type == ObjectType::Planet) {
        return RecordAt(data->planets, id);
    }
    // Nebula ids start at 1000 but their records at 0, so id 1003 reads nebulas[3]. An id below
    // 1000 gives a negative index, which RecordAt turns into null.
    return RecordAt(data->nebulas, id - Worldmap::nebulas_id_offset);
}

// Without a record (no profile yet) the scene defaults stand in and writes are dropped.
int SpaceObject::owner() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? record->owner : ownerDefault;
}

void SpaceObject::SetOwner(int value) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->owner = value;
    }
}

int SpaceObject::units() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? record->units : 0;
}

void SpaceObject::SetUnits(int value) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->units = value;
    }
}

int SpaceObject::unit_level() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? record->unit_level : 0;
}

void SpaceObject::SetUnitLevel(int value) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->unit_level = value;
    }
}

int SpaceObject::unit_id() const {
    const GameSaveData::PlanetData* record = SaveData();
    return record != nullptr ? record->unit_id : 0;
}

void SpaceObject::SetUnitId(int value) {
    if (GameSaveData::PlanetData* record = SaveData()) {
        record->unit_id = value;
    }
}

void SpaceObject::Awake() {
    BindLine();
}

void SpaceObject::BindLine() {
    // A copy of a template still points at the template's line until it binds its own.
    if (lineRenderer != nullptr && &lineRenderer->GetNode() == &GetNode()) {
        return;
    }
    lineRenderer = GetNode().GetComponent<platform::LineRenderer>();
    SetLineWidth(kDefaultLineWidth, kDefaultLineWidth);
}

void SpaceObject::Update() {
    Animate();
}

void SpaceObject::Animate() {
    if (!animate || lineRenderer == nullptr) {
        return;
    }
    const auto frame_seconds = static_cast<float>(platform::FrameDeltaTime());
    // The shift grows with both widths, so a wider line scrolls faster: at speed 1 and widths of
    // 0.2 each, a frame of 0.5 s lowers the offset by 0.2.
    lineRenderer->material.texture_offset.x -= anim_speed * frame_seconds * (widthA + widthB);
}

// The texture repeat from SetLineTile depends on these widths and is not renewed here, so set them
// before SetLine or call SetLineTile again.
void SpaceObject::SetLineWidth(float a, float b) {
    widthA = a;
    widthB = b;
    if (lineRenderer != nullptr) {
        lineRenderer->start_width = a;
        lineRenderer->end_width = b;
    }
}

void SpaceObject::SetLineOff() {
    animate = false;
    if (lineRenderer != nullptr) {
        lineRenderer->SetEnabled(false);
    }
}

void SpaceObject::SetLine(const platform::Material* mat, glm::vec3 p0, glm::vec3 p1, float yOffset) {
    if (lineRenderer == nullptr) {
        return;
    }
    if (mat != nullptr) {
        // A fresh copy of the shared material keeps this line's scrolling its own.
        const glm::vec2 offset = lineRenderer->material.texture_offset;
        lineRenderer->material = *mat;
        // Keeping the old offset lets a line that changes material scroll on from where it was
        // instead of jumping.
        lineRenderer->material.texture_offset = offset;
    }
    const glm::vec3 lift{0.0F, yOffset, 0.0F};
    lineRenderer->positions = {p0 + lift, p1 + lift};
    // Must follow the material assignment, which overwrites texture_scale. The points without the
    // lift do as well, since raising both ends equally keeps the length.
    SetLineTile(p0, p1);
    lineRenderer->SetEnabled(true);
    animate = false;
}

void SpaceObject::SetLineTile(glm::vec3 p0, glm::vec3 p1) {
    if (lineRenderer == nullptr) {
        return;
    }
    const float width = (widthA + widthB) * 0.5F;
    if (width > 0.0F) {
        // One repeat covers a stretch as long as the mean width: ends 4 units apart with widths of
        // 0.2 give 20 repeats. A mean width of zero keeps the former scale and avoids the
        // division.
        lineRenderer->material.texture_scale.x = glm::length(p0 - p1) / width;
    }
}

void SpaceObject::SetLineAnim(bool state, float speed) {
    anim_speed = speed;
    animate = state;
}

// Selection rings belong to the map labels, which come with the map interface.
void SpaceObject::SetSelectedMarker(bool /*on*/) {}

// A negative owner is the player and is handled first, because the cast to size_t would turn -1
// into a huge index. An owner past the end of the civilizations gets the same grey as one at
// peace.
platform::Color SpaceObject::GetTitleColor(float alpha, int obj_owner) {
    if (obj_owner < 0) {
        return {6.0F / 255.0F, 173.0F / 255.0F, 0.0F, alpha};
    }
    const auto index = static_cast<size_t>(obj_owner);
    if (index < Base::civilizations.size() && Base::civilizations[index].AtWar()) {
        return {1.0F, 0.0F, 0.0F, alpha};
    }
    const float grey = 148.0F / 255.0F;
    return {grey, grey, grey, alpha};
}

}  // namespace starhold
