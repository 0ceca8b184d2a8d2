// The payment-free store: unknown ids refused, purchases reported at the next poll, none lost without a
// listener, and purchases made while reporting wait for the following poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/memory_log.h"
#include "engine/purchases/local_store.h"
#include "platform/services.h"

namespace engine {
namespace {

// Each test starts with a listener that appends every completed id to reported; tests about a
// missing or changing listener replace it through SetCompletedListener.
class LocalStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Services services;
        services.log = &log;
        platform::Install(services);
        store.SetCompletedListener([this](const platform::Product& p) { reported.push_back(p.id); });
    }
    // Takes the pointer to log out of the installed services while the member still exists, as the
    // fixture is destroyed right after this.
    void TearDown() override { platform::Install({}); }

    MemoryLog log;
    LocalStore store;
    std::vector<std::string> reported;
};

TEST_F(LocalStoreTest, SellsTheFourGoldPacks) {
    const std::vector<platform::Product> products = store.Products();
    ASSERT_EQ(products.size(), 4U);
    for (size_t i = 0; i < products.size(); ++i) {
        // Ids count from 1 and the index from 0, so products[0] must be gold_pack_1.
        EXPECT_EQ(products[i].id, "gold_pack_" + std::to_string(i + 1));
        EXPECT_FALSE(products[i].price_text.empty());
        // The first pack is compared with 0 and each later one with the pack before it, so amounts
        // must be positive and strictly rising.
        EXPECT_GT(products[i].gold_amount, i > 0 ? products[i - 1].gold_amount : 0);
    }
}

TEST_F(LocalStoreTest, APurchaseIsReportedAtTheNextPollOnly) {
    EXPECT_TRUE(store.Buy("gold_pack_2"));
    EXPECT_TRUE(reported.empty());
    store.Poll();
    EXPECT_EQ(reported, std::vector<std::string>{"gold_pack_2"});
    store.Poll();
    EXPECT_EQ(reported.size(), 1U) << "reported once";
    bool logged = false;
    for (const auto& line : log.Lines()) {
        logged = logged || line.text.find("without any payment") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(LocalStoreTest, AnUnknownProductIsRefusedWithAWarning) {
    EXPECT_FALSE(store.Buy("gold_pack_9"));
    // Polling after the refusal shows that the unknown id was not queued either.
    store.Poll();
    EXPECT_TRUE(reported.empty());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, platform::LogLevel::Warning);
}

TEST_F(LocalStoreTest, PurchasesWaitWhileNobodyListens) {
    store.SetCompletedListener(nullptr);
    store.Buy("gold_pack_1");
    store.Buy("gold_pack_3");
    store.Poll();
    // A poll with no listener must leave both purchases queued, and the later poll must hand them
    // over in buying order.
    EXPECT_EQ(store.PendingCount(), 2U);
    store.SetCompletedListener([this](const platform::Product& p) { reported.push_back(p.id); });
    store.Poll();
    EXPECT_EQ(reported, (std::vector<std::string>{"gold_pack_1", "gold_pack_3"}));
}

TEST_F(LocalStoreTest, APurchaseMadeWhileReportingWaitsForTheNextPoll) {
    store.SetCompletedListener([this](const platform::Product& p) {
        reported.push_back(p.id);
        if (p.id == "gold_pack_1") {
            // This Buy runs inside Poll. A poll that went on until its queue was empty would
            // report gold_pack_4 in the same round and fail the first check below.
            store.Buy("gold_pack_4");
        }
    });
    store.Buy("gold_pack_1");
    store.Poll();
    EXPECT_EQ(reported, std::vector<std::string>{"gold_pack_1"});
    store.Poll();
    EXPECT_EQ(reported, (std::vector<std::string>{"gold_pack_1", "gold_pack_4"}));
}

TEST_F(LocalStoreTest, AListenerThatStopsListeningKeepsTheRestForLater) {
    store.SetCompletedListener([this](const platform::Product& p) {
        reported.push_back(p.id);
        // The listener removes itself while it is being called, so Poll has to look for a listener
        // again before each purchase. The id is recorded first because replacing the listener may
        // destroy the running lambda and its captures.
        store.SetCompletedListener(nullptr);
    });
    store.Buy("gold_pack_1");
    store.Buy("gold_pack_2");
    store.Poll();
    EXPECT_EQ(reported, std::vector<std::string>{"gold_pack_1"});
    EXPECT_EQ(store.PendingCount(), 1U);
}

}  // namespace
}  // namespace engine
