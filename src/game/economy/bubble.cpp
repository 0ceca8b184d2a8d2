// A bubble's life: spawning at a random point, drifting, the pop animation and what popping hands over.
#include "game/economy/bubble.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/bubble_spawner.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/services/localize.h"
#include "game/services/my_play_services.h"
#include "game/ui/screen_place.h"
#include "game/ui/smooth_random_move.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Bubbles of no area appear over the upper part of the screen, left of the side buttons.
constexpr float kSpawnMinX = 0.1F;  // share of the screen width
constexpr float kSpawnMaxX = 0.65F;
constexpr float kSpawnMinY = 0.2F;  // share of the screen height
constexpr float kSpawnMaxY = 0.5F;
constexpr float kSaveDelaySeconds = 1.0F;
constexpr int kRebelsLeftAsNone = 5;  // fewer rebels than this after a kill count as none

void Play(std::string_view clip) {
    platform::Current().audio->PlayOneShot(clip);
}

// Without a play services instance the request is dropped silently.
void RequestSave() {
    if (MyPlayServices::Instance != nullptr) {
        MyPlayServices::Instance->PrepareDelayedSave(kSaveDelaySeconds);
    }
}

// A player's touch on a rebel bubble kills that many rebels; a few left over count as none.
void KillRebels(PlanetBase& base, int val) {
    // With 12 rebels, a bubble of 8 leaves 4, which is below 5 and is stored as 0; with 18 it
    // leaves 10, which is kept. The same test turns a negative remainder into 0.
    const float rebels = base.localRebels();
    base.SetLocalRebels(
        rebels - static_cast<float>(val) < kRebelsLeftAsNone ? 0.0F : rebels - static_cast<float>(val));
    base.UpdateRebelsMarker();
    RequestSave();
}

}  // namespace

// Looks up the parts once and can be run again: text and image are searched for only while unset,
// and the base sizes are taken only while still zero. The bubble ends up switched off, waiting for
// Spawn.
void Bubble::Init(BubbleSpawner& owner) {
    spawner = &owner;
    rt = GetComponent<platform::RectTransform>();
    // SetScale overwrites size_delta, so reading it on a second Init would take an already scaled
    // size as the size at scale 1.
    if (rt != nullptr && base_size_ == glm::vec2(0.0F)) {
        base_size_ = rt->size_delta;
    }
    if (text == nullptr) {
        text = GetNode().GetComponentInChildren<platform::Text>(true);
    }
    if (text != nullptr && base_font_size_ == 0) {
        base_font_size_ = text->font_size;
    }
    if (image == nullptr) {
        if (platform::Node* icon = GetNode().Find("Icon")) {
            image = icon->GetComponent<platform::Image>();
        }
    }
    movement = GetComponent<SmoothRandomMove>();
    if (movement == nullptr) {
        movement = &GetNode().AddComponent<SmoothRandomMove>();
    }
    button = GetComponent<platform::Button>();
    if (button != nullptr) {
        // Popping is driven by the pointer-enter event below, so the button keeps no click
        // listeners of its own.
        button->OnClick.RemoveAllListeners();
    }
    auto* events = GetComponent<platform::PointerEvents>();
    if (events == nullptr) {
        events = &GetNode().AddComponent<platform::PointerEvents>();
    }
    events->OnPointerEnter.SetListener([this] { Pop(); });
    GetNode().SetActive(false);
}

bool Bubble::IsActive() const {
    return GetNode().ActiveSelf();
}

glm::vec2 Bubble::ScreenPoint() const {
    return ui::ScreenPosition(GetNode());
}

// Rect and font are computed from the base sizes, not the current ones, so repeated calls during
// the animation do not compound. The font never drops below 1: a base of 30 at scale 0.1 gives 3,
// while a base of 4 rounds to 0 and is raised to 1.
void Bubble::SetScale(float scale) {
    scale_ = scale;
    GetNode().GetTransform().local_scale = glm::vec3(scale);
    if (rt != nullptr) {
        rt->size_delta = base_size_ * scale;
    }
    if (text != nullptr && base_font_size_ > 0) {
        text->font_size =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(base_font_size_) * scale)));
    }
}

void Bubble::Place() {
    float drift = kDriftDistance;
    if (spawner != nullptr && rt != nullptr) {
        const BubbleSpawner::Spot spot = spawner->PickSpot();
        rt->anchored_position = spot.centre;
        cell_ = spot.cell;
        drift = spot.drift;
    } else {
        // A bubble of no area: the upper part of the screen, left of the side buttons.
        const glm::vec2 screen = platform::Screen().size_px;
        platform::Random& random = *platform::Current().random;
        // nextafter passes the largest floats below 0.65 and 0.5, which keeps the limits
        // themselves out of the range. On a 1000 by 2000 pixel screen the point falls between 100
        // and 650 across and between 400 and 1000 along the height.
        const glm::vec2 share{random.RangeFloat(kSpawnMinX, std::nextafter(kSpawnMaxX, 0.0F)),
                              random.RangeFloat(kSpawnMinY, std::nextafter(kSpawnMaxY, 0.0F))};
        ui::PlaceAtScreenPoint(GetNode(), share * screen);
    }
    if (movement != nullptr && rt != nullptr) {
        // The origin is read from the rect, so the position must be set before this; otherwise the
        // bubble would drift around its previous place.
        movement->SetOrigin(rt->anchored_position);
        movement->StartMoving(kDriftDelay, drift, kDriftSmoothing);
    }
}

