/*
 * Runs the start-up as a chain in which each step's answer starts the next: clearing old state,
 * version check, bundle copy, world configuration, server connection, stored data, bundles,
 * translation, two batches of profile requests, and at last the town or battle scene. A failure on
 * the chain ends in Stop, which shows the message and quits, or in Reload, which waits and loads
 * scene 0 to begin again. Subscriptions gather in _subscriptions, which OnDestroy drops, and
 * callbacks that use the presenter go through WhileAlive. The count of refused tickets is static,
 * so it outlives a reload.
 */
#include "app/startup/PreloadPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "battle_view/Battle.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/sdk/AttributionService.h"
#include "core/audio/AudioService.h"
#include "core/caches/BattleCacheService.h"
#include "core/preload/ClientVersionCheck.h"
#include "core/caches/CountdownTimeService.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/notifications/LocalNotificationPlan.h"
#include "core/notifications/LocalNotificationService.h"
#include "core/text/LocalizationService.h"
#include "core/caches/MapCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/notifications/RemoteNotificationService.h"
#include "core/social/SocialSdkService.h"
#include "core/social/SocialService.h"
#include "ui/input/TouchParticlesService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/preload/WorldConfigDownload.h"
#include "creatures/InventoryService.h"
#include "devtools/DebugOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/ServerSettingsFile.h"
#include "net/ServersListService.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/ProfileMapGetResponse.h"
#include "net/api/ProfilePlayerStatusResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerRequest.h"
#include "net/wamp/WampAbortException.h"
#include "platform/debugpanel/DebugPanel.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"
#include "rx/detail/ObservableTime.h"
#include "shop/RewardedVideoService.h"
#include "shop/StorePurchaseService.h"
#include "town/BuildingsService.h"
#include "ui/build/KestromVersion.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

// As the only error handler of a side service, this lets the start-up go on without that service:
// the failure leaves a log line and nothing more.
void LogFailure(const std::exception_ptr& failure) {
    engine::Debug::LogError(ExceptionInfo::Of(failure).LogLine());
}

// Empty when there is no KestromVersion. The same text goes to the version check and into the
// login ticket, so the two agree.
std::string ClientVersion() {
    const KestromVersion* version = KestromVersion::Instance();
    return version ? version->Version : std::string();
}

}  // namespace

// Runs again after each reload of scene 0, so it first has to undo what an earlier pass left in
// the singletons and statics, before the version check sets the chain going.
void PreloadPresenter::Start() {
    engine::Debug::SetFilterLogType(engine::LogType::Error);
    Battle::MissionId.clear();

    (void)RewardedVideoService::Instance().Initialize();
    // This service and the social one start beside the chain: no later step waits for them.
    _subscriptions.Add(AttributionService::Instance().Initialize().Subscribe(
        [](rx::Unit) { engine::Debug::Log("AttributionService initialized"); }, LogFailure));
    _subscriptions.Add(SocialSdkService::Instance().Initialize().Subscribe(
        [](rx::Unit) { engine::Debug::Log("SocialSdkService initialized"); }, LogFailure));
    if (TouchParticlesService* particles = TouchParticlesService::Instance()) particles->Initialize();

    // The batches later fill the creature, map and quest caches again; emptied here, they cannot
    // mix an earlier login's data with the new one's.
    AssetBundlesManager::Instance().ClearCache();
    CreaturesCacheService::Instance().ClearCache();
    BattleCacheService::Instance().ClearCache();
    MapCacheService::Instance().ClearCache();
    QuestsCacheService::Instance().ClearCache();
    // Only this run's answer may make the profile a debug one.
    ProfileService::Instance().UserInformation.reset();
    platform::DebugPanel::Instance().Shutdown();

    // The connection can still be up here, for example when a failed batch or a failed scene load
    // caused the reload.
    if (MainServerService::Instance().IsReady()) MainServerService::Instance().Stop("");
    // HasInstance comes first, so that Instance() is asked only for a service that already exists.
    if (ServersListService::HasInstance() && ServersListService::Instance().IsReady())
        ServersListService::Instance().Stop("");

    engine::Screen::SetSleepTimeout(engine::Screen::SystemSetting);
    // The number culture is fixed for the whole client (NumberCulture), nothing to switch.
    _serverSettings = ServerSettingsFile::Load();

    // There may be no loading screen. Each use of it in this class tests the pointer, and the
    // start-up then runs on without showing its progress.
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) {
        screen->SetIsStatusTextVisible(false);
        screen->SetIsGameHintVisible(false);
        screen->SetRandomizeSprites(false);
    }

    // The desktop build has no reachability report: the version request tells instead.
    _subscriptions.Add(ClientVersionCheck::Run(
        _serverSettings, ClientVersion(), *this,
        engine::WhileAlive(this, [](PreloadPresenter& me, const ServerVersion& document) {
            // Kept before StartGame, because the world configuration step and the step messages
            // read from this document later on.
            me._serverMaintenanceInfo = document;
            me.StartGame();
        })));
}

