// A main planet's visiting trader ship: waiting (a fresh random arrival delay from each reset), the arriving
// and returning legs, taps that pay out.
#include "game/economy/trader_ship.h"

#include <cstddef>
#include <memory>

#include <glm/geometric.hpp>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"

#include "game/core/base.h"
#include "game/economy/planet.h"
#include "game/map/planet_base.h"
#include "game/map/rounding.h"
#include "game/ui/planet_header_panel.h"
#include "game/ui/trader_ship_panel.h"

#include "game/core/safeguards.h"

namespace starhold {

namespace {

// Runs a planet's visiting ship as a cycle stepped by EnemyUpdate: wait, fly in, fly back, wait
// again. The Enemy object holds the state of the visit. EnemySpawn starts a flight, EnemyReturn
// turns it round, EnemyHit pays out and may turn it round early, and KillEnemy begins the next
// wait. Times are absolute game-clock values, so a leg is defined by its spawn_time and
// fly_end_time. Showing the ship and its effects goes through Base::script, which may be null.
int RandomIndex(size_t count) {
    return platform::Current().random->RangeInt(0, static_cast<int>(count));
}

}  // namespace

Enemy::Enemy(int id) : planetId(id) {
    Reset();
}

// The delay counts from last_seen, so both are renewed together. spawned, hp and the positions are
// left alone: KillEnemy clears spawned and EnemySpawn sets the rest.
void Enemy::Reset() {
    last_seen = static_cast<float>(platform::GameTime());
    returning = false;
    arrive_delay = platform::Current().random->RangeFloat(arriveDelay_min, arriveDelay_max);
    fly_duration = flyDuration_default;
}

void Planet::CreateEnemyIfMissing() {
    if (enemy == nullptr && planetBase != nullptr && planetBase->IsPlayerOwned()) {
        enemy = std::make_unique<Enemy>(id);
    }
}

void Planet::EnemyUpdate() {
    if (enemy == nullptr || planetBase == nullptr || !planetBase->IsPlayerOwned()) {
        return;
    }
    ++enemy->steps;
    const auto now = static_cast<float>(platform::GameTime());
    if (!enemy->spawned) {
        // The wait only starts once the planet has its first building.
        if (BuildingCount(0) <= 0) {
            // Keeps the elapsed wait at zero. With a delay of 40 and a first building at 100, the
            // ship comes at about 140.
            enemy->last_seen = now;
        } else if (now - enemy->last_seen >= enemy->arrive_delay) {
            // If Base::script is null nothing spawns, and since last_seen is unchanged the next
            // update tries again.
            EnemySpawn();
        }
        return;
    }
    const float time_left = enemy->fly_end_time - now;
    if (Base::script != nullptr) {
        // Runs before the end check, so the last call of a leg gets a zero or negative time_left.
        Base::script->EnemyAnimUpdate(*this, time_left);
    }
    if (time_left <= 0.0F) {
        if (enemy->returning) {
            KillEnemy();
        } else {
            EnemyReturn();
        }
    }
}

void Planet::EnemySpawn() {
    Base* base = Base::script;
    if (enemy == nullptr || base == nullptr) {
        return;
    }
    Enemy& ship = *enemy;
    ship.shipID = RandomIndex(base->trader_ship_sprites.size());
    ship.civID = RandomIndex(base->civilizations_sprites.size());
    // A rival never flies under the player's own picture.
    if (ship.civID == base->player_avatar_id) {
        // No second draw: a clash on 5 becomes 0, and a clash on 0 becomes 1.
        ship.civID = base->player_avatar_id == 0 ? 1 : 0;
    }
    ship.startPos = base->RandomEnemyStartPoint();
    ship.endPos = base->EnemyTargetScreenPoint();
    ship.curPos = ship.startPos;
    const auto civ = static_cast<size_t>(ship.civID);
    // The index was drawn from the sprite list, whose size may differ from the name list, hence
    // the bounds check.
    ship.title = civ < Base::civilizations_names.size() ? Base::civilizations_names[civ] : std::string();
    ship.sprite = base->GetEnemyCivilizationSprite(ship.civID);
    ship.spawned = true;
    ship.returning = false;
    ship.hp = Enemy::hp_max;
    ship.spawn_time = static_cast<float>(platform::GameTime());
    ship.fly_end_time = ship.spawn_time + ship.fly_duration;
    // The flight runs on the clock whether or not it is shown; only the display and sound depend
    // on the view.
    if (IsCurrentPlanetView() && !base->WindowsCoverScreen()) {
        base->ShowCurEnemy();
        Base::PlaySound("scramble6", 0.5F);
    }
}

void Planet::EnemyReturn(int64_t /*amount*/) {
    if (enemy == nullptr) {
        return;
    }
    Enemy& ship = *enemy;
    // Both ends are saved first, because startPos and endPos are overwritten below and the full
    // leg is still needed.
    const glm::vec2 old_start = ship.startPos;
    const glm::vec2 old_end = ship.endPos;
    ship.returning = true;
    ship.startPos = ship.curPos;
    ship.endPos = old_start;
    ship.spawn_time = static_cast<float>(platform::GameTime());
    // The way back takes the share of a full leg that the squared distances give.
    const glm::vec2 back = ship.curPos - old_start;
    const glm::vec2 leg = old_end - old_start;
    const float leg_sq = glm::dot(leg, leg);
    // Turned halfway on a leg of length 10, the share is 25 / 100 = 0.25, so a fly_duration of 20
    // gives 5 for the way back. A leg of zero length gives 0 instead of a division by zero.
    const float share = leg_sq > 0.0F ? glm::dot(back, back) / leg_sq : 0.0F;
    ship.fly_end_time = ship.spawn_time + share * ship.fly_duration;
}

void Planet::EnemyHit(float dmg, bool /*slowDown*/, bool hitByPlayer) {
    if (enemy == nullptr) {
        return;
    }
    Enemy& ship = *enemy;
    ship.hp -= dmg;
    if (ship.hp <= 0.0F) {
        // A ship already returning keeps its end time and pays nothing once its hp is gone.
        if (!ship.returning) {
            EnemyReturn();
        }
        return;
    }
    // hp x dps first: exact for whole numbers, so a half is a true half.
    const int64_t amount = RoundHalfEven(static_cast<double>(ship.hp) * static_cast<double>(dps) / 100.0);
    if (hitByPlayer) {
        AddPermanentScore(amount, false);
    } else {
        AddScoreToStorage(amount);
    }
    Base* base = Base::script;
    // The amount is already credited here; only the popup and sound are skipped.
    if (base == nullptr || !IsCurrentPlanetView()) {
        return;
    }
    if (hitByPlayer) {
        glm::vec2 at = ship.curPos;
        if (const platform::Button* button = base->TraderShip().EnemyButton) {
            platform::ScreenCenter(button->GetNode(), at);
        }
        base->PopScoreText(amount, at, 2.0F, true);
        Base::PlaySound("bubble2");
    } else {
        glm::vec2 at{0.0F};
        if (const platform::Node* bar = base->Header().StorageBar) {
            platform::ScreenCenter(*bar, at);
        }
        base->PopScoreText(amount, at, 1.0F, false);
    }
}

void Planet::KillEnemy() {
    if (enemy == nullptr) {
        return;
    }
    enemy->spawned = false;
    enemy->Reset();
    if (IsCurrentPlanetView() && Base::script != nullptr) {
        Base::script->HideCurEnemy();
    }
}

}  // namespace starhold
