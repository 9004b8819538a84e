#pragma once

#include <functional>
#include <string>

#include "engine/core/Singleton.h"
#include "platform/debugpanel/DebugPanel.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"

struct BaseResponse;

// The developer options that the debug panel shows to a debug profile: read-outs of the
// device, the build and the session, the global time scale, and actions that change the
// profile through the server's debug procedures and then refresh the caches they touch or
// restart the game at scene 0. Nothing in the game calls it but the panel; every server
// failure is only logged as a warning. Main thread only.
class DebugOptions : public engine::Singleton<DebugOptions> {
public:
    static constexpr const char* QUALITY_CATEGORY = "Quality Settings";
    static constexpr const char* RUNTIME_CATEGORY = "Runtime";
    static constexpr const char* INFO_CATEGORY = "Info";
    static constexpr const char* DEVICE_STORE_CATEGORY = "Device Preferences";
    static constexpr const char* ITEMS_CATEGORY = "Items";
    static constexpr const char* PROFILE_CATEGORY = "Profile";
    static constexpr const char* MAP_CATEGORY = "Map";
    static constexpr const char* QUESTS_CATEGORY = "Quests";
    static constexpr const char* BUILDINGS_CATEGORY = "Buildings";

    static constexpr const char* HERO_KEY = "HERO_KEY";
    static constexpr const char* SEE_PETS_TYPE = "SEE_PETS_TYPE";
    static constexpr const char* TEST_BATTLES_SCENE = "Test Battles";
    static constexpr const char* PROFILE_RESET_REASON = "Profile reset";
    static constexpr const char* MAP_RESET_REASON = "Map reset";
    static constexpr const char* CURRENCY_TAG = "currency";

    // The single instance; its start size is the screen's size at its first use.
    static DebugOptions& Current() { return Instance(); }

    // Raised with the name of a read-out whose value an action changed.
    const rx::Event<const DebugOptions&, const std::string&>& PropertyChanged() const {
        return _propertyChanged;
    }

    // Read-outs.
    std::string Quality() const;
    int ScreenWidth() const;
    int ScreenHeight() const;
    float TimeScale() const;
    void SetTimeScale(float value);
    std::string DeviceId() const;
    std::string UserId() const;
    std::string BuildVersion() const;
    std::string BuildTime() const;
    std::string NodeName() const;

    // Actions, in the order the panel is given them.
    void QualityUp();
    void ToggleHalfScreenRendering();
    void QualityDown();
    void ClearDevicePreferences();
    void AddAll();
    void AddGold();
    void AddGuildpoints();
    void AddCrystals();
    void ResetProfile();
    void TestProfileProgress();
    void UnboundProfile();
    void ReesetHero();
    void ReesetSeePets();
    void ResetCompany();
    void OpenAllMarkers();
    void GetNewDailyQuests();
    void TestBattles();
    void EnableDebugBuildingUpgrade();
    void DisableDebugBuildingUpgrade();
    void EnableDebugBuildingUnlock();
    void DisableDebugBuildingUnlock();
    void EnableDebugMissionRepeated();
    void DisableDebugMissionRepeated();

    // Every read-out and action with its category and title, as the panel lists them.
    static platform::DebugPanel::Options PanelOptions();

    int StartWidth() const { return _screenWidth; }
    int StartHeight() const { return _screenHeight; }

private:
    friend class engine::Singleton<DebugOptions>;
    DebugOptions();

    void RaisePropertyChanged(const std::string& name) const { _propertyChanged.Raise(*this, name); }
    // The server adds (or, with the left Control key held when `removable`, removes) `count`
    // of `type`, then the items with these tags are read again and replaced.
    void ChangeItems(int count, const std::string& type, bool removable,
                     const std::vector<std::string>& tags);
    // The overlay counted up, the calls `queue` makes sent as one batch, the overlay counted
    // down when it ends; `completed` after the replies' handlers, on success only.
    static void RunBatch(const std::function<void(rx::CompositeDisposable&)>& queue,
                         std::function<void()> completed = {});
    // The overlay counted up, the one call sent, `succeeded` on its answer, the overlay
    // counted down when it ends.
    static void RunSingle(const std::function<rx::Observable<BaseResponse>()>& call,
                          std::function<void()> succeeded = {});
    // The local state a profile reset leaves behind, cleared before the call.
    static void ClearProfileCaches();
    // The loading screen shown (not waited for) and scene 0 loaded at once.
    static void Restart();
    static void WipeAndRestart();
    static void HidePanel();

    rx::Event<const DebugOptions&, const std::string&> _propertyChanged;
    int _screenWidth = 0;
    int _screenHeight = 0;
};