void PreloadPresenter::OnDestroy() {
    _subscriptions.Dispose();
}

void PreloadPresenter::StartGame() {
    // The three handlers take progress, failure and completion. It is the completion that moves
    // the chain on, not a progress value of 1.
    _subscriptions.Add(AssetBundlesManager::Instance().MoveBundlesToPersistentDataPath().Subscribe(
        engine::WhileAlive(this, [](PreloadPresenter& me, float progress) {
            char text[64];
            // The progress is a fraction, so 0.25 is printed as 25. A text longer than the buffer
            // is cut at 63 characters.
            std::snprintf(text, sizeof text, MOVING_BUNDLES_FORMAT, static_cast<double>(progress) * 100.0);
            me.ShowStatus(text);
        }),
        [stop = engine::WhileAlive(this, &PreloadPresenter::Stop)](std::exception_ptr failure) {
            // Logging needs nothing from the presenter, so only the stop is wrapped in WhileAlive.
            LogFailure(failure);
            stop(ExceptionInfo::Of(failure).Message);
        },
        engine::WhileAlive(this, &PreloadPresenter::CheckWorldConfigVersion)));
}

void PreloadPresenter::CheckWorldConfigVersion() {
    _subscriptions.Add(
        WorldConfigDownload::Run(_serverSettings, _serverMaintenanceInfo, *this,
                                 engine::WhileAlive(this, &PreloadPresenter::InitializeServer)));
}

void PreloadPresenter::InitializeServer() {
    // The ticket has to be complete and set before the server starts below, since it is what the
    // login is judged by. The locale and client version are added here to what the social service
    // knows about the user.
    SocialUserInformation ticket = SocialService::Instance().GetUserInformation();
    ticket.Locale = LocalizationService::Instance().Locale();
    ticket.ClientVersion = ClientVersion();
    MainServerService::SetTicket(ticket.ToTicket());
    SetMessage(_serverMaintenanceInfo.PreloadStep1);

    MainServerService& server = MainServerService::Instance();
    // Start stopped a server that was ready; this also catches the states in between, such as a
    // connection attempt that an earlier pass left half way.
    if (server.Status() != ServiceStatus::Stopped) server.Stop("");
    _subscriptions.Add(server.Start(_serverSettings).Subscribe(
        engine::WhileAlive(this, [](PreloadPresenter& me, rx::Unit) {
            // A login that went through ends the row of refusals, so the next refusal waits the
            // shortest time again.
            _refusedInARow = 0;
            me._subscriptions.Add(DataStorageService::Instance().Load().Subscribe(
                engine::WhileAlive(&me, [](PreloadPresenter& me, rx::Unit) {
                    // The guard notices when `me` is destroyed while InitIap runs; going on after
                    // that would call a method on a dead object.
                    const engine::AliveGuard alive(me);
                    me.InitIap();
                    if (alive) me.InitializeAssetBundlesManager();
                }),
                engine::WhileAlive(&me, [](PreloadPresenter& me, std::exception_ptr failure) {
                    me.Reload(failure, false);
                })));
        }),
        engine::WhileAlive(this, [](PreloadPresenter& me, std::exception_ptr failure) {
            bool refused = false;
            try {
                // The type of a stored exception shows only when it is thrown again. A WAMP abort
                // is the server turning the session down, so it counts as a refused ticket and
                // gets the growing delay; any other failure gets the fixed one.
                std::rethrow_exception(failure);
            } catch (const Wamp::WampAbortException&) {
                refused = true;
            } catch (...) {
            }
            me.Reload(failure, refused);
        })));
}

