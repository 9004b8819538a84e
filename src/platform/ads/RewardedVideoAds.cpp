/*
 * Plays the advertising client from state held in one shared Core: the setters script it,
 * Initialize and Show act on it and record their calls, and the getters read the record back.
 * Initialize reads the supported and initializes flags once, so both must be set before it is
 * called. Show settles its result at once but hands it over through the main-thread scheduler,
 * holding the Core only weakly.
 */
#include "platform/ads/RewardedVideoAds.h"

#include "rx/CompositeDisposable.h"
#include "rx/MainThreadScheduler.h"

namespace platform {

// Held by shared_ptr so that a scheduled result can tell through a weak_ptr whether the client
// still exists.
class RewardedVideoAds::Core {
public:
    bool supported = false;
    bool initializes = true;
    bool initialized = false;
    std::string version = "1.0.0";
    std::set<std::string> ready;
    VideoShowResult showResult = VideoShowResult::Finished;
    int initializeCount = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<std::string> shown;
    rx::CompositeDisposable scheduled;
};

RewardedVideoAds::RewardedVideoAds() : _core(std::make_shared<Core>()) {}

bool RewardedVideoAds::isSupported() const {
    return _core->supported;
}

void RewardedVideoAds::Initialize(const std::string& gameId, bool testMode) {
    ++_core->initializeCount;
    _core->gameId = gameId;
    _core->testMode = testMode;
    // Nothing sets this back to false, so withdrawing support later leaves the client initialised.
    // Without support the call is still counted and its arguments kept.
    if (_core->supported && _core->initializes) _core->initialized = true;
}

bool RewardedVideoAds::isInitialized() const {
    return _core->initialized;
}

std::string RewardedVideoAds::version() const {
    return _core->version;
}

bool RewardedVideoAds::IsReady(const std::string& placementId) const {
    // A placement may be marked ready before Initialize, but it counts only once the client is
    // initialised.
    return _core->initialized && _core->ready.count(placementId) != 0;
}

void RewardedVideoAds::Show(const std::string& placementId, std::function<void(VideoShowResult)> resultCallback) {
    // Recorded before the readiness test, so Shown() also lists placements whose show failed.
    _core->shown.push_back(placementId);
    // Showing what is not ready fails, as the real client does.
    const VideoShowResult result = IsReady(placementId) ? _core->showResult : VideoShowResult::Failed;
    // The result is already fixed here: a SetShowResult or SetReady made before the next frame
    // does not change it. A strong pointer in the lambda would keep a reset client alive and its
    // callback would still run.
    std::weak_ptr<Core> weak = _core;
    _core->scheduled.Add(rx::MainThread().ScheduleNextFrame([weak, result, callback = std::move(resultCallback)] {
        if (weak.lock() && callback) callback(result);
    }));
}

void RewardedVideoAds::SetSupported(bool supported) {
    _core->supported = supported;
}

void RewardedVideoAds::SetInitializes(bool initializes) {
    _core->initializes = initializes;
}

void RewardedVideoAds::SetVersion(std::string version) {
    _core->version = std::move(version);
}

void RewardedVideoAds::SetReady(const std::string& placementId, bool ready) {
    if (ready)
        _core->ready.insert(placementId);
    else
        _core->ready.erase(placementId);
}

void RewardedVideoAds::SetShowResult(VideoShowResult result) {
    _core->showResult = result;
}

int RewardedVideoAds::InitializeCount() const {
    return _core->initializeCount;
}

const std::string& RewardedVideoAds::GameId() const {
    return _core->gameId;
}

bool RewardedVideoAds::TestMode() const {
    return _core->testMode;
}

const std::vector<std::string>& RewardedVideoAds::Shown() const {
    return _core->shown;
}

}  // namespace platform
