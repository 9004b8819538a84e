#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/sdk/IBaseExtension.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/ProductPurchaseInformation.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// The wrapper around the install-attribution SDK: store purchases reported as events
// named after the product with its price, and three milestones of the mission quests,
// each reported once per player (the flags live in the server-side client data). Lives for
// the run on a scene object named after the SDK's callback receiver. Main thread only.
class AttributionService : public engine::MonoBehaviour, public Extensions::IBaseExtension {
public:
    static constexpr const char* TUTORIAL_MISSION_6_PASSED_EVENT = "ATTR_Tutorial_Mission_6_Passed";
    static constexpr const char* FIRST_GOBLIN_LEADER_BATTLE_PASSED_EVENT = "ATTR_First_Goblin_Leader_Battle_Passed";
    static constexpr const char* FIRST_CAMPAIGN_PASSED_EVENT = "ATTR_First_Campaign_Passed";
    static constexpr const char* REWARDED_FOR_AD_EVENT = "ATTR_Rewarded_For_Ad";
    static constexpr const char* DEV_KEY = "Kx7mQ2pR9sT4vW6yZ1aB3c";
    static constexpr const char* CONVERSION_DATA_KEY = "Attribution.ConversionData";
    static constexpr const char* CALLBACK_RECEIVER_NAME = "AttributionCallbackReceiver";
    static constexpr const char* LOG_TAG = "[AttributionService] ";

    using EventValues = std::map<std::string, std::string>;

    static AttributionService& Instance();

    std::string Name() const override { return CALLBACK_RECEIVER_NAME; }
    bool IsInitialized() const override { return _isInitialized; }
    // Starts the SDK and the milestone checks once; one unit value on every call.
    rx::Observable<rx::Unit> Initialize() override;

    void SendInAppEvent(const ProductPurchaseInformation& product);
    void SendEvent(const std::string& eventName, const std::optional<EventValues>& eventValues);
    void CheckMission(rx::Unit = {});

    void RequestConversionData();
    bool SaveConversionData();
    std::optional<std::string> ConversionData;

    // Whether the player's information has been loaded (the profile service's
    // UserInformation is set); the conversion data is saved only for a known player.
    static void SetUserInformationCheck(std::function<bool()> check);

private:
    bool _isInitialized = false;

    static inline engine::Ref<AttributionService> _instance;
};
