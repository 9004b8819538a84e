/*
 * Puts the platform's advertising client behind one scene service. Initialize has to succeed
 * before IsAdReady can answer true or ShowAds looks for a video. ShowAds then waits for readiness
 * against a time-out, and either outcome goes through HandleRewardShowResult, which turns the
 * result into an event.
 */
#include "shop/RewardedVideoService.h"

#include <memory>

#include "core/sdk/SceneService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/WhileAlive.h"
#include "platform/ads/RewardedVideoAds.h"
#include "rx/CompositeDisposable.h"
#include "rx/Observable.h"

RewardedVideoService& RewardedVideoService::Instance() {
    return FindOrCreateSceneService(_instance, "RewardedVideoService");
}

std::string RewardedVideoService::GameId() {
    // Every platform other than the iPhone gets the Android id.
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? IOS_GAME_ID : ANDROID_GAME_ID;
}

bool RewardedVideoService::TestMode() {
    return engine::Application::isDebugBuild();
}

bool RewardedVideoService::Initialize() {
    if (_isInitialized) return true;
    auto& ads = platform::RewardedVideoAds::Instance();
    if (!ads.isSupported()) {
        engine::Debug::LogError("RewardedVideoService: the advertising client is not supported on this platform");
        return false;
    }
    ads.Initialize(GameId(), TestMode());
    if (!ads.isInitialized()) {
        engine::Debug::LogError("RewardedVideoService: the advertising client was not initialized");
        return false;
    }
    // Set only after the client confirms it, so a failed attempt leaves the flag false and the
    // next call tries again from the start.
    _isInitialized = true;
    engine::Debug::Log("RewardedVideoService: initialized");
    const std::string version = ads.version();
    // A missing version is logged as an error but does not fail the initialisation.
    if (version.empty())
        engine::Debug::LogError("RewardedVideoService: the advertising client reports no version");
    else
        engine::Debug::Log("RewardedVideoService: version " + version);
    engine::Debug::Log(CompositeFormat::Format("RewardedVideoService: test mode {0}, game id {1}",
                                               {TestMode() ? "True" : "False", GameId()}));
    return true;
}

bool RewardedVideoService::IsAdReady(const std::string& adId) const {
    return _isInitialized && platform::RewardedVideoAds::Instance().IsReady(adId);
}

void RewardedVideoService::ShowAds() {
    if (!_isInitialized) {
        // Raised before ShowAds returns, so a listener has to be subscribed before the call.
        HandleRewardShowResult(platform::VideoShowResult::Failed);
        return;
    }
    // The poll and the time-out of this request end together, whichever comes first.
    auto request = std::make_shared<rx::CompositeDisposable>();
    // The first check comes after 0.5 s, not at once, which leaves about ten checks within the 5 s
    // time-out.
    request->Add(rx::Interval(READY_POLL_PERIOD)
                     .Subscribe(engine::WhileAlive(this, [request](RewardedVideoService& me, std::int64_t) {
                         if (!platform::RewardedVideoAds::Instance().IsReady(REWARDED_VIDEO_AD_ID)) return;
                         // Ends the wait before the video starts; otherwise the time-out could
                         // report Failed during playback, or a later poll could show a second
                         // video.
                         request->Dispose();
                         platform::RewardedVideoAds::Instance().Show(
                             REWARDED_VIDEO_AD_ID,
                             engine::WhileAlive(&me, &RewardedVideoService::HandleRewardShowResult));
                     })));
    // The timer's own callback has no alive check, so the failure call carries one.
    const auto failed = engine::WhileAlive(this, [](RewardedVideoService& me) {
        me.HandleRewardShowResult(platform::VideoShowResult::Failed);
    });
    request->Add(rx::Timer(TIMEOUT).Subscribe([request, failed](std::int64_t) {
        request->Dispose();
        failed();
    }));
    // Ties the wait to this component, so that destroying it stops both the poll and the timer.
    rx::Disposable::Create([request] { request->Dispose(); }).AddTo(*this);
}

void RewardedVideoService::HandleRewardShowResult(platform::VideoShowResult result) {
    switch (result) {
        case platform::VideoShowResult::Failed:
            _onFailed.Raise();
            break;
        case platform::VideoShowResult::Skipped:
            _onSkipped.Raise();
            break;
        case platform::VideoShowResult::Finished:
            _onReward.Raise();
            break;
    }
}
