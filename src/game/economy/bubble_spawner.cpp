// Bubble areas: how many bubbles a store shows, how big they are and what each one carries.
#include "game/economy/bubble_spawner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "platform/random.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/ui/screen_place.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Turns the stock of the bound planet into a set of floating bubbles, refreshed on each Update.
// Init has to run first, because it collects the child bubbles that the counting, the grid and
// Update all work on. Update compares the current value with the full one, derives how many
// bubbles are wanted and at what scale, switches bubbles on or off to match, then splits the value
// among them. PickSpot and FollowAreaSize share placed_area_, which tells whether the grid has
// changed since bubbles were last placed. The bubble type selects the source, the scale and the
// rounding throughout.
constexpr int64_t kEvilFullValue = 100;      // rebels are a percentage
constexpr float kProteinIconSpeed = 500.0F;  // pixels per second
constexpr float kProteinIconSpread = 1.0F;   // pixels

void LogWrongType() {
    platform::LogError("Wrong bubble type");
}

}  // namespace

// A null planet leaves an earlier binding in place, so an area can be typed first and bound later
// through SetPlanet. The bubbles list is replaced as a whole, so calling this again picks up the
// children as they are then.
void BubbleSpawner::Init(PlanetBase* p, BubbleType b_type) {
    bubble_type = b_type;
    if (p != nullptr) {
        SetPlanet(p);
    }
    bubbles = GetNode().GetComponentsInChildren<Bubble>(true);
    for (Bubble* bubble : bubbles) {
        bubble->Init(*this);
    }
    if (p != nullptr && p->IsMainPlanet()) {
        const std::string& sprite = p->realPlanet->currency_sprite;
        for (Bubble* bubble : bubbles) {
            if (bubble->image != nullptr) {
                // The planet's own currency picture wins; the one looked up by planet id is used
                // only when that is empty.
                bubble->image->sprite = sprite.empty() ? Base::CurrencySprite(p->realPlanet->id) : sprite;
            }
        }
    }
}

// Falls back to the bound object itself when it has no main planet, so the result is null only
// when nothing is bound.
PlanetBase* BubbleSpawner::MainOfPlanet() const {
    if (planetBase == nullptr) {
        return nullptr;
    }
    return planetBase->mainPlanet != nullptr ? planetBase->mainPlanet : planetBase;
}

int64_t BubbleSpawner::GetMaxValue() const {
    switch (bubble_type) {
        case BubbleType::Resource:
            return planetBase != nullptr && planetBase->realPlanet != nullptr
                       ? planetBase->realPlanet->StorageMax()
                       : 0;
        case BubbleType::Evil:
            return kEvilFullValue;
        case BubbleType::Protein: {
            // Protein is counted on the bound object (see GetCurValue) but measured against the
            // storage of its main planet, so the two values may come from different objects.
            const PlanetBase* main = MainOfPlanet();
            return main != nullptr && main->realPlanet != nullptr ? main->realPlanet->StorageMax() : 0;
        }
    }
    LogWrongType();
    return 0;
}

int64_t BubbleSpawner::GetCurValue() const {
    if (planetBase == nullptr) {
        return 0;
    }
    switch (bubble_type) {
        case BubbleType::Resource:
            return planetBase->realPlanet != nullptr ? planetBase->realPlanet->StorageResources() : 0;
        case BubbleType::Evil:
            // The cast drops any fraction, so 12.7 rebels count as 12.
            return static_cast<int64_t>(planetBase->localRebels());
        case BubbleType::Protein:
            return planetBase->protein();
    }
    LogWrongType();
    return 0;
}

// Resource bubbles run from half size to full size and protein ones from 0.7 to full: a fill of
// 0.4 gives 0.7 and 0.82. Evil bubbles ignore the fill.
float BubbleSpawner::GetSize(float fill_percent) const {
    switch (bubble_type) {
        case BubbleType::Resource:
            return 0.5F + 0.5F * fill_percent;
        case BubbleType::Evil:
            return 1.0F;
        case BubbleType::Protein:
            return 0.7F + 0.3F * fill_percent;
    }
    LogWrongType();
    return 1.0F;
}

