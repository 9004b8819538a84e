#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// Decides when the town asks to be rated: when the town starts, after the first arena win or
// after passing one of four map markers; and once after the weekly reward of the daily
// rewards window. Each moment is a flag in the client data, so it follows the player.
class RateUsPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* RATE_US_DONT_SHOW = "RATE_US_DONT_SHOW";
    static constexpr const char* RATE_US_PVP_WON = "RATE_US_PVP_WON";
    static constexpr const char* PVP_WIN_SHOWED = "RATE_US_PVP_WIN_SHOWED";
    static constexpr const char* MISSION_11_SHOWED = "RATE_US_MISSION_11_SHOWED";
    static constexpr const char* MISSION_23_SHOWED = "RATE_US_MISSION_23_SHOWED";
    static constexpr const char* MISSION_30_SHOWED = "RATE_US_MISSION_30_SHOWED";
    static constexpr const char* MISSION_35_SHOWED = "RATE_US_MISSION_35_SHOWED";
    static constexpr const char* GET_WEEKLY_REWARD_SHOWED = "RATE_US_GET_WEEKLY_REWARD_SHOWED";
    // The prompt window under the default canvas.
    static constexpr const char* WINDOW_PATH = "Windows Container/RateMe";

    // The daily rewards window's call when the weekly reward is taken (find the presenter in
    // the scene first).
    void ShowRateUsWindowAfterWeeklyReward();
    // Queues the prompt (modal, level 0) when the window was found at the start.
    void ShowRateUsWindow();

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;

private:
    // True when some marker's prompt is due; each due marker's flag is set.
    static bool MarkersPassed();

    engine::Ref<engine::GameObject> _RateUsWindow;
};
