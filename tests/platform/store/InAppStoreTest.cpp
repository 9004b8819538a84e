/*
 * Drives the in-app store through a listener that records what it is told. The store answers on
 * later frames, so the tests make a request, run a few frames and then compare the recorded lines
 * or the store's own lists. The store is a single shared instance, and a purchase can be started
 * only through the controller that it hands to the listener once it is ready.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/store/InAppStore.h"
#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;
using platform::InAppStore;
using platform::StoreProduct;

// Writes down what the store tells it; answers purchases as told.
class Listener : public platform::IStoreListener {
public:
    // Lines are kept in the order of the calls. Tests compare the whole list, so an extra, missing
    // or reordered call fails them.
    std::vector<std::string> heard;
    // Null until OnInitialized has run, so tests that buy something run a frame first.
    std::shared_ptr<platform::IStoreController> controller;
    // Pending leaves a purchase unconfirmed in the store; Complete confirms it.
    platform::PurchaseProcessingResult answer = platform::PurchaseProcessingResult::Pending;

    void OnInitializeFailed(platform::StoreInitFailureReason reason) override {
        heard.push_back(std::string("init failed ") + platform::ToString(reason));
    }
    platform::PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        heard.push_back("bought " + product.definition.id);
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& product, platform::StoreFailureReason reason) override {
        heard.push_back("failed " + product.definition.id + " " + platform::ToString(reason));
    }
    void OnInitialized(std::shared_ptr<platform::IStoreController> c,
                       std::shared_ptr<platform::IExtensionProvider>) override {
        controller = std::move(c);
        heard.push_back("ready");
    }
};

class InAppStoreTest : public EngineTest {
protected:
    static InAppStore& Store() { return InAppStore::Instance(); }
    std::shared_ptr<Listener> _listener = std::make_shared<Listener>();
    const std::vector<platform::ProductDefinition> _products = {{"pack", "gp.pack", platform::ProductType::Consumable}};
};

TEST_F(InAppStoreTest, ADesktopBuildHasNoStoreAndAnswersOnALaterFrame) {
    Store().Initialize(_listener, _products);
    // Nothing may be heard during the Initialize call itself. The store was not made available
    // here, so the failure arrives with the frames below.
    EXPECT_TRUE(_listener->heard.empty());
    RunFrames(2);
    EXPECT_EQ(_listener->heard, std::vector<std::string>{"init failed PurchasingUnavailable"});
}

TEST_F(InAppStoreTest, AnOpenDialogRefusesASecondPurchase) {
    Store().SetAvailable(true);
    Store().Initialize(_listener, _products);
    RunFrames(1);
    StoreProduct product;
    ASSERT_TRUE(_listener->controller->WithID("pack", product));
    _listener->controller->InitiatePurchase(product);
    // No frame has run since the first request, so that one is still open. The first purchase goes
    // through and only the second is refused, which gives one line for each after "ready".
    _listener->controller->InitiatePurchase(product);
    RunFrames(2);
    EXPECT_EQ(_listener->heard, (std::vector<std::string>{"ready", "bought pack", "failed pack ExistingPurchasePending"}));
}

TEST_F(InAppStoreTest, APendingPurchaseIsHandedOverAtEveryStartUntilConfirmed) {
    Store().SetAvailable(true);
    Store().Initialize(_listener, _products);
    RunFrames(1);
    StoreProduct product;
    ASSERT_TRUE(_listener->controller->WithID("pack", product));
    _listener->controller->InitiatePurchase(product);
    RunFrames(1);
    ASSERT_EQ(Store().UnconfirmedPurchases().size(), 1u);
    // A copy, because the store's list is empty by the time the transaction ID is compared at the
    // end.
    const StoreProduct bought = Store().UnconfirmedPurchases()[0];
    // The receipt's members by hand: the purchase service reads its "Payload".
    ASSERT_FALSE(bought.transactionID.empty());
    const boost::json::value receipt = boost::json::parse(bought.receipt);
    ASSERT_TRUE(receipt.is_object()) << bought.receipt;
    const boost::json::object& members = receipt.as_object();
    // Exactly these three members and no others. The payload is built from the transaction ID: an
    // ID of "t1" would give "payload-t1".
    EXPECT_EQ(members.size(), 3u) << bought.receipt;
    EXPECT_EQ(members.at("Store").as_string(), "KestromStore");
    EXPECT_EQ(members.at("TransactionID").as_string(), bought.transactionID);
    EXPECT_EQ(members.at("Payload").as_string(), "payload-" + bought.transactionID);

    _listener->heard.clear();
    // The second Initialize plays the part of the next start of the application. No purchase is
    // initiated after it, so "bought pack" can come only from the unconfirmed one. The answer has
    // to change before the frame that hands it over.
    _listener->answer = platform::PurchaseProcessingResult::Complete;
    Store().Initialize(_listener, _products);
    RunFrames(1);
    EXPECT_EQ(_listener->heard, (std::vector<std::string>{"ready", "bought pack"}));
    EXPECT_TRUE(Store().UnconfirmedPurchases().empty());
    EXPECT_EQ(Store().ConfirmedTransactions(), std::vector<std::string>{bought.transactionID});
}

TEST_F(InAppStoreTest, AListenerThatIsGoneHearsNothing) {
    Store().SetAvailable(true);
    Store().Initialize(_listener, _products);
    std::weak_ptr<Listener> weak = _listener;
    // This drops the test's own reference. The weak pointer expires only if the store holds no
    // owning reference either, and the frames must then pass without a call to the destroyed
    // listener.
    _listener.reset();
    RunFrames(2);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
