/*
 * Carries out the debug panel's commands and supplies its read-outs. PanelOptions describes both
 * to the panel, and its entries look up the live object through Current() at each use. Server
 * commands take one of two paths: RunBatch gathers several calls between BatchStart and BatchEnd,
 * usually a change with the fetches that update local services, while RunSingle sends one call and
 * may run a follow-up. Both keep the overlay on until the request ends and log a failure as a
 * warning. Commands that reset the profile or the map progress finish by loading scene 0 again.
 */
#include "devtools/DebugOptions.h"

#include <exception>
#include <memory>
#include <vector>

#include "core/caches/BattleCacheService.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/caches/MapCacheService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "guild/ChatService.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileMapGetResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/QuestsCacheService.h"
#include "town/BarrackNotificationService.h"
#include "town/BuildingsService.h"
#include "town/QuestsNotificationService.h"
#include "ui/build/KestromBuildManifest.h"
#include "ui/build/KestromVersion.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/SceneTransition.h"

namespace {

// The shared error handler of RunBatch and RunSingle: a failed command leaves a line in the log
// and opens no dialog from here.
void LogFailure(const std::exception_ptr& failure) {
    engine::Debug::LogWarning(ExceptionInfo::Of(failure).Message);
}

// Every reply handler of a batch is the subscription of its call's stream, which never
// completes: it lives as long as its batch.
template <class T>
void Queue(rx::CompositeDisposable& calls, rx::Observable<T> call, std::function<void(const T&)> handler) {
    // The handler moves into the subscription, which then owns it; disposing the batch's calls
    // lets both go.
    calls.Add(call.Subscribe([handler = std::move(handler)](const T& answer) { handler(answer); }));
}

// For calls whose answer holds nothing to store. The subscription still joins the batch's others
// and is disposed with them.
void QueueIgnored(rx::CompositeDisposable& calls, rx::Observable<BaseResponse> call) {
    Queue<BaseResponse>(calls, std::move(call), [](const BaseResponse&) {});
}

// Callers queue this after the call that changes the profile, so that the town is asked for once
// the change has been requested.
void QueueTownView(rx::CompositeDisposable& calls) {
    Queue<ProfileTownViewResponse>(calls, ServerRequest::ProfileTownView(),
                                   [](const ProfileTownViewResponse& answer) {
                                       BuildingsService::Instance().UpdateBuildings(answer.Buildings);
                                       BuildingsService::Instance().UpdateDecorations(answer.Decorations);
                                   });
}

void QueueUpgradeView(rx::CompositeDisposable& calls) {
    Queue<ProfileTownUpgradeViewResponse>(
        calls, ServerRequest::ProfileTownUpgradeView(), [](const ProfileTownUpgradeViewResponse& answer) {
            BuildingsService::Instance().SetupBuildingsUpgrade(answer.TownUpgrades);
        });
}

// The answer's markers are added to the map cache, not swapped in. The two mission commands that
// use this clear the cache beforehand.
void QueueMap(rx::CompositeDisposable& calls) {
    Queue<ProfileMapGetResponse>(
        calls, ServerRequest::ProfileMapGet(),
        [](const ProfileMapGetResponse& answer) { MapCacheService::Instance().AddMarkers(answer.Company); });
}

}  // namespace

// The size at construction counts as the full size, the one ToggleHalfScreenRendering halves and
// returns to, so the object must be built before anything shrinks the screen.
DebugOptions::DebugOptions()
    : _screenWidth(engine::Screen::width()), _screenHeight(engine::Screen::height()) {}

std::string DebugOptions::Quality() const {
    const auto& names = engine::QualitySettings::names();
    const int level = engine::QualitySettings::GetQualityLevel();
    // The sign is tested before the cast, which would turn -1 into a huge index. With 6 names,
    // level 5 gives the last one and level 6 gives an empty string.
    if (level < 0 || static_cast<std::size_t>(level) >= names.size()) return std::string();
    return names[static_cast<std::size_t>(level)];
}

