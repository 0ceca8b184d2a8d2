// The bridge from the app store to the game: completed gold-pack purchases become gold.
#pragma once

#include <array>
#include <string_view>

#include "platform/purchases.h"
#include "platform/scene.h"

namespace starhold {

// Lives on the game controller's node; listens to the store and polls it every frame.
class IAPMyChecker : public platform::ComponentOf<IAPMyChecker> {
  public:
    static constexpr std::array<std::string_view, 4> kGoldPackIds{"gold_pack_1", "gold_pack_2", "gold_pack_3",
                                                                  "gold_pack_4"};
    static IAPMyChecker* Instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Counts the purchase under "pendingPurchase." + id and grants the pack's gold; other ids are logged
    // and ignored, a null product does nothing.
    void GiveProduct(const platform::Product* product);
};

}  // namespace starhold
