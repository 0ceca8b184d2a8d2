// The per-frame loop of the running game: stats, the once-per-second world tick, world events, the build
// camera following the planet view.
#include "game/core/base.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/render.h"

#include "game/core/planet_view_scene.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/worldmap.h"
#include "game/save/profile_time.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/stats_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// The build camera's height over the planet (the interface above and below leaves the planet its middle).
constexpr float kBuildCameraHeight = 1.4F;
// The camera looks straight at the planet, so the planet sits in the middle of the screen (a sideways
// offset would only pay with a turned camera).
constexpr float kBuildCameraOffsetX = 0.0F;
// Every view that is not a main planet shares this x.
constexpr float kColonyViewX = -199.4F;
constexpr float kZoomInDelay = 5.0F;  // s after a purchase before the camera closes in

float Lerp(float from, float to, float t) {
    // The clamp makes a long frame land exactly on the target: t = 1.7 counts as 1, where the bare
    // formula would overshoot.
    return from + (to - from) * std::clamp(t, 0.0F, 1.0F);
}

}  // namespace

void Base::Update() {
    if (!game_started || (LoadingScreen != nullptr && LoadingScreen->ActiveInHierarchy())) {
        return;
    }
    UpdateCommonStats();
    GenerateUnits();
    if (Worldmap::Instance != nullptr) {
        // With the map open its events get the full update and the build camera rests; otherwise
        // the map gets the rare update and the camera follows the planet.
        if (Worldmap::Instance->IsActive()) {
            Worldmap::Instance->UpdateWorldEvents();
        } else {
            Worldmap::Instance->RareUpdateWorldEvents();
            PlaceBuildCamera(false);
            // Trader ships fly only while a main planet is shown; the ships of the planets not shown move
            // unseen.
            if (CurrentMainPlanet() != nullptr) {
                for (Planet* planet : mainPlanets) {
                    if (planet != nullptr) {
                        planet->EnemyUpdate();
                    }
                }
            }
        }
    }
    if (timerFunc) {
        timerFunc();
    }
}

void Base::UpdateCommonStats() {
    const DateTime now = ProfileNow();
    CheckExtender(platform::GameTime(), now);
    CheckBoost(now);
    // Keeps the remembered balances as long as mainPlanets, so index j below is valid in both. The
    // list starts empty and is filled with zeros on the first pass.
    if (recent_pl_score.size() != mainPlanets.size()) {
        recent_pl_score.assign(mainPlanets.size(), 0);
    }
    for (size_t j = 0; j < mainPlanets.size(); ++j) {
        const Planet* planet = mainPlanets[j];
        platform::Text* line = Stats().planetScoreTexts[j];
        // A skipped planet keeps its old remembered balance, so the next difference shown covers
        // the whole time it was skipped.
        if (planet == nullptr || line == nullptr) {
            continue;
        }
        const int64_t score = planet->PermanentScore();
        const int64_t previous = recent_pl_score[j];
        if (score != previous) {
            // Red marks a loss and green a gain. The colour lasts until a frame finds the balance
            // unchanged and restores the normal one.
            line->color = score < previous ? platform::Color{1.0F, 0.3F, 0.3F, 1.0F}
                                           : platform::Color{0.4F, 1.0F, 0.4F, 1.0F};
            glm::vec2 at{0.0F};
            if (platform::ScreenCenter(line->GetNode(), at)) {
                PopScoreText(static_cast<int64_t>(static_cast<int32_t>(score - previous)), at, 0.5F, false);
            }
        } else {
            line->color = Stats().planet_money_stat_text_color;
        }
        // Stored after the comparison, so one change pops one text: from 500 to 450 shows -50
        // once, and the next frame compares 450 with 450.
        recent_pl_score[j] = score;
        line->text = FormatCurrency(score);
    }
    if (const Planet* current = CurrentMainPlanet(); current != nullptr && Header().ScoreText != nullptr) {
        Header().ScoreText->text = FormatCurrency(current->PermanentScore());
    }
    CheckNextPlanetCanBuy();
}