void PreloadPresenter::InitIap() {
    // The products come from the world configuration, so this cannot run before that has been
    // fetched, and they are put in place before the store service starts. The chain does not wait
    // for the store: a failure is logged and the start-up goes on.
    StorePurchaseService::Products() = WorldConfigCacheService::Instance().Cache().Products;
    _subscriptions.Add(StorePurchaseService::Instance().Initialize().Subscribe(
        [](rx::Unit) { engine::Debug::Log("StorePurchaseService initialized"); },
        [](std::exception_ptr failure) { engine::Debug::LogError(ExceptionInfo::Of(failure).Message); }));
}

void PreloadPresenter::InitializeAssetBundlesManager() {
    // Should Initialize send more than one value, only the first starts SetLocale; a second would
    // run the rest of the chain twice. The flag is shared because the handler runs after this
    // method's locals are gone.
    auto reported = std::make_shared<bool>(false);
    _subscriptions.Add(AssetBundlesManager::Instance().Initialize().Subscribe(
        engine::WhileAlive(this, [reported](PreloadPresenter& me, rx::Unit) {
            if (*reported) return;
            *reported = true;
            me.SetLocale();
        }),
        engine::WhileAlive(this, [](PreloadPresenter& me, std::exception_ptr failure) {
            me.Reload(failure, false);
        })));
}

void PreloadPresenter::SetLocale() {
    _subscriptions.Add(ServerRequest::ProfileGetLocale().Subscribe(
        engine::WhileAlive(this, [](PreloadPresenter& me, const ProfileGetLocaleResponse& answer) {
            const auto& translations = WorldConfigCacheService::Instance().Cache().Translation;
            auto has = [&](const std::string& key) {
                return std::find_if(translations.begin(), translations.end(),
                                    [&](const SubclassTranslation& t) { return t.Key == key; });
            };
            // The server's locale wins if it has a translation, else the client's own is tried.
            // With translations for "en" and "de", an answer of "fr" on a client set to "de" gives
            // "de"; on a client set to "it" nothing fits and the start-up stops.
            const std::string locale =
                has(answer.Locale) != translations.end() ? answer.Locale : LocalizationService::Instance().Locale();
            auto chosen = has(locale);
            if (chosen == translations.end()) {
                me.Stop("No translation for the locale " + locale);
                return;
            }
            LocalizationService::Instance().SetTranslation(*chosen);
            if (VLoadingScreen* screen = VLoadingScreen::Instance())
                screen->ShowGameHint(WorldConfigCacheService::Instance().RandomWinHint());
            me.LoadUserInformation();
        }),
        [stop = engine::WhileAlive(this, &PreloadPresenter::Stop)](std::exception_ptr failure) {
            // A failed locale request ends the run, unlike a failed batch, which reloads.
            LogFailure(failure);
            stop(ExceptionInfo::Of(failure).Message);
        }));
}

