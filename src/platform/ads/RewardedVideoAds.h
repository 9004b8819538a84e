#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "platform/ads/VideoShowResult.h"

namespace platform {

// The rewarded-video advertising client. A desktop build has none: by default it is not
// supported and never initialises. Tests (and a build that has one) script it: supported,
// whether it initialises, its version, which placements have a video ready, and how the
// next shown video ends. A shown video's result reaches the callback on a later frame;
// a reset client drops it. Main thread only.
class RewardedVideoAds : public engine::Singleton<RewardedVideoAds> {
public:
    // The platform.
    bool isSupported() const;
    void Initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const;
    // Empty when the client reports no version.
    std::string version() const;
    bool IsReady(const std::string& placementId) const;
    void Show(const std::string& placementId, std::function<void(VideoShowResult)> resultCallback);

    // Scripting.
    void SetSupported(bool supported);
    void SetInitializes(bool initializes);
    void SetVersion(std::string version);
    void SetReady(const std::string& placementId, bool ready);
    // How the shown videos end (Finished unless set).
    void SetShowResult(VideoShowResult result);

    // What the game did.
    int InitializeCount() const;
    const std::string& GameId() const;
    bool TestMode() const;
    // Placements shown, in order.
    const std::vector<std::string>& Shown() const;

    class Core;

private:
    friend class engine::Singleton<RewardedVideoAds>;
    RewardedVideoAds();

    std::shared_ptr<Core> _core;
};

}  // namespace platform
