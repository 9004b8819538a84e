/*
 * Turns the server's answer into buttons and toggles and passes their presses on as its own
 * events. Init copies the prefabs, subscribes to each copy and records the confirmed arena.
 * SetChosenArena later either records a new arena or puts the confirmed one's toggle back on.
 */
#include "devtools/VTestBattles.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/ToggleGroup.h"
#include "rx/Disposable.h"

namespace {

// Byte order of the names: one order whatever the locale.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    // Compares characters, not numbers: "Arena 10" comes before "Arena 2".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void VTestBattles::Init(const ProfileTestBattlesGetResponse& answer) {
    if (_buttonPrefab && _buttonsContainer) {
        for (const std::string& name : Sorted(answer.TestBattles)) {
            VTestBattlesButton* button =
                engine::Object::Instantiate(_buttonPrefab.Get(), _buttonsContainer.Get(), false);
            if (!button) continue;
            button->Init(name);
            // The subscription is tied to the button, so it ends when the button goes.
            rx::AddTo(button->OnPressed.Add(engine::WhileAlive(this, &VTestBattles::ButtonPressedHandle)),
                      *button);
        }
    }
    engine::ToggleGroup* group =
        _toggleContainer ? _toggleContainer->GetComponent<engine::ToggleGroup>() : nullptr;
    _arenaToggles.clear();
    if (_togglePrefab && _toggleContainer) {
        for (const std::string& name : Sorted(answer.Arenas)) {
            VTestBattlesToggle* toggle =
                engine::Object::Instantiate(_togglePrefab.Get(), _toggleContainer.Get(), false);
            if (!toggle) continue;
            toggle->Init(name, group);
            // Set before the handler below is added, so the initial state isn't reported as a
            // choice.
            toggle->SetIsOn(name == answer.ChosenArena);
            rx::AddTo(toggle->OnChosen.Add(engine::WhileAlive(this, &VTestBattles::ToggleChosenHandle)),
                      *toggle);
            // Two arenas of one name get a toggle each, but the map keeps the later one.
            _arenaToggles[name] = toggle;
        }
    }
    _chosenArena = answer.ChosenArena;
}

void VTestBattles::SetChosenArena(const std::string& arena) {
    if (arena == _chosenArena) {
        // An arena the server named but did not list has no toggle to restore.
        const auto found = _arenaToggles.find(arena);
        if (found != _arenaToggles.end() && found->second) {
            const engine::AliveGuard alive(this);
            // Say A is confirmed and B was picked and refused: a call with A turns A on, which
            // also raises OnArenaToggleChosen with A. A listener may destroy this view, hence the
            // guard before _chosenArena is written.
            found->second->SetIsOn(true);
            if (!alive) return;
        }
    }
    _chosenArena = arena;
}

void VTestBattles::Configure(const Parts& parts) {
    _buttonPrefab = parts.ButtonPrefab;
    _buttonsContainer = parts.ButtonsContainer;
    _togglePrefab = parts.TogglePrefab;
    _toggleContainer = parts.ToggleContainer;
}

void VTestBattles::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_buttonPrefab", _buttonPrefab);
    visitor.Reference("_buttonsContainer", _buttonsContainer);
    visitor.Reference("_togglePrefab", _togglePrefab);
    visitor.Reference("_toggleContainer", _toggleContainer);
}