int DebugOptions::ScreenWidth() const {
    return engine::Screen::width();
}

int DebugOptions::ScreenHeight() const {
    return engine::Screen::height();
}

float DebugOptions::TimeScale() const {
    return engine::Time::timeScale();
}

void DebugOptions::SetTimeScale(float value) {
    engine::Time::SetTimeScale(value);
}

std::string DebugOptions::DeviceId() const {
    return engine::SystemInfo::deviceUniqueIdentifier();
}

std::string DebugOptions::UserId() const {
    return std::to_string(MainServerService::UserId());
}

std::string DebugOptions::BuildVersion() const {
    const KestromVersion* version = KestromVersion::Instance();
    // Without a KestromVersion instance the build number is still shown after the dot: build 37
    // reads ".37".
    return (version ? version->Version : std::string()) + "." +
           std::to_string(KestromBuildManifest::Instance().BuildNumber());
}

std::string DebugOptions::BuildTime() const {
    return KestromBuildManifest::Instance().BuildDate();
}

std::string DebugOptions::NodeName() const {
    return MainServerService::Instance().NodeName();
}

void DebugOptions::QualityUp() {
    engine::QualitySettings::IncreaseLevel(true);
    // The string is the read-out's name in PanelOptions; the PropertyChanged hook there hands it
    // to the panel's handler.
    RaisePropertyChanged("Quality");
}

void DebugOptions::ToggleHalfScreenRendering() {
    const bool fullScreen = engine::Screen::fullScreen();
    // The width alone decides. With 1920x1080 recorded, a width of 1920 goes to 960x540, and any
    // other width goes back to 1920x1080. Integer division drops the odd pixel, so 1081 becomes
    // 540.
    if (engine::Screen::width() == _screenWidth)
        engine::Screen::SetResolution(_screenWidth / 2, _screenHeight / 2, fullScreen);
    else
        engine::Screen::SetResolution(_screenWidth, _screenHeight, fullScreen);
    RaisePropertyChanged("ScreenWidth");
    RaisePropertyChanged("ScreenHeight");
}

void DebugOptions::QualityDown() {
    engine::QualitySettings::DecreaseLevel(true);
    RaisePropertyChanged("Quality");
}

// Works on this device only: it sends no request of its own and, unlike WipeAndRestart, does not
// stop the main server service before the reload.
void DebugOptions::ClearDevicePreferences() {
    DataStorageService::Instance().Reset();
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) (void)screen->SetVisible(true);
    HidePanel();
    engine::SceneManager::LoadScene(0);
}

void DebugOptions::AddAll() {
    // The tag list is empty because this command is not confined to the currency items, as the
    // three after it are.
    ChangeItems(100, "all", true, {});
}

void DebugOptions::AddGold() {
    ChangeItems(100000, "gold", true, {CURRENCY_TAG});
}

void DebugOptions::AddGuildpoints() {
    ChangeItems(1000, "guild_points", true, {CURRENCY_TAG});
}

void DebugOptions::AddCrystals() {
    // Not removable, so Left Control makes no difference here and the command adds every time.
    ChangeItems(1000, "crystal", false, {CURRENCY_TAG});
}

void DebugOptions::ChangeItems(int count, const std::string& type, bool removable,
                               const std::vector<std::string>& tags) {
    // Holding Left Control while pressing turns the add into a removal of the same count, so the
    // gold command takes 100000 away. The key is read once, before the batch starts.
    const bool remove = removable && engine::Input::GetKey(engine::KeyCode::LeftControl);
    // Capturing by reference works because RunBatch calls this function before it returns. The
    // reply handler below runs later, so it takes its own copy of the tags.
    RunBatch([&](rx::CompositeDisposable& calls) {
        QueueIgnored(calls, remove ? ServerRequest::ProfileDebugRemoveItem(count, type)
                                   : ServerRequest::ProfileDebugAddItem(count, type));
        // Queued after the change, to fetch the items as it leaves them. The fetch and the
        // replacement must use the same tags, so that what is replaced matches what was asked for.
        Queue<ProfileItemsGetResponse>(
            calls, ServerRequest::ProfileItemsGet(tags), [tags](const ProfileItemsGetResponse& answer) {
                InventoryService::Instance().ReplaceItemsByTags(answer.Reward, tags);
            });
    });
}

