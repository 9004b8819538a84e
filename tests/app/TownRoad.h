#pragma once

#include "app/BattleRoad.h"
#include "engine/events/PointerEventData.h"
#include "support/RoundTrip.h"
#include "town/CTown.h"
#include "town/TownScene.h"
#include "town/VBuilding.h"
#include "town/VTown.h"
#include "ui/loading/VLoadingScreen.h"

namespace road_test {

// The road tests that start in the ready town: its controller, its placed buildings and a
// tap on one.
class TownRoadTest : public BattleRoadTest {
protected:
    static CTown* Controller() { return engine::Object::FindObjectOfType<CTown>(); }
    static VBuilding* Placed(const char* id) {
        VTown* view = engine::Object::FindObjectOfType<VTown>();
        return view ? view->PlacedBuilding(id) : nullptr;
    }
    static bool LoadingScreenHidden() {
        VLoadingScreen* screen = VLoadingScreen::Instance();
        return !screen || !screen->gameObject()->activeInHierarchy();
    }
    // The town's batch sent and answered, then played until the loading screen has gone.
    bool Ready() {
        return Until([] {
                   return ActiveScene() == TownScene::SCENE_NAME && Controller() && Controller()->BatchSent();
               }) &&
               test_support::RoundTrip(Host()) && RunUntil([] { return LoadingScreenHidden(); }, {10.0});
    }
    // Booted with the switches into the ready town, its own dialogs read.
    void BootToTown(const devserver::Switches& switches = {}) {
        server->SetSwitches(switches);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(Ready()) << Host().LogText();
        ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());
    }
    static void Tap(VBuilding& building) {
        engine::PointerEventData tap(nullptr);
        building.OnPointerClick(tap);
    }
};

}  // namespace road_test
