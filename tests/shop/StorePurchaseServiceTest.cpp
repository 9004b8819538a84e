/*
 * Drives StorePurchaseService from store start to purchase outcome, with a scripted store, a fake
 * game server and virtual time. A purchase, either new or left unconfirmed and handed over at
 * start, goes to the server as a receipt check. A "retry" status repeats the check, another status
 * confirms the transaction and emits an outcome, and a failed check leaves the purchase pending.
 * Refusals by the store emit an outcome without any check. Service, store and catalogue are shared
 * objects, so the fixture sets them up before each test, and answers are scripted before the step
 * that uses them.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixtures.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"
#include "platform/store/InAppStore.h"
#include "shop/StorePurchaseService.h"
#include "ui/dialogs/ErrorWindow.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"

namespace {

using engine::testing::EngineTest;
using engine::testing::VirtualSeconds;
using platform::InAppStore;
using platform::StoreFailureReason;

// Each store column gets its own prefix, so an expected id such as "gp.pack_1" also proves which
// column the service read.
SubclassProductsId Ids(const std::string& id) {
    SubclassProductsId ids;
    ids.Id = id;
    ids.Gplay = "gp." + id;
    ids.Amazon = "am." + id;
    ids.Samsung = "sa." + id;
    ids.Ios = "io." + id;
    return ids;
}

// One pack object is pushed twice with its ids replaced in between. push_back stores a copy, so
// the first entry keeps "pack_1".
SubclassProducts Catalogue() {
    SubclassProducts products;
    SubclassCrystalPacks pack;
    pack.ItemId = "crystal";
    pack.CountReward = 100;
    pack.ProductsId = Ids("pack_1");
    products.CrystalPacks.push_back(pack);
    pack.ProductsId = Ids("pack_2");
    products.CrystalPacks.push_back(pack);
    SubclassSubscriptions subscription;
    subscription.ProductsId = Ids("vip");
    products.Subscriptions.push_back(subscription);
    return products;
}

// A Google Play build with a store that starts, against the fake game server.
class StorePurchaseServiceTest : public EngineTest {
protected:
    // The base set-up runs first because the server harness is built on Host(). The bundle id and
    // the catalogue must be in place before a test calls Initialize, which reads both; a test may
    // still replace them until then.
    void SetUp() override {
        EngineTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
        engine::Application::SetIdentifier(StorePurchaseService::GPLAY_BUNDLE_ID);
        StorePurchaseService::Products() = Catalogue();
        test_support::RegisterErrorWindowPrefab();
        Store().SetAvailable(true);
        // Metadata is keyed by the store's own id, while the service is asked by catalogue id.
        // Only pack_1 gets a price here.
        Store().SetMetadata("gp.pack_1", {"$4.99", 4.99, "USD"});
    }
    // The subscription goes first because its callback writes into this fixture, then the server,
    // and the base last since the harness was built on its host.
    void TearDown() override {
        _subscription.Dispose();
        _server.reset();
        EngineTest::TearDown();
    }

    static InAppStore& Store() { return InAppStore::Instance(); }
    static StorePurchaseService& Service() { return StorePurchaseService::Instance(); }
    ServerHarness& Server() { return *_server; }

    void Follow() {
        _subscription = Service().OnPurchaseStatusAsObservable().Subscribe(
            [this](const ProductPurchaseInformation& outcome) { _outcomes.push_back(outcome); });
    }
    // Follows outcomes before starting, so those of purchases handed over during the start are
    // collected too. Initialize answers later, hence the wait. A failed assertion here only leaves
    // this helper; the calling test goes on.
    void StartStore() {
        Follow();
        bool ready = false;
        Service().Initialize().Subscribe([&](rx::Unit) { ready = true; });
        ASSERT_TRUE(RunUntil([&] { return ready; }, {1.0}));
    }
    // Code 0 makes the service read the status; a non-zero code takes the error path instead. One
    // scripted answer serves repeated calls until it is replaced, which the retry test relies on.
    void AnswerCheck(const std::string& status) {
        Server().Answer("gplay_iap", R"({"code":0,"status":")" + status + R"("})");
    }
    // Waits until the service has taken the n-th check answer.
    bool CheckAnswered(int n) {
        // The server records a call before the service has handled its answer, so counting calls
        // is not enough here. The count is a running total: the second check needs n = 2, not
        // another 1.
        return Server().WaitFor([&] { return Host().CountLog("Receipt check: code") >= n; });
    }

    // The fatal error dialog is up.
    static bool ErrorShown() { return ErrorWindow::Instance()->gameObject()->activeSelf(); }

    // Outcomes in order of arrival. Nothing clears the list on a new start, so a test with several
    // rounds clears it itself.
    std::vector<ProductPurchaseInformation> _outcomes;

private:
    // Held by pointer because it can only be built once the base set-up has made the host.
    std::unique_ptr<ServerHarness> _server;
    rx::Disposable _subscription;
};

TEST_F(StorePurchaseServiceTest, RegistersEveryPackThenEverySubscriptionInTheBuildsColumn) {
    StartStore();
    // The subscription "vip" is registered as a consumable just like the packs, and comes after
    // them.
    const std::vector<platform::ProductDefinition> expected = {
        {"pack_1", "gp.pack_1", platform::ProductType::Consumable},
        {"pack_2", "gp.pack_2", platform::ProductType::Consumable},
        {"vip", "gp.vip", platform::ProductType::Consumable},
    };
    EXPECT_EQ(Store().Definitions(), expected);
    EXPECT_TRUE(Service().IsInitialized());
    // Asked by "pack_1", although the price was set under "gp.pack_1": the service maps the
    // catalogue id to the store's id. An id it does not know gives no value.
    EXPECT_EQ(Service().GetProductMetaData("pack_1"), (platform::StoreProductMetadata{"$4.99", 4.99, "USD"}));
    EXPECT_EQ(Service().GetProductMetaData("nothing"), std::nullopt);
}

// Identifier and catalogue are both replaced after SetUp, so the "am." id shows that Initialize
// reads them when called. No frame runs before the checks, which means the store has to be started
// within the call itself. How the start ends does not matter here, so both handlers are empty.
TEST_F(StorePurchaseServiceTest, TheStartUpSetsTheWorldConfigurationsCatalogueAndDoesNotWait) {
    engine::Application::SetIdentifier(StorePurchaseService::AMAZON_BUNDLE_ID);
    StorePurchaseService::Products() = core_fixtures::WorldConfig().Products;
    Service().Initialize().Subscribe([](rx::Unit) {}, [](std::exception_ptr) {});
    ASSERT_EQ(Store().InitializeCount(), 1);
    ASSERT_EQ(Store().Definitions().size(), 2u);
    EXPECT_EQ(Store().Definitions()[0].id, "crystals_500");
    EXPECT_EQ(Store().Definitions()[0].storeSpecificId, "am.crystals500");
    EXPECT_EQ(Store().Definitions()[1].id, "sub_week");
}

// Two "retry" answers and then "success" must give three checks, one confirmation and one outcome.
TEST_F(StorePurchaseServiceTest, RetriesEveryThreeSecondsAndConfirmsOnceOnSuccess) {
    StartStore();
    AnswerCheck("retry");
    Service().InitiatePurchase("pack_1");
    ASSERT_TRUE(Server().WaitForCalls("gplay_iap", 1));
    ASSERT_TRUE(CheckAnswered(1));
    // Pending at the store until the server decides.
    EXPECT_EQ(Store().UnconfirmedPurchases().size(), 1u);

    // The pause is counted from the handled answer, which is why CheckAnswered comes first. After
    // 2.9 seconds there must still be one call; another 0.15 makes 3.05, just past the three
    // seconds, and the second call is due.
    RunFor(VirtualSeconds{2.9});
    ASSERT_TRUE(Server().Sync());
    EXPECT_EQ(Server().Calls("gplay_iap").size(), 1u);
    RunFor(VirtualSeconds{0.15});
    ASSERT_TRUE(Server().WaitForCalls("gplay_iap", 2));
    ASSERT_TRUE(CheckAnswered(2));

    // Replaced before time moves on, since the third check is sent while the next 3.05 seconds
    // run.
    AnswerCheck("success");
    RunFor(VirtualSeconds{3.05});
    ASSERT_TRUE(Server().WaitFor([&] { return !_outcomes.empty(); }));
    ASSERT_TRUE(Server().Sync());
    // Six seconds cover two more retry pauses, so a timer left running after the success would
    // show up as a fourth call.
    RunFor(VirtualSeconds{6.0});

    const auto calls = Server().Calls("gplay_iap");
    ASSERT_EQ(calls.size(), 3u);
    // The store derives the payload from the transaction id, so the expected text is rebuilt from
    // the confirmed one. Each of the three checks must carry this same payload alone, not the
    // whole receipt around it.
    const std::string payload = "payload-" + Store().ConfirmedTransactions().at(0);
    for (const auto& call : calls) EXPECT_EQ(boost::json::serialize(call), R"({"uid":42,"receipt":")" + payload + R"("})");
    EXPECT_EQ(Store().ConfirmedTransactions().size(), 1u);
    EXPECT_TRUE(Store().UnconfirmedPurchases().empty());
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_EQ(_outcomes[0].Status, "success");
    EXPECT_EQ(_outcomes[0].ProductId, "pack_1");
    EXPECT_EQ(_outcomes[0].StoreSpecificId, "gp.pack_1");
    // Currency and price come from the store metadata given in SetUp, not from the server's
    // answer.
    EXPECT_EQ(_outcomes[0].IsoCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(_outcomes[0].LocalizedPrice, 4.99);
    // False because the server decided the outcome; true marks a refusal by the store, and only
    // then does StoreStatus count.
    EXPECT_FALSE(_outcomes[0].HasStoreStatus);
    EXPECT_FALSE(ErrorShown());
    // The receipt is secret: neither the payload nor the receipt reaches a log line.
    EXPECT_EQ(Host().CountLog(payload), 0) << Host().LogText();
    EXPECT_EQ(Host().CountLog("TransactionID\""), 0) << Host().LogText();
}

// A known refusal and a status the service cannot know take the same path: the transaction is
// confirmed and the text is passed on unchanged.
TEST_F(StorePurchaseServiceTest, AnyOtherStatusConfirmsAndIsReportedAsItCame) {
    for (const std::string status : {"fail", "refunded?"}) {
        SCOPED_TRACE(status);
        _outcomes.clear();
        // Both rounds use one running service, so the store is started in the first round only.
        if (!Service().IsInitialized()) StartStore();
        AnswerCheck(status);
        // Confirmed transactions add up over the rounds (0 to 1, then 1 to 2), so the check is
        // against the count before the purchase.
        const std::size_t confirmed = Store().ConfirmedTransactions().size();
        Service().InitiatePurchase("pack_2");
        ASSERT_TRUE(Server().WaitFor([&] { return !_outcomes.empty(); }));
        EXPECT_EQ(Store().ConfirmedTransactions().size(), confirmed + 1);
        ASSERT_EQ(_outcomes.size(), 1u);
        EXPECT_EQ(_outcomes[0].Status, status);
        EXPECT_EQ(_outcomes[0].ProductId, "pack_2");
        EXPECT_FALSE(_outcomes[0].HasStoreStatus);
    }
}

TEST_F(StorePurchaseServiceTest, ACancelledDialogIsOneStoreFailureAndNoCheck) {
    StartStore();
    // Queued before the purchase, which uses it up as the store's answer.
    Store().QueuePurchaseAnswer(InAppStore::PurchaseAnswer::Cancel());
    Service().InitiatePurchase("pack_1");
    ASSERT_TRUE(RunUntil([&] { return !_outcomes.empty(); }, {1.0}));
    ASSERT_TRUE(Server().Sync());
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_TRUE(_outcomes[0].HasStoreStatus);
    EXPECT_EQ(_outcomes[0].StoreStatus, StoreFailureReason::UserCancelled);
    // For a store failure, Status holds the name of the failure reason, so code that only reads
    // the text still gets one.
    EXPECT_EQ(_outcomes[0].Status, "UserCancelled");
    EXPECT_EQ(_outcomes[0].ProductId, "pack_1");
    EXPECT_TRUE(Server().Calls("gplay_iap").empty());
    EXPECT_TRUE(Store().UnconfirmedPurchases().empty());
}

// An error code from the server decides nothing about the purchase, so it must be neither
// confirmed nor reported. Because it stays unconfirmed, the store can offer it again later.
TEST_F(StorePurchaseServiceTest, AFailedCheckCallLeavesThePurchasePendingUntilTheNextStart) {
    StartStore();
    Server().Answer("gplay_iap", R"({"code":3,"error":"server down"})");
    Service().InitiatePurchase("pack_1");
    // Waits for the dialog because this path gives no outcome to wait for.
    ASSERT_TRUE(Server().WaitFor([&] { return ErrorShown(); }));
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(_outcomes.empty());
    EXPECT_TRUE(Store().ConfirmedTransactions().empty());
    ASSERT_EQ(Store().UnconfirmedPurchases().size(), 1u);

    // The next run: a new service, the store starts and hands the purchase over again.
    ErrorWindow::Instance()->gameObject()->SetActive(false);
    // Destroying the object ends the service and its state, while the store singleton keeps the
    // unconfirmed purchase. StartStore below then reaches a new service through Instance().
    engine::Object::Destroy(Service().gameObject());
    RunFrames(1);
    AnswerCheck("success");
    StartStore();
    ASSERT_TRUE(Server().WaitFor([&] { return !_outcomes.empty(); }));
    // One call from the failed run and one from the new run.
    EXPECT_EQ(Server().Calls("gplay_iap").size(), 2u);
    EXPECT_EQ(Store().ConfirmedTransactions().size(), 1u);
    EXPECT_TRUE(Store().UnconfirmedPurchases().empty());
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_EQ(_outcomes[0].Status, "success");
    // Means something only because the dialog was hidden before the second run.
    EXPECT_FALSE(ErrorShown());
}

TEST_F(StorePurchaseServiceTest, ACheckThatTimesOutIsFatalAndEmitsNothing) {
    StartStore();
    // No answer is scripted: the server stays silent.
    Service().InitiatePurchase("pack_1");
    ASSERT_TRUE(Server().WaitForCalls("gplay_iap", 1));
    // The 30 seconds are the upper limit of this wait, not the exact timeout of the check.
    ASSERT_TRUE(RunUntil([&] { return ErrorShown(); }, {30.0}));
    EXPECT_TRUE(_outcomes.empty());
    EXPECT_TRUE(Store().ConfirmedTransactions().empty());
    EXPECT_EQ(Store().UnconfirmedPurchases().size(), 1u);
}

TEST_F(StorePurchaseServiceTest, ADesktopBuildHasNoStore) {
    Store().SetAvailable(false);  // as a desktop build has it
    std::string failure;
    // A failed start arrives through the error callback and is not thrown by Initialize. The
    // exception pointer has to be rethrown to read its message, which ends in the name of the
    // store's reason.
    Service().Initialize().Subscribe([](rx::Unit) {}, [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    ASSERT_TRUE(RunUntil([&] { return !failure.empty(); }, {1.0}));
    EXPECT_EQ(failure, "Store initialization failed: PurchasingUnavailable");
    EXPECT_FALSE(Service().IsInitialized());
}

// The purchase is put into the store before the start, because the start is when the store hands
// over what is unconfirmed. No InitiatePurchase is involved.
TEST_F(StorePurchaseServiceTest, AnUnconfirmedPurchaseFromAnEarlierRunIsCheckedAtStart) {
    platform::StoreProduct earlier;
    earlier.definition = {"pack_2", "gp.pack_2", platform::ProductType::Consumable};
    earlier.transactionID = "old-7";
    // The receipt wraps the payload together with the transaction id. The check must send only
    // "earlier-payload", while the confirmation uses "old-7".
    earlier.receipt = InAppStore::MakeReceipt("old-7", "earlier-payload");
    Store().AddUnconfirmedPurchase(earlier);
    AnswerCheck("success");
    StartStore();
    ASSERT_TRUE(Server().WaitFor([&] { return !_outcomes.empty(); }));
    const auto calls = Server().Calls("gplay_iap");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(boost::json::serialize(calls[0]), R"({"uid":42,"receipt":"earlier-payload"})");
    EXPECT_EQ(Store().ConfirmedTransactions(), std::vector<std::string>{"old-7"});
    EXPECT_EQ(_outcomes[0].ProductId, "pack_2");
}

// With no payload to extract there is nothing to send, so the service shows the error and leaves
// the purchase pending. The dialog is expected without further waiting, so this must have happened
// by the time the start is complete.
TEST_F(StorePurchaseServiceTest, AReceiptWithoutPayloadIsNeverCheckedNorConfirmed) {
    platform::StoreProduct earlier;
    earlier.definition = {"pack_2", "gp.pack_2", platform::ProductType::Consumable};
    earlier.transactionID = "old-8";
    earlier.receipt = "not json, secret-bits";
    Store().AddUnconfirmedPurchase(earlier);
    StartStore();
    ASSERT_TRUE(ErrorShown());
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("gplay_iap").empty());
    EXPECT_TRUE(_outcomes.empty());
    EXPECT_EQ(Store().UnconfirmedPurchases().size(), 1u);
    // The unreadable receipt must not be quoted in the error log either.
    EXPECT_EQ(Host().CountLog("secret-bits"), 0);
}

// A missing catalogue is a caller's mistake and is thrown directly from Initialize, before the
// store is touched. The message is compared exactly, so a change to its wording must be made here
// too.
TEST_F(StorePurchaseServiceTest, InitializeNeedsTheCatalogueAndStartsTheStoreOnce) {
    StorePurchaseService::Products().reset();
    try {
        Service().Initialize();
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Products mast set before calling Initialize");
    }
    EXPECT_EQ(Store().InitializeCount(), 0);

    StorePurchaseService::Products() = Catalogue();
    int values = 0;
    // Both subscribers join the same start, and each gets its own value, which makes two.
    Service().Initialize().Subscribe([&](rx::Unit) { ++values; });
    Service().Initialize().Subscribe([&](rx::Unit) { ++values; });  // while starting: the same start
    ASSERT_TRUE(RunUntil([&] { return values == 2; }, {1.0}));
    bool completed = false;
    // Once started, a new subscriber is served during Subscribe: no frame runs before the count
    // must be 3 and the completion seen.
    Service().Initialize().Subscribe([&](rx::Unit) { ++values; }, nullptr, [&] { completed = true; });
    EXPECT_EQ(values, 3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Store().InitializeCount(), 1);
}

// After a failed start the service answers purchases itself, turning the start's reason into a
// purchase failure. AppNotKnown, for instance, becomes Unknown.
TEST_F(StorePurchaseServiceTest, AStoreThatFailedToStartAnswersEveryPurchaseAtOnce) {
    struct Case {
        platform::StoreInitFailureReason reason;
        StoreFailureReason status;
    };
    const std::vector<Case> cases = {
        {platform::StoreInitFailureReason::NoProductsAvailable, StoreFailureReason::ProductUnavailable},
        {platform::StoreInitFailureReason::PurchasingUnavailable, StoreFailureReason::PurchasingUnavailable},
        {platform::StoreInitFailureReason::AppNotKnown, StoreFailureReason::Unknown},
    };
    // Follow is used without StartStore, which would assert that the start succeeds.
    Follow();
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToString(c.reason));
        _outcomes.clear();
        Store().SetAvailable(false);
        Store().SetInitFailureReason(c.reason);
        std::exception_ptr failure;
        // Each round calls Initialize again on the same service. The changed reason shows in the
        // outcome only if a failed start is followed by a real new attempt.
        Service().Initialize().Subscribe([](rx::Unit) {}, [&](std::exception_ptr e) { failure = e; });
        ASSERT_TRUE(RunUntil([&] { return failure != nullptr; }, {1.0}));
        // Taken before the purchase to show that no request reaches the store.
        const std::size_t requests = Store().PurchaseRequests().size();
        Service().InitiatePurchase("pack_1");
        // Checked without running a frame, so the outcome has to be emitted inside
        // InitiatePurchase.
        ASSERT_EQ(_outcomes.size(), 1u);
        EXPECT_TRUE(_outcomes[0].HasStoreStatus);
        EXPECT_EQ(_outcomes[0].StoreStatus, c.status);
        EXPECT_EQ(Store().PurchaseRequests().size(), requests);
        EXPECT_EQ(Service().GetProductMetaData("pack_1"), std::nullopt);
    }
    // A later start that succeeds is not stuck with the earlier failure.
    Store().SetAvailable(true);
    bool ready = false;
    Service().Initialize().Subscribe([&](rx::Unit) { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }, {1.0}));
}

TEST_F(StorePurchaseServiceTest, AnUnknownBuildRegistersNothingAndChecksThroughIos) {
    engine::Application::SetIdentifier("org.somebody.else");
    // With nothing registered there is no product to buy, so a purchase from an earlier run is
    // what sets off the check.
    platform::StoreProduct earlier;
    earlier.definition = {"pack_1", "x.pack_1", platform::ProductType::Consumable};
    earlier.receipt = InAppStore::MakeReceipt("t", "p");
    Store().AddUnconfirmedPurchase(earlier);
    Server().Answer("ios_iap", R"({"code":0,"status":"success"})");
    // The start still succeeds with an empty product list; an unknown bundle id is not an error.
    StartStore();
    EXPECT_TRUE(Store().Definitions().empty());
    ASSERT_TRUE(Server().WaitFor([&] { return !_outcomes.empty(); }));
    EXPECT_EQ(Server().Calls("ios_iap").size(), 1u);
    EXPECT_EQ(StorePurchaseService::RecipeCheckFunc(), "ios_iap");
}

// A caller waiting for an outcome must get one even when the store is never asked. Both outcomes
// are expected directly after the call, without running a frame.
TEST_F(StorePurchaseServiceTest, APurchaseThatCannotReachTheStoreStillEndsInAnOutcome) {
    Follow();
    // Not started yet.
    Service().InitiatePurchase("pack_1");
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_TRUE(_outcomes[0].HasStoreStatus);
    EXPECT_EQ(_outcomes[0].StoreStatus, StoreFailureReason::PurchasingUnavailable);
    _outcomes.clear();
    bool ready = false;
    Service().Initialize().Subscribe([&](rx::Unit) { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }, {1.0}));
    // Not among the store's products.
    Service().InitiatePurchase("no_such_pack");
    ASSERT_EQ(_outcomes.size(), 1u);
    // Here the store is running and only the id is unknown, so the reason differs from the one
    // before the start. The outcome still carries the requested id, which lets the caller match
    // it.
    EXPECT_EQ(_outcomes[0].StoreStatus, StoreFailureReason::ProductUnavailable);
    EXPECT_EQ(_outcomes[0].ProductId, "no_such_pack");
}

// A component already placed in the scene is used, whatever its object is called, and a second
// lookup returns the same one. After its object is destroyed, Instance() makes a new object named
// after the service.
TEST_F(StorePurchaseServiceTest, TheServiceIsFoundInTheSceneOrMadeOnceAndKept) {
    engine::GameObject* object = engine::GameObject::Create("Shop services");
    auto* placed = object->AddComponent<StorePurchaseService>();
    EXPECT_EQ(&StorePurchaseService::Instance(), placed);
    EXPECT_EQ(&StorePurchaseService::Instance(), placed);
    engine::Object::Destroy(object);
    StorePurchaseService& made = StorePurchaseService::Instance();
    // The old pointer is only compared here; its object has been destroyed, so it must not be
    // dereferenced.
    EXPECT_NE(&made, placed);
    EXPECT_EQ(made.gameObject()->name(), "StorePurchaseService");
    EXPECT_EQ(made.Name(), "StorePurchaseService");
}

}  // namespace