// After the server forgot the profile: nothing of the old one may outlive the restart.
void DebugOptions::WipeAndRestart() {
    HidePanel();
    DataStorageService::Instance().Reset();
    QuestsNotificationService::Reset();
    BarrackNotificationService::Reset();
    // The service is stopped before the reload, so scene 0 does not begin on the old profile's
    // session.
    MainServerService::Instance().Stop(PROFILE_RESET_REASON);
    Restart();
}

void DebugOptions::ResetProfile() {
    // Runs before the request is sent, so these caches are emptied even if the server then fails.
    // Device storage and the notification services wait for success, in WipeAndRestart.
    ClearProfileCaches();
    RunSingle([] { return ServerRequest::ProfileDebugResetProfile(); },
              WipeAndRestart);
}

void DebugOptions::TestProfileProgress() {
    // The progress change is queued first, then the items and the town, so the inventory and the
    // buildings are both fetched again after it.
    RunBatch(
        [](rx::CompositeDisposable& calls) {
            Queue<BaseResponse>(calls, ServerRequest::ProfileDebugSetTestProgress(),
                                [](const BaseResponse&) { HidePanel(); });
            Queue<ProfileItemsGetResponse>(
                calls, ServerRequest::ProfileItemsGet({}), [](const ProfileItemsGetResponse& answer) {
                    InventoryService::Instance().ReplaceItemsByTags(answer.Reward, {});
                });
            QueueTownView(calls);
        },
        HidePanel);
}

void DebugOptions::UnboundProfile() {
    ClearProfileCaches();
    RunSingle([] { return ServerRequest::ProfileDebugUnboundProfile(); },
              WipeAndRestart);
}

void DebugOptions::ReesetHero() {
    // Only this one key leaves the device storage. No request is sent, so there is nothing to wait
    // for and no restart.
    DataStorageService::Instance().Delete(HERO_KEY, false);
    HidePanel();
}

void DebugOptions::ReesetSeePets() {
    DataStorageService::Instance().Delete(SEE_PETS_TYPE, false);
    HidePanel();
}

void DebugOptions::ResetCompany() {
    // Emptied before the request, whatever its outcome; the stop and the restart below happen only
    // on success.
    MapCacheService::Instance().ClearCache();
    RunSingle([] { return ServerRequest::ProfileDebugResetCompanyProgress(true, true, true, true); },
              [] {
                  // A lighter ending than WipeAndRestart: the device storage and the notification
                  // services keep their contents, since the profile itself remains.
                  MainServerService::Instance().Stop(MAP_RESET_REASON);
                  HidePanel();
                  Restart();
              });
}

void DebugOptions::OpenAllMarkers() {
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueIgnored(calls, ServerRequest::ProfileDebugAllMarkersAvailable());
        QueueTownView(calls);
    });
}

void DebugOptions::GetNewDailyQuests() {
    // No follow-up is passed, so success does no more than take the overlay off.
    RunSingle([] { return ServerRequest::ProfileDebugGetNewDailyQuests(); });
}

void DebugOptions::TestBattles() {
    // Stays null when there is no loading screen or it has no progress bar; the scene is loaded
    // all the same, with no progress to report to.
    std::shared_ptr<engine::IProgress<float>> progress;
    if (VLoadingScreen* screen = VLoadingScreen::Instance(); screen && screen->ProgressBar())
        progress = screen->ProgressBar()->Progress();
    SceneTransition::LoadBehindLoadingScreen(TEST_BATTLES_SCENE, progress, HidePanel);
}

