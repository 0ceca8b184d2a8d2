// A store without payment for builds and tests off the app stores: every purchase completes at the next poll.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/purchases.h"

namespace engine {

class LocalStore final : public platform::Purchases {
  public:
    // The four gold packs.
    LocalStore();
    explicit LocalStore(std::vector<platform::Product> products) : products_(std::move(products)) {}

    std::vector<platform::Product> Products() const override { return products_; }
    bool Buy(std::string_view product_id) override;
    void SetCompletedListener(CompletedListener listener) override { listener_ = std::move(listener); }
    void Poll() override;

    // Purchases bought but not yet reported.
    size_t PendingCount() const { return completed_.size(); }

  private:
    std::vector<platform::Product> products_;
    std::deque<platform::Product> completed_;  // in the order bought
    CompletedListener listener_;
};

}  // namespace engine
