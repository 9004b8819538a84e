#pragma once

#include <map>
#include <string>

#include "devtools/VTestBattlesButton.h"
#include "devtools/VTestBattlesToggle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "net/api/ProfileTestBattlesGetResponse.h"
#include "rx/Event.h"

// The test-battle screen: one button per test battle and one toggle per arena, both in name
// order; the arenas' toggle group keeps one on. It remembers the arena the server last
// confirmed, so that a refused change can switch that one on again.
class VTestBattles : public engine::MonoBehaviour {
public:
    rx::Event<const std::string&> OnButtonPressed;
    rx::Event<const std::string&> OnArenaToggleChosen;

    // Builds the buttons and the toggles; the confirmed arena's toggle is on, and building
    // raises no choice.
    void Init(const ProfileTestBattlesGetResponse& answer);

    const std::string& ChosenArena() const { return _chosenArena; }
    // The current value switches its toggle on again (the group switches the others off); a
    // new one is only recorded.
    void SetChosenArena(const std::string& arena);

    void ButtonPressedHandle(const std::string& name) { OnButtonPressed.Raise(name); }
    void ToggleChosenHandle(const std::string& name) { OnArenaToggleChosen.Raise(name); }

    const std::map<std::string, engine::Ref<VTestBattlesToggle>>& ArenaToggles() const {
        return _arenaToggles;
    }

    struct Parts {
        VTestBattlesButton* ButtonPrefab = nullptr;
        engine::Transform* ButtonsContainer = nullptr;
        VTestBattlesToggle* TogglePrefab = nullptr;
        engine::Transform* ToggleContainer = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<VTestBattlesButton> _buttonPrefab;
    engine::Ref<engine::Transform> _buttonsContainer;
    engine::Ref<VTestBattlesToggle> _togglePrefab;
    engine::Ref<engine::Transform> _toggleContainer;
    std::map<std::string, engine::Ref<VTestBattlesToggle>> _arenaToggles;
    std::string _chosenArena;
};