int BubbleSpawner::GetNumActive() const {
    return static_cast<int>(std::count_if(bubbles.begin(), bubbles.end(),
                                          [](const Bubble* bubble) { return bubble->IsActive(); }));
}

glm::vec2 BubbleSpawner::AreaSize() const {
    const auto* rect = GetNode().GetComponent<platform::RectTransform>();
    return rect != nullptr ? rect->CanvasRect().Size() : glm::vec2(0.0F);
}

// Takes the largest width and the largest height separately, so the result may match no single
// bubble but is big enough for each. Without bubbles it is zero.
glm::vec2 BubbleSpawner::BubbleSize() const {
    glm::vec2 size{0.0F};
    for (const Bubble* bubble : bubbles) {
        size = glm::max(size, bubble->BaseSize());
    }
    return size;
}

// The grid is computed afresh on each call from the present area and bubble count. A cell index
// therefore has a meaning only for the area size it was picked under.
BubbleCells BubbleSpawner::Cells() const {
    return LayOutBubbleCells(AreaSize(), BubbleSize(), static_cast<int>(bubbles.size()));
}

BubbleSpawner::Spot BubbleSpawner::PickSpot() {
    const BubbleCells cells = Cells();
    // Remembers the size this spot was picked for, so FollowAreaSize does not take the same size
    // for a change.
    placed_area_ = AreaSize();
    std::vector<int> free;
    for (int i = 0; i < cells.Count(); ++i) {
        // Only active bubbles hold a cell; the index left in a switched-off bubble does not block
        // it.
        const bool taken = std::any_of(bubbles.begin(), bubbles.end(), [i](const Bubble* bubble) {
            return bubble->IsActive() && bubble->Cell() == i;
        });
        if (!taken) {
            free.push_back(i);
        }
    }
    platform::Random& random = *platform::Current().random;
    Spot spot;
    // More bubbles than cells only when the area is too small for them all: any cell, then.
    spot.cell = free.empty() ? random.RangeInt(0, cells.Count())
                             : free[static_cast<size_t>(random.RangeInt(0, static_cast<int>(free.size())))];
    const glm::vec2 bubble = BubbleSize();
    const glm::vec2 span = cells.CentreSpan(bubble);
    // The drift is cut to half the free span on the tighter axis, so the swing fits on both sides
    // of the centre. With a 100 by 80 cell and a 60 by 60 bubble the span is 40 by 20, so the
    // drift is at most 10. At 10 the centre may lie 40 to 60 from the cell's left edge and exactly
    // 40 from its top, and the bubble still touches no more than the cell's borders. A cell
    // smaller than the bubble gives no drift at all.
    spot.drift = std::min({Bubble::kDriftDistance, span.x * 0.5F, span.y * 0.5F});
    const glm::vec2 low = cells.CentreMin(spot.cell, bubble) + spot.drift;
    const glm::vec2 room = glm::max(span - 2.0F * spot.drift, glm::vec2(0.0F));
    spot.centre = low + glm::vec2(random.RangeFloat(0.0F, room.x), random.RangeFloat(0.0F, room.y));
    return spot;
}

void BubbleSpawner::FollowAreaSize() {
    const glm::vec2 area = AreaSize();
    if (area == placed_area_) {
        return;
    }
    // Stored before the check for living bubbles, so an empty area handles a change of size once
    // and not on each Update.
    placed_area_ = area;
    std::vector<Bubble*> living;
    for (Bubble* bubble : bubbles) {
        if (bubble->IsActive()) {
            living.push_back(bubble);
        }
    }
    if (living.empty()) {
        return;
    }
    // Every cell is free again before any is taken, so the bubbles spread over the new grid.
    for (Bubble* bubble : living) {
        // The old index belongs to the old grid; left in place, it would make PickSpot treat an
        // unrelated cell of the new grid as taken.
        bubble->LeaveCell();
    }
    for (Bubble* bubble : living) {
        bubble->Relocate();
    }
}

void BubbleSpawner::SetActive(bool state) {
    GetNode().SetActive(state);
}

void BubbleSpawner::SwitchOffAll() {
    for (Bubble* bubble : bubbles) {
        if (bubble->IsActive()) {
            bubble->GetNode().SetActive(false);
        }
    }
}