void DebugOptions::EnableDebugBuildingUpgrade() {
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueUpgradeView(calls);
        QueueIgnored(calls, ServerRequest::ProfileDebugEnableDebugBuildingUpgrade());
    });
}

void DebugOptions::DisableDebugBuildingUpgrade() {
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueUpgradeView(calls);
        QueueIgnored(calls, ServerRequest::ProfileDebugDisableDebugBuildingUpgrade());
    });
}

void DebugOptions::EnableDebugBuildingUnlock() {
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueIgnored(calls, ServerRequest::ProfileDebugEnableDebugUnlockBuilding());
        // Enabling the unlock also fetches the creatures and puts them into their cache, besides
        // the town view that follows.
        Queue<ProfileCreaturesCreatureSkillTreeResponse>(
            calls, ServerRequest::ProfileCreaturesCreatureSkillTree({}),
            [](const ProfileCreaturesCreatureSkillTreeResponse& answer) {
                CreaturesCacheService::Instance().SetOrAddNewCreatures(answer.CreaturesTownInfo);
            });
        QueueTownView(calls);
    });
}

void DebugOptions::DisableDebugBuildingUnlock() {
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueIgnored(calls, ServerRequest::ProfileDebugDisableDebugUnlockBuilding());
        QueueTownView(calls);
    });
}

void DebugOptions::EnableDebugMissionRepeated() {
    // The cache is cleared before the batch is queued, so it holds no markers from before the
    // switch when the new ones are added.
    MapCacheService::Instance().ClearCache();
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueIgnored(calls, ServerRequest::ProfileDebugEnableDebugRepeatedMission());
        QueueMap(calls);
    });
}

void DebugOptions::DisableDebugMissionRepeated() {
    MapCacheService::Instance().ClearCache();
    RunBatch([](rx::CompositeDisposable& calls) {
        QueueIgnored(calls, ServerRequest::ProfileDebugDisableDebugRepeatedMission());
        QueueMap(calls);
    });
}

// The queue function runs at once, between BatchStart and BatchEnd, and its calls are answered
// later through the subscriptions it adds. The completed function may be empty and is called only
// if the batch succeeds.
void DebugOptions::RunBatch(const std::function<void(rx::CompositeDisposable&)>& queue,
                            std::function<void()> completed) {
    std::function<void()> overlayOff = ServerRequestChain::OverlayOn();
    // Shared, because the Finally step must keep these subscriptions alive after this method
    // returns and until the batch ends; they do not complete by themselves.
    auto calls = std::make_shared<rx::CompositeDisposable>();
    MainServerService& server = MainServerService::Instance();
    server.BatchStart();
    std::exception_ptr queueFailure;
    try {
        queue(*calls);
    } catch (...) {
        // The exception is held back, not passed on, so that BatchEnd below is still reached.
        queueFailure = std::current_exception();
    }
    // Batching ends whatever happened while queueing, so that no later call joins it.
    rx::Observable<MainServerService::BatchRecords> batch = server.BatchEnd();
    // A failure while queueing takes the place of the batch's result. It then follows the same
    // path as a server failure: it is logged, completed is skipped, and the cleanup still runs.
    if (queueFailure) batch = rx::Observable<MainServerService::BatchRecords>::Throw(queueFailure);
    batch
        .Finally([calls, overlayOff = std::move(overlayOff)] {
            // Runs on success and on failure alike. The reply handlers are released first, then
            // the overlay goes.
            calls->Dispose();
            overlayOff();
        })
        .Subscribe(
            [completed = std::move(completed)](const MainServerService::BatchRecords&) {
                // Called on the batch's value, thus before the stream ends and Finally takes the
                // overlay off.
                if (completed) completed();
            },
            LogFailure);
}