void PreloadPresenter::LoadUserInformation() {
    SetMessage(_serverMaintenanceInfo.PreloadStep3);
    MainServerService& server = MainServerService::Instance();
    // The six requests from here to BatchEnd form one batch. Their own handlers only put the
    // answers into the services; going on, or reloading after a failure, hangs on the subscription
    // to BatchEnd.
    server.BatchStart();
    _subscriptions.Add(ServerRequest::ProfileIsDebug().Subscribe([](const ProfileIsDebugResponse& answer) {
        // Start cleared this value and shut the panel down, so both follow this login's answer
        // alone, and the panel comes up only for a profile with Debug set.
        ProfileService::Instance().UserInformation = answer;
        if (answer.Debug) platform::DebugPanel::Instance().Initialize(DebugOptions::PanelOptions());
    }));
    _subscriptions.Add(ServerRequest::ProfileItemsGet({}).Subscribe(
        [](const ProfileItemsGetResponse& answer) { InventoryService::Instance().SetupItems(answer.Reward); }));
    _subscriptions.Add(ServerRequest::ProfileMapGet().Subscribe(
        [](const ProfileMapGetResponse& answer) { MapCacheService::Instance().AddMarkers(answer.Company); }));
    _subscriptions.Add(ServerRequest::ProfileMailGet().Subscribe(
        [](const ProfileMailGetResponse& answer) { MailService::Instance().SetupMails(answer.Mail); }));
    _subscriptions.Add(ServerRequest::ProfileTownView().Subscribe([](const ProfileTownViewResponse& answer) {
        BuildingsService::Instance().SetupBuildings(answer.Buildings);
        BuildingsService::Instance().SetupDecorations(answer.Decorations);
    }));
    _subscriptions.Add(ServerRequest::ProfileTownUpgradeView().Subscribe([](const ProfileTownUpgradeViewResponse& answer) {
        BuildingsService::Instance().SetupBuildingsUpgrade(answer.TownUpgrades);
    }));
    _subscriptions.Add(server.BatchEnd().Subscribe(
        engine::WhileAlive(this, [](PreloadPresenter& me, const MainServerService::BatchRecords&) {
            me.LoadSecondBatch();
        }),
        engine::WhileAlive(this, [](PreloadPresenter& me, std::exception_ptr failure) {
            me.Reload(failure, false);
        })));
}

// Called once the first batch has ended, so the items, map markers, mails and buildings have been
// asked for and answered before creatures and quests are.
void PreloadPresenter::LoadSecondBatch() {
    MainServerService& server = MainServerService::Instance();
    server.BatchStart();
    _subscriptions.Add(ServerRequest::ProfileCreaturesCreatureSkillTree({}).Subscribe(
        [](const ProfileCreaturesCreatureSkillTreeResponse& answer) {
            CreaturesCacheService::Instance().SetOrAddNewCreatures(answer.CreaturesTownInfo);
        }));
    _subscriptions.Add(ServerRequest::ProfileGetQuestsAndAchievements().Subscribe(
        [](const ProfileGetQuestsAndAchievementsResponse& answer) {
            QuestsCacheService& quests = QuestsCacheService::Instance();
            quests.OrderResetTime = answer.DailyOrderResetTime;
            quests.UpdateQuests(answer.MissionQuest, answer.DailyQuest, answer.DailyOrder);
            quests.UpdateAchivements(answer.Achievements, answer.AchievementGroups);
        }));
    // The player's status alone decides which scene comes first, so the scene load starts from
    // this one answer, while StartServices waits for the end of the batch.
    _subscriptions.Add(ServerRequest::ProfilePlayerStatus().Subscribe(
        engine::WhileAlive(this, &PreloadPresenter::LoadFirstScene)));
    _subscriptions.Add(server.BatchEnd().Subscribe(
        engine::WhileAlive(this, [](PreloadPresenter& me, const MainServerService::BatchRecords&) {
            me.StartServices();
        }),
        engine::WhileAlive(this, [](PreloadPresenter& me, std::exception_ptr failure) {
            me.Reload(failure, false);
        })));
}

