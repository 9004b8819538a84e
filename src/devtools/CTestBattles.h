#pragma once

#include <exception>
#include <string>

#include "devtools/VTestBattles.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/ProfileTestBattlesBattleEnterResponse.h"
#include "rx/Disposable.h"
#include "ui/widgets/PendingAction.h"

// The test-battle screen's controller: at the scene's start it asks the server for the test
// battles and the arenas, and builds the screen behind the loading screen; it sends the
// arena chosen, enters a test battle by name (the battle scene joins it) and goes back to the
// town.
class CTestBattles : public engine::MonoBehaviour {
public:
    static constexpr const char* BATTLE_SCENE = "Battle";
    static constexpr const char* TOWN_SCENE = "Town";

    void TestBattlesArenaChosen(const std::string& arena);
    void TestBattlesButtonPressed(const std::string& name);
    // Bound to the screen's town button.
    void TownButtonHandle();

    // The list has arrived and the screen is built.
    bool IsBuilt() const { return _built; }
    // A battle was entered: later presses send nothing.
    bool HasEntered() const { return _entered; }

    void SetView(VTestBattles* view) { _testBattlesView = view; }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;

private:
    void ListHandle(const ProfileTestBattlesGetResponse& answer);
    void ArenaFailed(const std::exception_ptr& error);
    void Entered(const ProfileTestBattlesBattleEnterResponse& answer);

    engine::Ref<VTestBattles> _testBattlesView;
    rx::Disposable _buttonSubscription;
    // One battle entry on its way at a time: the server would open a battle per call.
    PendingAction _entry;
    bool _built = false;
    bool _entered = false;
    // The town was asked for: an entry answered while it loads enters nothing.
    bool _leaving = false;
};
