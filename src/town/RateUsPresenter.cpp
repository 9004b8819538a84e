/*
 * Picks the moments for the rate-us prompt and queues its window. Start looks up the window and
 * tests the arena win, then the map markers; the weekly reward comes in later through its own
 * call. Stored flags carry the state between runs, and each moment raises its flag so that it
 * prompts once.
 */
#include "town/RateUsPresenter.h"

#include <utility>

#include "core/caches/MapCacheService.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/WindowsService.h"

namespace {

bool IsSet(const char* flag) {
    return DataStorageService::Instance().Get<bool>(flag, false, false);
}

void Raise(const char* flag) {
    DataStorageService::Instance().Set<bool>(flag, true, false);
}

// The markers that prompt once passed, with the flag of each.
constexpr std::pair<int, const char*> PROMPTING_MARKERS[] = {
    {10, RateUsPresenter::MISSION_11_SHOWED},
    {22, RateUsPresenter::MISSION_23_SHOWED},
    {29, RateUsPresenter::MISSION_30_SHOWED},
    {34, RateUsPresenter::MISSION_35_SHOWED},
};

}  // namespace

void RateUsPresenter::Start() {
    // Leaves before the window lookup, so _RateUsWindow stays empty and a later weekly reward call
    // shows nothing either.
    if (IsSet(RATE_US_DONT_SHOW)) return;
    if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas())
        if (engine::Transform* window = canvas->transform()->Find(WINDOW_PATH))
            _RateUsWindow = window->gameObject();

    if (!IsSet(PVP_WIN_SHOWED) && IsSet(RATE_US_PVP_WON)) {
        ShowRateUsWindow();
        Raise(PVP_WIN_SHOWED);
        // The markers are not examined on this start, so a marker that is due keeps its flag down
        // and prompts at a later one.
        return;
    }
    if (MarkersPassed()) ShowRateUsWindow();
}

bool RateUsPresenter::MarkersPassed() {
    bool due = false;
    for (const auto& [companyId, company] : MapCacheService::Instance().Companies()) {
        for (const SubclassMarkers& marker : company.Markers) {
            for (const auto& [markerId, flag] : PROMPTING_MARKERS) {
                if (marker.MarkerId != markerId || IsSet(flag) || !marker.Pass) continue;
                // The loops go on after a hit: with markers 10 and 22 both newly passed, both
                // flags rise and one prompt covers them.
                Raise(flag);
                due = true;
            }
        }
    }
    return due;
}

void RateUsPresenter::ShowRateUsWindowAfterWeeklyReward() {
    if (IsSet(GET_WEEKLY_REWARD_SHOWED)) return;
    ShowRateUsWindow();
    Raise(GET_WEEKLY_REWARD_SHOWED);
}

void RateUsPresenter::ShowRateUsWindow() {
    if (!_RateUsWindow) return;
    WindowsService::Instance().ShowWindow(_RateUsWindow.Get(), WindowsService::ZERO_LEVEL, true, "", false);
}

void RateUsPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_RateUsWindow", _RateUsWindow);
}