// Takes a function that makes the request, not a finished request, so that an exception thrown
// while making it lands in the try block below.
void DebugOptions::RunSingle(const std::function<rx::Observable<BaseResponse>()>& call,
                             std::function<void()> succeeded) {
    std::function<void()> overlayOff = ServerRequestChain::OverlayOn();
    rx::Observable<BaseResponse> request;
    try {
        request = call();
    } catch (...) {
        // Turned into a failed stream so that Finally still runs; an exception leaving this method
        // here would keep the overlay on.
        request = rx::Observable<BaseResponse>::Throw(std::current_exception());
    }
    request.Finally(std::move(overlayOff))
        .Subscribe(
            [succeeded = std::move(succeeded)](const BaseResponse&) {
                if (succeeded) succeeded();
            },
            LogFailure);
}

// Shared by ResetProfile and UnboundProfile. A new cache of profile data belongs here too, or its
// old contents would outlive the change of profile. The chat subscriptions end along with the
// caches.
void DebugOptions::ClearProfileCaches() {
    CreaturesCacheService::Instance().ClearCache();
    BattleCacheService::Instance().ClearCache();
    MapCacheService::Instance().ClearCache();
    QuestsCacheService::Instance().ClearCache();
    ChatService::Instance().UnsubscribeAll();
}

void DebugOptions::Restart() {
    // Shown before the load so that it covers the change of scene; without a loading screen the
    // scene is loaded just the same.
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) (void)screen->SetVisible(true);
    engine::SceneManager::LoadScene(0);
}

// Static, like WipeAndRestart and Restart, so it can serve as a callback that holds no pointer to
// a DebugOptions object.
void DebugOptions::HidePanel() {
    platform::DebugPanel::Instance().Hide();
}