void PreloadPresenter::LoadFirstScene(const ProfilePlayerStatusResponse& status) {
    // Stays null when there is no screen or no bar, and the scene then loads without reporting
    // progress.
    std::shared_ptr<engine::IProgress<float>> progress;
    if (VLoadingScreen* screen = VLoadingScreen::Instance(); screen && screen->ProgressBar()) {
        screen->ProgressBar()->Init(1.0f);
        progress = screen->ProgressBar()->Progress();
    }
    std::string scene = TOWN_SCENE;
    // An empty BattleId means that no battle is open: the town is loaded, and a reward that came
    // with the status is kept in the profile service. Otherwise the client goes back into the
    // battle, with its id set before the scene that needs it loads.
    if (status.BattleId.empty()) {
        if (!status.Reward.empty()) {
            ProfileService::Instance().RewardAfterLastEscapeBattle = status.Reward;
            ProfileService::Instance().WinAfterLastEscapeBattle = status.WinFlag;
        }
    } else {
        MainServerService::BattleId = status.BattleId;
        // A broadcast reaches the audio service's machine when there is one, and nothing else.
        AudioService::SendEvent(MUSIC_FADE_OUT_EVENT);
        scene = BATTLE_SCENE;
    }
    _subscriptions.Add(AssetBundlesManager::Instance().LoadSceneAsync(scene, progress).Subscribe(
        [](rx::Unit) {}, engine::WhileAlive(this, [](PreloadPresenter& me, std::exception_ptr failure) {
            me.Reload(failure, false);
        })));
}

void PreloadPresenter::StartServices() {
    ProfileService::Instance().Subscribe();
    CountdownTimeService::Instance().ServiceStart();
    RemoteNotificationService::Instance().Init();
    LocalNotificationService::Instance().Init();
    // Comes last, because the plan reads the buildings of the first batch and the quests of the
    // second, and uses the notification service set up just above.
    _SetupLocalNotifications();
}

void PreloadPresenter::_SetupLocalNotifications() {
    // Cleared first, so that each start-up replaces the reminders of the one before instead of
    // adding a second set.
    LocalNotificationService::Instance().ClearAllLocalNotifications();
    _subscriptions.Add(QuestsCacheService::Instance().IsCompletedMissionQuest(ARENA_QUEST_ID).Subscribe(
        [](bool completed) {
            bool arenaQuestDone = completed;
            // A "no" is checked against the quest list, where an entry with this id and
            // IsCompleted set counts as done too. Null entries are passed over.
            if (!arenaQuestDone) {
                for (const auto& quest : QuestsCacheService::Instance().MissionQuestItems())
                    if (quest && quest->Qid == ARENA_QUEST_ID && quest->IsCompleted) arenaQuestDone = true;
            }
            // A town without a statue simply gets no new-arena reminder.
            bool statueOpen = false;
            const auto& buildings = BuildingsService::Instance().Buildings();
            // The statue may be missing from the collection, or be there with a null value, so
            // both are tested before its lock is read.
            if (const auto* statue = buildings.Find(BuildingsService::STATUE_ID); statue && *statue)
                statueOpen = !(*statue)->IsLocked.Value();

            static std::mt19937 random{std::random_device{}()};
            static constexpr const char* DAY[] = {"push_day_1", "push_day_2", "push_day_3"};
            static constexpr const char* REWARD[] = {"push_arena_reward_1", "push_arena_reward_2", "push_arena_reward_3"};
            static constexpr const char* NEW[] = {"push_arena_new_1", "push_arena_new_2", "push_arena_new_3"};
            for (const auto& entry : LocalNotificationPlan::Plan(DateTime::Now(), arenaQuestDone, statueOpen)) {
                // Both bounds are included, so the pick is 0, 1 or 2 and fits the three arrays. An
                // array of another length needs this range changed with it.
                const int pick = std::uniform_int_distribution<int>(0, 2)(random);
                const char* key = entry.Kind == LocalNotificationPlan::Text::Day           ? DAY[pick]
                                  : entry.Kind == LocalNotificationPlan::Text::ArenaReward ? REWARD[pick]
                                                                                           : NEW[pick];
                LocalNotificationService::Instance().ScheduleLocalNotification(
                    entry.FireDate, LocalizationService::Instance().GetValue(key));
            }
        },
        LogFailure));
}

const rx::Event<const std::string&>& PreloadPresenter::OnReload() {
    // Made at the first call and then shared by every presenter, so a listener such as QuitOnScene
    // stays connected while scene 0 is loaded again and again.
    static const rx::Event<const std::string&> reload;
    return reload;
}

