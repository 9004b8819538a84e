/*
 * Runs AttributionService against an AttributionSdk that records what it is told, so the tests can
 * compare event names, values and currency codes. Quests enter through QuestsCacheService, the
 * service answers an update by reporting the milestones that have been reached, and a flag stored
 * under the event's own name in DataStorageService keeps a milestone from being reported again.
 * Purchases, plain events and conversion data take the direct road through the service's own
 * methods. All of this state sits in singletons, so a test that loops over cases resets them
 * between cases, and Initialize must come before the quest update for a milestone to be noticed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/sdk/AttributionService.h"
#include "core/social/SocialSdkService.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "platform/attribution/AttributionCallbackReceiver.h"
#include "platform/attribution/AttributionSdk.h"
#include "progress/QuestsCacheService.h"
#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;
using platform::AttributionSdk;
using Events = std::vector<AttributionSdk::TrackedEvent>;

// Sets just the id and the completion mark, which are enough to decide every milestone tested
// below.
SubclassMissionQuest Quest(const std::string& qid, bool completed) {
    SubclassMissionQuest quest;
    quest.Qid = qid;
    quest.IsCompleted = completed;
    return quest;
}

class AttributionServiceTest : public EngineTest {
protected:
    // Looked up on each call instead of being kept in a member, because ResetSingletons in the
    // middle of a test could leave a stored reference pointing at an old instance.
    static AttributionSdk& Sdk() { return AttributionSdk::Instance(); }
    static AttributionService& Service() { return AttributionService::Instance(); }
    // Hands the quests to the cache and never to the service, so any event that follows proves the
    // service was listening to the cache.
    static void Merge(const std::vector<SubclassMissionQuest>& quests) {
        QuestsCacheService::Instance().UpdateQuests(quests, std::nullopt, std::nullopt);
    }
    // Keeps the order of reporting and any repeats, so comparing the result with a list also
    // catches a milestone sent twice or out of turn.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Sdk().Events()) names.push_back(e.name);
        return names;
    }
    // A flag that was never stored reads as false, so true means that it was really written.
    static bool Flag(const char* name) { return DataStorageService::Instance().Get<bool>(name, false, false); }
    // A fresh player: no service, no quests, no client data, nothing reported.
    void Restart() {
        // The object is destroyed before the reset, while Service() still leads to the instance in
        // use; after the reset the same lookup could give a different one.
        engine::Object::Destroy(Service().gameObject());
        RunFrames(1);
        Host().ResetSingletons();
    }
};

TEST_F(AttributionServiceTest, InitialisesTheSdkOnceAndAnswersEveryCall) {
    // Set before Initialize, because the SDK's AppId is expected to equal this identifier.
    engine::Application::SetIdentifier("com.kestrom.game");
    int values = 0;
    Service().Initialize().Subscribe([&](rx::Unit) { ++values; });
    Service().Initialize().Subscribe([&](rx::Unit) { ++values; });
    // Both subscribers have their value as soon as Subscribe returns, although the SDK was started
    // for the first call only.
    EXPECT_EQ(values, 2);
    EXPECT_EQ(Sdk().StartCount(), 1);
    EXPECT_EQ(Sdk().DeveloperKey(), AttributionService::DEV_KEY);
    // The comparison above uses the same constant on both sides and would hold for a key of any
    // length, so the length is pinned separately.
    EXPECT_EQ(std::string(AttributionService::DEV_KEY).size(), 22u);
    EXPECT_EQ(Sdk().AppId(), "com.kestrom.game");
    EXPECT_TRUE(Service().IsInitialized());
    // One object, named after the callback receiver, carrying both.
    EXPECT_EQ(Service().gameObject()->name(), Service().Name());
    EXPECT_NE(Service().GetComponent<platform::AttributionCallbackReceiver>(), nullptr);
    EXPECT_EQ(&AttributionService::Instance(), &Service());
}

// The tutorial milestone needs the golem quest present and still open while the daily quest is
// completed. The goblin milestone follows the same pattern with the pvp and pets quests. An absent
// quest does not count as an open one, which the "absent" cases show. The campaign milestone needs
// only the darkness quest completed.
TEST_F(AttributionServiceTest, MilestonesFireOnTheQuestsTheyNeed) {
    struct Case {
        const char* name;
        std::vector<SubclassMissionQuest> quests;
        std::vector<std::string> events;
    };
    const std::string tutorial = AttributionService::TUTORIAL_MISSION_6_PASSED_EVENT;
    const std::string goblin = AttributionService::FIRST_GOBLIN_LEADER_BATTLE_PASSED_EVENT;
    const std::string campaign = AttributionService::FIRST_CAMPAIGN_PASSED_EVENT;
    // In the last case the darkness quest comes first in the list but its campaign event is
    // expected last, so the order of events follows the milestones and not the quests.
    const std::vector<Case> cases = {
        {"golem open, daily done", {Quest("helping_stone_golem", false), Quest("completing_daily_quests", true)}, {tutorial}},
        {"golem done too", {Quest("helping_stone_golem", true), Quest("completing_daily_quests", true)}, {}},
        {"golem absent", {Quest("completing_daily_quests", true)}, {}},
        {"daily not done", {Quest("helping_stone_golem", false), Quest("completing_daily_quests", false)}, {}},
        {"pvp open, pets done", {Quest("participation_3_pvp", false), Quest("winning_with_upgraded_3_pets", true)}, {goblin}},
        {"pvp absent", {Quest("winning_with_upgraded_3_pets", true)}, {}},
        {"pvp done too", {Quest("participation_3_pvp", true), Quest("winning_with_upgraded_3_pets", true)}, {}},
        {"darkness done", {Quest("winning_live_darkness", true)}, {campaign}},
        {"darkness open", {Quest("winning_live_darkness", false)}, {}},
        {"all three at once",
         {Quest("winning_live_darkness", true), Quest("participation_3_pvp", false),
          Quest("winning_with_upgraded_3_pets", true), Quest("helping_stone_golem", false),
          Quest("completing_daily_quests", true)},
         {tutorial, goblin, campaign}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh player the flags of earlier cases would silence later ones: "golem open,
        // daily done" stores the tutorial flag, and "all three at once" would then miss its first
        // event.
        Restart();
        Service().Initialize();
        Merge(c.quests);
        EXPECT_EQ(EventNames(), c.events);
        for (const auto& event : Sdk().Events()) EXPECT_TRUE(event.values.empty());
        // The flag that marks a milestone as reported has the same name as the event.
        for (const auto& name : c.events) EXPECT_TRUE(Flag(name.c_str())) << name;
    }
}

TEST_F(AttributionServiceTest, AMilestoneIsReportedOncePerPlayer) {
    Service().Initialize();
    Merge({Quest("winning_live_darkness", true)});
    // The same completed quest arrives again, and the flag stored after the first merge is what
    // holds the event back.
    Merge({Quest("winning_live_darkness", true)});
    EXPECT_EQ(EventNames(), std::vector<std::string>{AttributionService::FIRST_CAMPAIGN_PASSED_EVENT});

    // A flag already in the client data (another device) keeps the milestone quiet.
    Restart();
    // Written after Restart, which clears the client data, and before the merge that would
    // otherwise report the milestone.
    DataStorageService::Instance().Set<bool>(AttributionService::TUTORIAL_MISSION_6_PASSED_EVENT, true, false);
    Service().Initialize();
    Merge({Quest("helping_stone_golem", false), Quest("completing_daily_quests", true)});
    EXPECT_TRUE(Sdk().Events().empty());
}

TEST_F(AttributionServiceTest, NothingIsCheckedBeforeInitializeOrAfterTheObjectIsGone) {
    // Brings the service into being without initialising it, so the merge below meets an existing
    // but idle service.
    Service();
    Merge({Quest("winning_live_darkness", true)});
    EXPECT_TRUE(Sdk().Events().empty());
    // The completed quest from the first merge is already in the cache here, and the last check
    // shows that Initialize does not report it by itself.
    Service().Initialize();
    engine::Object::Destroy(Service().gameObject());
    Merge({Quest("winning_live_darkness", true)});
    EXPECT_TRUE(Sdk().Events().empty());
}

// Initialize is not called, since SendInAppEvent reports without it. The product id becomes the
// event name, and the single value has the currency code as key and the price as text.
TEST_F(AttributionServiceTest, APurchaseIsAnEventNamedAfterTheProductWithItsInvariantPrice) {
    struct Case {
        double price;
        const char* text;
    };
    // The texts have a point for decimals, no thousands separator and no padding: 1234.5 stays
    // "1234.5" and 10 becomes "10", not "10.00".
    const std::vector<Case> cases = {{4.99, "4.99"}, {1234.5, "1234.5"}, {10, "10"}, {0.1, "0.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both SDK lists are compared whole, so entries from the previous price must be gone.
        Host().ResetSingletons();
        ProductPurchaseInformation product;
        product.StoreSpecificId = "pack_1";
        product.IsoCurrencyCode = "USD";
        product.LocalizedPrice = c.price;
        product.Status = "success";
        Service().SendInAppEvent(product);
        EXPECT_EQ(Sdk().CurrencyCodes(), std::vector<std::string>{"USD"});
        EXPECT_EQ(Sdk().Events(), (Events{{"pack_1", {{"USD", c.text}}}}));
    }
}

TEST_F(AttributionServiceTest, AnEventWithoutValuesIsReportedWithAnEmptyMap) {
    Service().SendEvent(AttributionService::REWARDED_FOR_AD_EVENT, std::nullopt);
    // The literal name pins the value of the constant, and nullopt has to turn into an empty map.
    EXPECT_EQ(Sdk().Events(), (Events{{"ATTR_Rewarded_For_Ad", {}}}));
    EXPECT_TRUE(HasLog("[AttributionService] SendEvent name: ATTR_Rewarded_For_Ad"));
}

// Saving has three conditions: a known player, a text that is not empty, and nothing saved before.
// Each refused call below breaks just one of them.
TEST_F(AttributionServiceTest, ConversionDataIsSavedOnceForAKnownPlayer) {
    const char* key = AttributionService::CONVERSION_DATA_KEY;
    auto& storage = DataStorageService::Instance();
    // A usable text is set first, so the missing player is the only possible reason for the
    // refusal.
    Service().ConversionData = "{\"af_status\":\"Organic\"}";
    EXPECT_FALSE(Service().SaveConversionData());  // no player yet
    AttributionService::SetUserInformationCheck([] { return true; });
    Service().ConversionData = "";
    EXPECT_FALSE(Service().SaveConversionData());
    EXPECT_TRUE(HasLog("conversion data save FAIL: conversion data is null or empty"));
    Service().ConversionData = "{\"af_status\":\"Organic\"}";
    EXPECT_TRUE(Service().SaveConversionData());
    EXPECT_EQ(storage.Get<std::string>(key, std::string(), false), "{\"af_status\":\"Organic\"}");
    // A different text is used so that an overwrite would show; the first saved value has to
    // survive.
    Service().ConversionData = "other";
    EXPECT_FALSE(Service().SaveConversionData());
    EXPECT_EQ(storage.Get<std::string>(key, std::string(), false), "{\"af_status\":\"Organic\"}");
}

TEST_F(AttributionServiceTest, RequestedConversionDataReachesTheReceiverObject) {
    Service().RequestConversionData();
    // The reply is looked for only after some frames have run, so its absence here means that no
    // data was sent and not that it was still on its way.
    RunFrames(2);
    EXPECT_FALSE(HasLog("onConversionDataSuccess:"));
    Sdk().SetConversionData("{\"af_status\":\"Organic\"}");
    Service().RequestConversionData();
    RunFrames(2);
    EXPECT_TRUE(HasLog("onConversionDataSuccess: {\"af_status\":\"Organic\"}"));
    EXPECT_TRUE(HasLog("RequestConversionData Android"));
}

TEST_F(AttributionServiceTest, TheSocialSdkIsAlwaysReady) {
    int values = 0;
    // The value is counted without running a frame, so Initialize has to answer during Subscribe.
    SocialSdkService::Instance().Initialize().Subscribe([&](rx::Unit) { ++values; });
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(SocialSdkService::Instance().IsInitialized());
    EXPECT_EQ(SocialSdkService::Instance().Name(), "");
    EXPECT_EQ(SocialSdkService::Instance().gameObject()->name(), "SocialSdkService");
}

}  // namespace