void Bubble::Spawn(float new_size) {
    Play("bubble1");
    // Given up before Place, so the bubble no longer claims its old cell while a new spot is
    // picked.
    cell_ = -1;
    Place();
    // Both amounts are reset here, so a caller has to set them after Spawn, not before.
    longRes = 0;
    intRes = 0;
    is_scaling = false;
    SetScale(new_size);
    GetNode().SetActive(true);
}

void Bubble::Relocate() {
    Place();
}

// A touch during the animation stops the running task and starts a new one from the current scale.
// Touched at 1.0 the bubble heads for 1.2; touched again at 1.1 it heads for 1.32, and the wait
// begins anew.
void Bubble::Pop() {
    if (!IsActive()) {
        return;
    }
    Play("grab1");
    platform::TaskScheduler* tasks = platform::Current().tasks;
    if (pop_task_) {
        tasks->Stop(pop_task_);
    }
    is_scaling = true;
    pop_task_ = tasks->Start(PopAnimation(scale_), &GetNode());
}

platform::Task Bubble::PopAnimation(float touch_scale) {
    const double end = platform::GameTime() + kPopSeconds;
    while (platform::GameTime() < end) {
        co_await platform::AfterFixedStep();
        // The share of the remaining distance covered in one fixed step. A step of 0.02 s gives 2,
        // clamped to 1, so the target is reached at once; a step of 0.005 s gives 0.5, so a scale
        // of 1.0 goes to 1.1 and then 1.15 on the way to 1.2.
        const float blend = std::clamp(static_cast<float>(platform::FixedDeltaTime()) * 100.0F, 0.0F, 1.0F);
        SetScale(scale_ + (kPopGrowth * touch_scale - scale_) * blend);
    }
    // The handle is cleared first, because PopFunction would otherwise stop the very task it is
    // being called from.
    pop_task_ = {};
    PopFunction();
}

void Bubble::PopFunction() {
    // Must be cleared before the node is switched off at the end: OnDisable calls this method
    // while the flag is set, and the amount would be handed over twice.
    is_scaling = false;
    // Reached with a live task when OnDisable cuts the animation short. Left running, that task
    // could finish later and hand the amount over again.
    if (pop_task_) {
        platform::Current().tasks->Stop(pop_task_);
        pop_task_ = {};
    }
    Play("bubble2");
    PlanetBase* base = spawner != nullptr ? spawner->planetBase : nullptr;
    const BubbleType type = spawner != nullptr ? spawner->bubble_type : BubbleType::Resource;
    if (base != nullptr) {
        switch (type) {
            case BubbleType::Resource:
                if (Planet* planet = base->realPlanet) {
                    // The amount moves from one store to the other: a bubble of 500 adds 500 to
                    // the balance and takes 500 from the storage.
                    planet->AddPermanentScore(longRes, false);
                    planet->AddScoreToStorage(-longRes);
                    if (Base::script != nullptr) {
                        // The number shows the low 32 bits of the amount.
                        Base::script->PopScoreText(static_cast<int32_t>(longRes), ScreenPoint(), 1.0F, true);
                    }
                    RequestSave();
                }
                break;
            case BubbleType::Protein: {
                // A world without a main planet counts as its own.
                PlanetBase* main_base = base->mainPlanet != nullptr ? base->mainPlanet : base;
                if (Planet* main = main_base->realPlanet) {
                    // Production scales the payout, with a floor of 1 so that a planet producing
                    // nothing still pays. A bubble of 3 pays 36 at a dps of 12, and 3 at a dps of
                    // 0.
                    const int64_t multiplier = std::max<int64_t>(1, static_cast<int64_t>(main->dps));
                    const int64_t amount = longRes * multiplier;
                    main->AddPermanentScore(amount, false);
                    if (Base::script != nullptr) {
                        Base::script->PopScoreText(amount, ScreenPoint(), 1.0F, true);
                    }
                }
                // Takes off the carried amount, not the multiplied one, and does so even when
                // there was no main planet to pay.
                base->SetProtein(base->protein() - static_cast<int>(longRes));
                RequestSave();
                break;
            }
            case BubbleType::Evil:
                KillRebels(*base, intRes);
                break;
        }
    }
    SetScale(kPoppedScale);
    cell_ = -1;
    GetNode().SetActive(false);
}

void Bubble::RefreshText() {
    if (text == nullptr || spawner == nullptr) {
        return;
    }
    if (spawner->bubble_type == BubbleType::Evil) {
        text->text = Localize("rebels") + "\n" + std::to_string(intRes) + "%";
    } else {
        text->text = Base::FormatCurrency(longRes);
    }
}

// The label is rewritten each frame, so it follows amounts set or changed after Spawn.
void Bubble::Update() {
    RefreshText();
}

void Bubble::OnDisable() {
    // A scene being torn down hands nothing over.
    if (is_scaling && !GetNode().IsDestroyed()) {
        PopFunction();
    }
}

}  // namespace starhold
