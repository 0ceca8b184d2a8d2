// The payment-free store: purchases are logged and reported as completed on the next poll.
#include "engine/purchases/local_store.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/services.h"

namespace engine {

LocalStore::LocalStore()
    : products_{
          {"gold_pack_1", "1000 gold", "$0.99", 1000},
          {"gold_pack_2", "5000 gold", "$4.99", 5000},
          {"gold_pack_3", "20000 gold", "$14.99", 20000},
          {"gold_pack_4", "100000 gold", "$49.99", 100000},
      } {}

bool LocalStore::Buy(std::string_view product_id) {
    const auto found = std::find_if(products_.begin(), products_.end(),
                                    [product_id](const platform::Product& p) { return p.id == product_id; });
    if (found == products_.end()) {
        platform::LogWarning("LocalStore: no product \"" + std::string(product_id) + "\" on sale");
        return false;
    }
    platform::LogInfo("LocalStore: \"" + found->id + "\" is reported bought without any payment");
    completed_.push_back(*found);
    return true;
}

void LocalStore::Poll() {
    if (!listener_ || completed_.empty()) {
        return;
    }
    // Purchases started by a listener wait for the next poll.
    std::deque<platform::Product> ready = std::exchange(completed_, {});
    while (!ready.empty()) {
        const platform::Product product = std::move(ready.front());
        ready.pop_front();
        if (!listener_) {
            completed_.push_front(product);  // the listener went away meanwhile: keep the rest for later
            continue;
        }
        // A copy, so a listener may replace or clear itself while it runs.
        const CompletedListener listener = listener_;
        listener(product);
    }
}

}  // namespace engine
