#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "platform/ads/VideoShowResult.h"
#include "rx/Event.h"

// The game's one wrapper around the rewarded-video advertising client: initialises it
// once, answers whether a video is ready, and shows one, reporting how it ended through
// three events. The reward itself is granted by the game server. Lives for the run (kept
// across scene loads). Main thread only.
class RewardedVideoService : public engine::MonoBehaviour {
public:
    static constexpr const char* REWARDED_VIDEO_AD_ID = "rewardedVideo";
    static constexpr double TIMEOUT = 5;
    // How often ShowAds asks whether a video is ready.
    static constexpr double READY_POLL_PERIOD = 0.5;
    // The game's ids at the advertising service.
    static constexpr const char* ANDROID_GAME_ID = "3104517";
    static constexpr const char* IOS_GAME_ID = "3104516";

    static RewardedVideoService& Instance();

    // The running platform's game id.
    static std::string GameId();
    // Development builds show test videos.
    static bool TestMode();

    bool IsInitialized() const { return _isInitialized; }
    // True when the client is ready; false (and an error line) when the platform has none
    // or it did not initialise. Once true, later calls answer true at once.
    bool Initialize();
    bool IsAdReady(const std::string& adId) const;
    // Ends in one of the three events: a video shown once ready (checked every 0.5 s),
    // or OnFailed when none is ready within 5 s or the client is not initialised.
    void ShowAds();
    void HandleRewardShowResult(platform::VideoShowResult result);

    const rx::Event<>& OnReward() const { return _onReward; }
    const rx::Event<>& OnSkipped() const { return _onSkipped; }
    const rx::Event<>& OnFailed() const { return _onFailed; }

private:
    bool _isInitialized = false;
    rx::Event<> _onReward;
    rx::Event<> _onSkipped;
    rx::Event<> _onFailed;

    static inline engine::Ref<RewardedVideoService> _instance;
};