platform::DebugPanel::Options DebugOptions::PanelOptions() {
    using ReadOut = platform::DebugPanel::ReadOut;
    using Action = platform::DebugPanel::Action;
    // The entries reach the options through Current(), never through a kept pointer.
    auto text = [](std::string (DebugOptions::*read)() const) {
        // Keeps only the member function's address and finds the object at each read, so the panel
        // follows whichever instance is current.
        return [read] { return (Current().*read)(); };
    };
    // The same for int getters. TimeScale is a float and has its own lambda in the list below.
    auto number = [](int (DebugOptions::*read)() const) {
        return [read] { return std::to_string((Current().*read)()); };
    };
    platform::DebugPanel::Options options;
    // The first string must stay equal to the name given to RaisePropertyChanged. The last field
    // is the setter: null for values that are only shown, so TimeScale alone can be changed. It is
    // printed with six decimals, 1 as "1.000000".
    options.ReadOuts = {
        ReadOut{"Quality", QUALITY_CATEGORY, "Quality", text(&DebugOptions::Quality), nullptr},
        ReadOut{"ScreenWidth", QUALITY_CATEGORY, "ScreenWidth", number(&DebugOptions::ScreenWidth), nullptr},
        ReadOut{"ScreenHeight", QUALITY_CATEGORY, "ScreenHeight", number(&DebugOptions::ScreenHeight),
                nullptr},
        ReadOut{"TimeScale", RUNTIME_CATEGORY, "TimeScale",
                [] { return std::to_string(Current().TimeScale()); },
                [](float value) { Current().SetTimeScale(value); }},
        ReadOut{"DeviceId", INFO_CATEGORY, "DeviceID", text(&DebugOptions::DeviceId), nullptr},
        ReadOut{"UserId", INFO_CATEGORY, "UserID", text(&DebugOptions::UserId), nullptr},
        ReadOut{"BuildVersion", INFO_CATEGORY, "Build Version", text(&DebugOptions::BuildVersion), nullptr},
        ReadOut{"BuildTime", INFO_CATEGORY, "Build Time", text(&DebugOptions::BuildTime), nullptr},
        ReadOut{"NodeName", INFO_CATEGORY, "Node Name", text(&DebugOptions::NodeName), nullptr},
    };
    // Wraps a member function as a call without arguments, with the object again looked up at the
    // time of the press.
    auto run = [](void (DebugOptions::*action)()) { return [action] { (Current().*action)(); }; };
    // Some labels repeat amounts fixed in the methods above, so change both together: "Add 100.000
    // gold" goes with the 100000 in AddGold. They do not mention the Left Control removal.
    options.Actions = {
        Action{"QualityUp", QUALITY_CATEGORY, "Quality +", run(&DebugOptions::QualityUp)},
        Action{"ToggleHalfScreenRendering", QUALITY_CATEGORY, "ToggleHalfScreenRendering",
               run(&DebugOptions::ToggleHalfScreenRendering)},
        Action{"QualityDown", QUALITY_CATEGORY, "Quality -", run(&DebugOptions::QualityDown)},
        Action{"ClearDevicePreferences", DEVICE_STORE_CATEGORY, "Clear all device preferences",
               run(&DebugOptions::ClearDevicePreferences)},
        Action{"AddAll", ITEMS_CATEGORY, "Add 100 all items", run(&DebugOptions::AddAll)},
        Action{"AddGold", ITEMS_CATEGORY, "Add 100.000 gold", run(&DebugOptions::AddGold)},
        Action{"AddGuildpoints", ITEMS_CATEGORY, "Add 1.000 guild points",
               run(&DebugOptions::AddGuildpoints)},
        Action{"AddCrystals", ITEMS_CATEGORY, "Add 1.000 crystals", run(&DebugOptions::AddCrystals)},
        Action{"ResetProfile", PROFILE_CATEGORY, "Reset", run(&DebugOptions::ResetProfile)},
        Action{"TestProfileProgress", PROFILE_CATEGORY, "Set test progress",
               run(&DebugOptions::TestProfileProgress)},
        Action{"UnboundProfile", PROFILE_CATEGORY, "Unnbound profile", run(&DebugOptions::UnboundProfile)},
        Action{"ReesetHero", PROFILE_CATEGORY, "Reset Hero", run(&DebugOptions::ReesetHero)},
        Action{"ReesetSeePets", PROFILE_CATEGORY, "Reset See Pets", run(&DebugOptions::ReesetSeePets)},
        Action{"ResetCompany", MAP_CATEGORY, "Reset", run(&DebugOptions::ResetCompany)},
        Action{"OpenAllMarkers", MAP_CATEGORY, "Open all markers", run(&DebugOptions::OpenAllMarkers)},
        Action{"GetNewDailyQuests", QUESTS_CATEGORY, "Get new daily quests",
               run(&DebugOptions::GetNewDailyQuests)},
        Action{"TestBattles", "", "Test battles", run(&DebugOptions::TestBattles)},
        Action{"EnableDebugBuildingUpgrade", BUILDINGS_CATEGORY, "Enable building upgrade",
               run(&DebugOptions::EnableDebugBuildingUpgrade)},
        Action{"DisableDebugBuildingUpgrade", BUILDINGS_CATEGORY, "Disable building upgrade",
               run(&DebugOptions::DisableDebugBuildingUpgrade)},
        Action{"EnableDebugBuildingUnlock", BUILDINGS_CATEGORY, "Enable building ulock",
               run(&DebugOptions::EnableDebugBuildingUnlock)},
        Action{"DisableDebugBuildingUnlock", BUILDINGS_CATEGORY, "Disable building ulock",
               run(&DebugOptions::DisableDebugBuildingUnlock)},
        Action{"EnableDebugMissionRepeated", MAP_CATEGORY, "Enable mission repeated",
               run(&DebugOptions::EnableDebugMissionRepeated)},
        Action{"DisableDebugMissionRepeated", MAP_CATEGORY, "Disable mission repeated",
               run(&DebugOptions::DisableDebugMissionRepeated)},
    };
    // Drops the event's sender and passes on only the property's name. Current() is looked up once
    // here, when the panel subscribes, and the result of Add goes back to the panel as its hold on
    // the subscription.
    options.PropertyChanged = [](std::function<void(const std::string&)> handler) {
        return Current()._propertyChanged.Add(
            [handler = std::move(handler)](const DebugOptions&, const std::string& name) { handler(name); });
    };
    return options;
}