// The share of the store is rounded up to whole bubbles, so even a small stock shows one. With 250
// of 1000 and six bubbles, 0.25 * 6 = 1.5 gives two bubbles of 125. With 1500 of 1000 the wanted
// count is 9: all six show, each carrying 1500 / 9 = 166, and the rest is not on display.
void BubbleSpawner::Update() {
    if (planetBase == nullptr || planetBase != Base::CurrentPlanet()) {
        // Bubbles of a planet not shown must not linger over another one.
        SwitchOffAll();
        return;
    }
    const int64_t full = GetMaxValue();
    const int64_t current = GetCurValue();
    const int count = static_cast<int>(bubbles.size());
    float fill = 0.0F;
    if (full > 0) {
        fill = static_cast<float>(current) / static_cast<float>(full);
    } else if (current > 0) {
        fill = 1.0F;  // a store with no capacity yet: show what it holds
    }
    // Over-full stores ask for more bubbles than there are; the amounts are still split by the wanted count.
    const double wanted_exact = std::ceil(static_cast<double>(fill) * static_cast<double>(count));
    // The cap keeps the conversion to an integer in range however far the store is over its
    // capacity.
    const int64_t wanted = wanted_exact <= 0.0 ? 0 : static_cast<int64_t>(std::min(wanted_exact, 1.0e9));
    const float size = GetSize(fill);

    // Has to come before the spawning: a PickSpot call stores the current size, and would hide the
    // change from this check while older bubbles still sat in the old grid.
    FollowAreaSize();
    int active = GetNumActive();
    // At most one of these two loops does anything. Both go in child order and keep their own
    // count, so bubbles are switched on and off from the front of the list.
    for (Bubble* bubble : bubbles) {
        if (active >= wanted) {
            break;
        }
        if (!bubble->IsActive()) {
            bubble->Spawn(size);
            ++active;
        }
    }
    for (Bubble* bubble : bubbles) {
        if (active <= wanted) {
            break;
        }
        if (bubble->IsActive()) {
            bubble->GetNode().SetActive(false);
            --active;
        }
    }
    // Also guards the divisions by the wanted count below.
    if (wanted == 0) {
        return;
    }

    // Chosen once from the total, not from a bubble's share, so all evil bubbles look alike.
    // Passing true makes the middle cloud the lightest possible choice.
    const std::string rebels_sprite =
        bubble_type == BubbleType::Evil && Base::script != nullptr
            ? Base::script->BubbleSpriteByRebels(static_cast<float>(current), true)
            : std::string();
    for (Bubble* bubble : bubbles) {
        if (!bubble->IsActive()) {
            continue;
        }
        switch (bubble_type) {
            case BubbleType::Resource:
                bubble->longRes = current / wanted;
                break;
            case BubbleType::Protein: {
                const int64_t amount = current / wanted;
                // Compared before longRes is overwritten. The share can fall while the store
                // grows: with a capacity of 100 and four bubbles, going from 25 to 26 raises the
                // wanted count from one to two, so the first bubble drops from 25 to 13 and
                // launches no icon.
                const bool grew = amount > bubble->longRes;
                bubble->longRes = amount;
                if (grew && Base::script != nullptr && Base::script->UnitsButton != nullptr &&
                    bubble->image != nullptr) {
                    Base::script->LaunchFlyingFx(ui::ScreenPosition(*Base::script->UnitsButton),
                                                 bubble->ScreenPoint(), kProteinIconSpeed, kProteinIconSpread,
                                                 bubble->image->sprite);
                }
                break;
            }
            case BubbleType::Evil:
                // Rounded up, unlike the other types: 50 rebels over three bubbles show 17 each,
                // so the shares may add up to more than the total.
                bubble->intRes =
                    static_cast<int>(std::ceil(static_cast<float>(current) / static_cast<float>(wanted)));
                if (bubble->image != nullptr) {
                    bubble->image->sprite = rebels_sprite;
                }
                break;
        }
        // Bubbles grow with the store and never shrink while alive.
        if (bubble_type != BubbleType::Evil && bubble->Scale() < size) {
            bubble->SetScale(size);
        }
        // A bubble spawned this frame has not run its own step yet.
        bubble->RefreshText();
    }
}

}  // namespace starhold
