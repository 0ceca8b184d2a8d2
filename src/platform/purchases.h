// In-app purchases: the store's products and buying them; completed purchases come back on the main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A product as the store lists it.
struct Product {
    std::string id;          // store product id ("gold_pack_1")
    std::string title;       // the store's display title
    std::string price_text;  // the price as the store shows it, currency included ("$0.99")
    int gold_amount = 0;     // gold the product grants, for display
};

class Purchases {
  public:
    using CompletedListener = std::function<void(const Product& product)>;

    virtual ~Purchases() = default;
    // The products on sale, in the store's order.
    virtual std::vector<Product> Products() const = 0;
    // Starts buying; the result arrives through the listener from a later Poll. False (and nothing starts)
    // for an id the store does not sell.
    virtual bool Buy(std::string_view product_id) = 0;
    // Who hears of completed purchases. While no listener is set, completed purchases wait (none is lost).
    virtual void SetCompletedListener(CompletedListener listener) = 0;
    // Reports the purchases completed since the last poll to the listener; the game calls it once per frame.
    virtual void Poll() = 0;
};

}  // namespace platform
