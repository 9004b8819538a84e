/*
 * Reports purchases and quest milestones to the attribution SDK and stores its conversion text.
 * Initialize starts the SDK and subscribes CheckMission to quest changes; each change walks the
 * milestone table, and both milestones and purchases leave through SendEvent. The stored flags,
 * kept under the event names, stop a milestone from being sent again. Conversion data takes a
 * separate path: RequestConversionData asks the SDK to answer to the named receiver, and
 * SaveConversionData stores what ConversionData holds at that time.
 */
#include "core/sdk/AttributionService.h"

#include <vector>

#include "core/sdk/SceneService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"
#include "engine/core/WhileAlive.h"
#include "platform/attribution/AttributionCallbackReceiver.h"
#include "platform/attribution/AttributionSdk.h"
#include "progress/QuestsCacheService.h"

namespace {

struct AttributionState {
    // Empty until SetUserInformationCheck is called; until then SaveConversionData saves nothing.
    std::function<bool()> userInformationLoaded;
};

AttributionState& State() {
    return engine::ResettableState<AttributionState>();
}

// The mission quest with this qid, or null.
const SubclassMissionQuest* MissionQuest(const std::string& qid) {
    for (const auto& quest : QuestsCacheService::Instance().MissionQuestItems())
        if (quest && quest->Qid == qid) return quest.get();
    return nullptr;
}

bool Completed(const std::string& qid) {
    const SubclassMissionQuest* quest = MissionQuest(qid);
    return quest && quest->IsCompleted;
}

// Not the negation of Completed: a quest missing from the cache is neither open nor completed, so
// an empty cache reaches no milestone.
bool Open(const std::string& qid) {
    const SubclassMissionQuest* quest = MissionQuest(qid);
    return quest && !quest->IsCompleted;
}

struct Milestone {
    const char* name;
    std::function<bool()> reached;
};

// Progress is read from quest states. The first two entries need one quest completed while another
// is listed and unfinished: with "completing_daily_quests" completed, the first holds as long as
// "helping_stone_golem" is open, and stops holding once that one is completed too. The conditions
// query the cache on each call, so the static table never goes stale.
const std::vector<Milestone>& Milestones() {
    static const std::vector<Milestone> milestones = {
        {AttributionService::TUTORIAL_MISSION_6_PASSED_EVENT,
         [] { return Open("helping_stone_golem") && Completed("completing_daily_quests"); }},
        {AttributionService::FIRST_GOBLIN_LEADER_BATTLE_PASSED_EVENT,
         [] { return Open("participation_3_pvp") && Completed("winning_with_upgraded_3_pets"); }},
        {AttributionService::FIRST_CAMPAIGN_PASSED_EVENT, [] { return Completed("winning_live_darkness"); }},
    };
    return milestones;
}

}  // namespace

AttributionService& AttributionService::Instance() {
    // The receiver is added only when a new object is created; an instance already found in a
    // scene is taken as it is.
    return FindOrCreateSceneService(_instance, CALLBACK_RECEIVER_NAME, [](engine::GameObject& object) {
        object.AddComponent<platform::AttributionCallbackReceiver>();
    });
}

void AttributionService::SetUserInformationCheck(std::function<bool()> check) {
    State().userInformationLoaded = std::move(check);
}

rx::Observable<rx::Unit> AttributionService::Initialize() {
    if (!_isInitialized) {
        auto& sdk = platform::AttributionSdk::Instance();
        sdk.SetDeveloperKey(DEV_KEY);
        sdk.SetAppId(engine::Application::identifier());
        sdk.StartSdk(DEV_KEY);
        // Subscribed after StartSdk, so an event caused by a quest change cannot precede the
        // start. WhileAlive and AddTo bind the subscription to this component's life.
        QuestsCacheService::Instance()
            .OnQuestsChanged()
            .Add(engine::WhileAlive(this, [](AttributionService& me) { me.CheckMission(); }))
            .AddTo(*this);
        _isInitialized = true;
    }
    return rx::Observable<rx::Unit>::Return(rx::Unit{});
}

void AttributionService::SendEvent(const std::string& eventName, const std::optional<EventValues>& eventValues) {
    engine::Debug::Log(std::string(LOG_TAG) + "SendEvent name: " + eventName);
    platform::AttributionSdk::Instance().TrackEvent(eventName, eventValues.value_or(EventValues{}));
}

void AttributionService::SendInAppEvent(const ProductPurchaseInformation& product) {
    // The event's single value is keyed by the currency code: a price of 4.99 in EUR gives {"EUR":
    // "4.99"}.
    platform::AttributionSdk::Instance().SetCurrencyCode(product.IsoCurrencyCode);
    // The price in the invariant form: "." before the decimals, no grouping.
    const EventValues values = {{product.IsoCurrencyCode, CompositeFormat::Format("{0}", {product.LocalizedPrice})}};
    SendEvent(product.StoreSpecificId, values);
}

void AttributionService::CheckMission(rx::Unit) {
    auto& storage = DataStorageService::Instance();
    for (const Milestone& milestone : Milestones()) {
        // The flag is read first, so a reported milestone costs no quest lookup. It is set only
        // after SendEvent returns; an exception there leaves the milestone to be tried at the next
        // quest change.
        if (storage.Get<bool>(milestone.name, false, false)) continue;
        if (!milestone.reached()) continue;
        SendEvent(milestone.name, std::nullopt);
        storage.Set<bool>(milestone.name, true, false);
    }
}

void AttributionService::RequestConversionData() {
    platform::AttributionSdk::Instance().GetConversionData(CALLBACK_RECEIVER_NAME);
    engine::Debug::Log(std::string(LOG_TAG) + "RequestConversionData Android");
}

// Returns true only when this call wrote the data. The player check comes first, so an unknown
// player gives a quiet false, without the error logged for empty data.
bool AttributionService::SaveConversionData() {
    engine::Debug::Log(std::string(LOG_TAG) + "SaveConversionData");
    const auto& loaded = State().userInformationLoaded;
    if (!loaded || !loaded()) return false;
    if (!ConversionData || ConversionData->empty()) {
        engine::Debug::LogError(std::string(LOG_TAG) + "conversion data save FAIL: conversion data is null or empty");
        return false;
    }
    auto& storage = DataStorageService::Instance();
    // The first stored text wins: a later call with different data returns false and leaves it
    // unchanged.
    if (!storage.Get<std::string>(CONVERSION_DATA_KEY, std::string(), false).empty()) return false;
    storage.Set<std::string>(CONVERSION_DATA_KEY, *ConversionData, false);
    engine::Debug::Log(std::string(LOG_TAG) + "conversion data save OK");
    return true;
}
