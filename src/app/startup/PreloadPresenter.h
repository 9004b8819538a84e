#pragma once

#include <exception>
#include <optional>
#include <string>

#include "core/preload/IPreloadStatus.h"
#include "core/preload/ServerVersion.h"
#include "engine/core/MonoBehaviour.h"
#include "net/ServerSettings.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

struct ProfilePlayerStatusResponse;

// The start-up controller of the "Preloader" scene: from a cold start, or any return to
// scene 0, to the first game scene. Each step runs when the one before it has reported;
// every subscription ends with the controller, which the first scene's load destroys.
class PreloadPresenter : public engine::MonoBehaviour, public IPreloadStatus {
public:
    static constexpr const char* TOWN_SCENE = "Town";
    static constexpr const char* BATTLE_SCENE = "Battle";
    static constexpr const char* CLOSE_NORMAL = "wamp.close.normal";
    static constexpr const char* CLOSE_NORMAL_KEY = "errorwin_server_close_normal_msg";
    static constexpr const char* MOVING_BUNDLES_FORMAT = "Moving asset bundles %.2f%%";
    static constexpr const char* ARENA_QUEST_ID = "participation_1_pvp";
    static constexpr const char* MUSIC_FADE_OUT_EVENT = "KestromAudio / MusicFadeOut";
    // Refused tickets in a row stretch the silent reload's delay up to this many seconds.
    static constexpr double MAX_SILENT_RELOAD_SECONDS = 60.0;
    // The status an executable ends with when the start-up stops on the loading screen.
    static constexpr int EXIT_STOPPED = 1;

    int _reconnectAfterSeconds = 3;

    void SetMessage(const std::optional<LocalizedTexts>& messages) override;
    void ShowError(const std::string& message) override;
    void ShowErrorNoConnection(const std::string& message) override;
    void ShowErrorOutdatedVersion(const std::string& message) override;

    // The delay before a reload after `refusedInARow` refused tickets (0 for other failures).
    double ReloadDelay(int refusedInARow) const;
    // Refused tickets since the last accepted one, across runs of the start-up.
    static int RefusedInARow() { return _refusedInARow; }
    // Raised as the start-up loads scene 0 again after a failure, with the failure as its
    // countdown names it ("<type> : <message>").
    static const rx::Event<const std::string&>& OnReload();

protected:
    void Start() override;
    void OnDestroy() override;

    void StartGame();
    void CheckWorldConfigVersion();
    void InitializeServer();
    void InitIap();
    void InitializeAssetBundlesManager();
    void SetLocale();
    void LoadUserInformation();
    void _SetupLocalNotifications();
    void Reload(std::exception_ptr exception, bool isSilence);

private:
    void LoadSecondBatch();
    void LoadFirstScene(const ProfilePlayerStatusResponse& status);
    void StartServices();
    void ShowStatus(const std::string& text);
    // The start-up ends on the loading screen: the line says why, the log too.
    void Stop(const std::string& message);

    static inline int _refusedInARow = 0;

    ServerSettings _serverSettings;
    ServerVersion _serverMaintenanceInfo;
    rx::CompositeDisposable _subscriptions;
};
