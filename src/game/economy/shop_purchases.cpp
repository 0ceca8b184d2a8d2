// Completed store purchases: the pending-purchase counters and the gold of each pack.
#include "game/economy/shop_purchases.h"

#include <string>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

#include "game/core/base.h"

#include "game/core/safeguards.h"

namespace starhold {

IAPMyChecker* IAPMyChecker::Instance = nullptr;

namespace {

// The grant of each gold pack, in the order of kGoldPackIds.
constexpr std::array<void (Base::*)(), 4> kPackGrants{&Base::AddGold1000, &Base::AddGold5000,
                                                      &Base::AddGold20000, &Base::AddGold100000};

}  // namespace

void IAPMyChecker::Awake() {
    Instance = this;
    platform::Current().purchases->SetCompletedListener(
        [this](const platform::Product& product) { GiveProduct(&product); });
}

void IAPMyChecker::Update() {
    platform::Current().purchases->Poll();
}

// Purchases completing while no checker listens wait in the store for the next one.
void IAPMyChecker::OnDestroy() {
    platform::Current().purchases->SetCompletedListener(nullptr);
    if (Instance == this) {
        Instance = nullptr;
    }
}

void IAPMyChecker::GiveProduct(const platform::Product* product) {
    if (product == nullptr) {
        return;
    }
    size_t pack = kGoldPackIds.size();
    for (size_t i = 0; i < kGoldPackIds.size(); ++i) {
        if (kGoldPackIds[i] == product->id) {
            pack = i;
        }
    }
    if (pack == kGoldPackIds.size()) {
        platform::LogInfo("Unrecognized productId \"" + product->id + "\"");
        return;
    }
    const std::string key = "pendingPurchase." + product->id;
    platform::LogInfo(key);
    platform::PreferenceStore& prefs = *platform::Current().prefs;
    prefs.SetInt(key, prefs.GetInt(key, 0) + 1);
    prefs.Flush();
    if (Base::script == nullptr) {
        platform::LogError("IAPMyChecker: no game controller to grant \"" + product->id + "\"");
        return;
    }
    (Base::script->*kPackGrants.at(pack))();
}

}  // namespace starhold