double PreloadPresenter::ReloadDelay(int refusedInARow) const {
    // The extra second lets the countdown on the screen reach 0 before the scene reloads.
    const double base = _reconnectAfterSeconds + 1.0;
    if (refusedInARow <= 1) return base;
    // Each refusal after the first doubles the wait. With a base of 6 seconds the first waits 6,
    // the second 12 and the third 24, unless MAX_SILENT_RELOAD_SECONDS is lower. The exponent
    // stops at 8, so a long row of refusals cannot make the power grow without end.
    return std::min(MAX_SILENT_RELOAD_SECONDS, base * std::pow(2.0, std::min(refusedInARow - 1, 8)));
}

void PreloadPresenter::Reload(std::exception_ptr exception, bool isSilence) {
    LogFailure(exception);
    const ExceptionInfo info = ExceptionInfo::Of(exception);
    // A normal close is not retried: its text is shown, no timer is set, and the client stays
    // where it is.
    if (info.Message == CLOSE_NORMAL) {
        ShowStatus(LocalizationService::Instance().GetValue(CLOSE_NORMAL_KEY));
        return;
    }
    double delay = ReloadDelay(0);
    if (isSilence) {
        // A refused ticket stays refused on a quick retry: wait longer each time, and say so.
        delay = ReloadDelay(++_refusedInARow);
        char line[160];
        std::snprintf(line, sizeof line, "The server refused the login ticket (%d in a row): %s; next try in %.0f s",
                      _refusedInARow, info.Message.c_str(), delay);
        engine::Debug::LogError(line);
    }
    _subscriptions.Add(
        rx::Timer(delay).Subscribe([reason = info.TypeName + " : " + info.Message](std::int64_t) {
            // The listeners are told before the test below, and the order matters: on the third
            // reload QuitOnScene asks to quit from inside this call, and the test then keeps scene
            // 0 from loading once more.
            OnReload().Raise(reason);
            // A run told to end by now does not start over.
            if (!engine::Application::IsQuitRequested()) engine::SceneManager::LoadScene(0);
        }));
    // A refused ticket gets no countdown on the screen, only the log line above.
    if (isSilence) return;
    _subscriptions.Add(
        rx::Interval(1.0).Subscribe(engine::WhileAlive(this, [info](PreloadPresenter& me, std::int64_t tick) {
            // The first tick is 0 and comes after one second. With _reconnectAfterSeconds at 5 the
            // text counts 5 to 0 during seconds 1 to 6, and the reload timer is due at 6; later
            // ticks change nothing.
            const long long left = me._reconnectAfterSeconds - tick;
            if (left < 0) return;
            me.ShowStatus(info.TypeName + " : " + info.Message + "\n " + std::to_string(left));
        })));
}

void PreloadPresenter::SetMessage(const std::optional<LocalizedTexts>& messages) {
    // With no messages, the status already on the screen stays.
    if (!messages || messages->empty()) return;
    const std::string locale = LocalizationService::Instance().Locale();
    for (const auto& [key, text] : *messages) {
        if (key == locale) {
            ShowStatus(text);
            return;
        }
    }
    // No text for the client's locale: the first entry serves as the fallback, so the order of the
    // entries matters.
    ShowStatus(messages->front().second);
}

void PreloadPresenter::ShowError(const std::string& message) {
    Stop(message);
}

void PreloadPresenter::ShowErrorNoConnection(const std::string& message) {
    // This flag is the only difference from ShowError; the run still ends in Stop.
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetIsNeedToReload(true);
    Stop(message);
}

void PreloadPresenter::ShowErrorOutdatedVersion(const std::string& message) {
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetIsNeedToOpenStore(true);
    Stop(message);
}

void PreloadPresenter::ShowStatus(const std::string& text) {
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) {
        // Start hides the status text, so each message has to turn it on again.
        screen->SetIsStatusTextVisible(true);
        screen->SetStatusText(text);
    }
}

void PreloadPresenter::Stop(const std::string& message) {
    ShowStatus(message);
    engine::Debug::LogError("Start-up stopped: " + message);
    // Quit only asks for the end, which the frame loop acts on later. The caller runs on after
    // Stop, so it has to return by itself, as SetLocale does.
    engine::Application::Quit(EXIT_STOPPED);
}