void Base::PlaceBuildCamera(bool snap) {
    platform::Node* camera_node = build_camera_;
    const PlanetBase* current = CurrentPlanet();
    // With no planet shown the camera and the star picture stay where they are.
    if (camera_node == nullptr || current == nullptr) {
        return;
    }
    const float dt = snap ? 1.0F : static_cast<float>(platform::FrameDeltaTime());
    const bool main = current->IsMainPlanet();
    platform::Transform& transform = camera_node->GetTransform();
    glm::vec3 position = transform.local_position;
    // AddPlanet places planet k at k * kPlanetSpacing, so the same product with the planet's id
    // puts the camera in front of it. Both places must keep using one spacing.
    const float target_x =
        main ? static_cast<float>(current->id) * kPlanetSpacing + kBuildCameraOffsetX : kColonyViewX;
    // The step is a share of the remaining distance. A frame of 0.02 s covers 20% of it in x and
    // 10% in y; from 0.1 s on, x arrives in a single frame.
    position.x = snap ? target_x : Lerp(position.x, target_x, dt * 10.0F);
    position.y = snap ? kBuildCameraHeight : Lerp(position.y, kBuildCameraHeight, dt * 5.0F);
    // Depth is not eased: a change of planetCamDist shows at once.
    position.z = planetCamDist;
    transform.local_position = position;
    // A snap leaves the zoom alone; the unsnapped calls of the following frames ease it to its
    // target.
    if (auto* camera = camera_node->GetComponent<platform::Camera>(); camera != nullptr && !snap) {
        const double now = platform::GameTime();
        // On a main planet the view closes in by 2 once the delay has passed. With a purchase at
        // 100 s and a zoom target of 10, the target is 10 up to 105 s and 8 after it; the next
        // purchase opens the view again.
        const bool closing_in = main && now > static_cast<double>(last_obj_add_time) + kZoomInDelay;
        const float target = closing_in ? buildCameraZoomTarget - 2.0F : buildCameraZoomTarget;
        camera->orthographic_size = Lerp(camera->orthographic_size, target, dt);
    }
    if (platform::Node* background = background_) {
        // A colony takes the picture position and tint of its main planet; without one, those of
        // planet 0 are used.
        const int main_id = current->mainPlanet != nullptr ? current->mainPlanet->id : 0;
        glm::vec3 bg = background->GetTransform().local_position;
        // The picture slides 6 units per planet: x = -15 for id 0, -3 for id 2 and 9 for id 4. The
        // first value matches where BuildPlanetViews puts it.
        const float target_bg = static_cast<float>(main_id) * 6.0F - 15.0F;
        bg.x = snap ? target_bg : Lerp(bg.x, target_bg, dt * 5.0F);
        background->GetTransform().local_position = bg;
        auto* picture = background->GetComponent<platform::MeshRenderer>();
        // The tint table may be shorter than the list of planets; an id outside it leaves the tint
        // as it is.
        if (picture != nullptr && main_id >= 0 && static_cast<size_t>(main_id) < planets_bg_color.size()) {
            const platform::Color target_tint = planets_bg_color[static_cast<size_t>(main_id)];
            const platform::Color tint = picture->material.GetColor("_TintColor");
            // Colours do not pass through Lerp, so the share is clamped here as well, or a frame
            // longer than 0.2 s would overshoot the tint.
            picture->material.SetColor(
                "_TintColor",
                snap ? target_tint : tint + (target_tint - tint) * std::clamp(dt * 5.0F, 0.0F, 1.0F));
        }
    }
}

void Base::GenerateUnits() {
    const double now = platform::GameTime();
    // More than a full second must have passed since the last tick. The stamp is the current time,
    // not the old one plus 1, so after a 5 s stall there is one tick and no catching up. Game time
    // paces the ticks, while the world map is handed the profile time.
    if (now > static_cast<double>(generate_units_time) + 1.0) {
        generate_units_time = static_cast<float>(now);
        if (Worldmap::Instance != nullptr) {
            Worldmap::Instance->GenerateUnitsOfAll(ProfileNow());
        }
    }
}

}  // namespace starhold
