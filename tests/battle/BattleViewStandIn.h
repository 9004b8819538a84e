#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/IBattleView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace battle_fixtures {

// The battle scene's view as the battle side sees it, with only the creatures' objects by
// slot key and the mission behind it: what the atom player and the history read of a view.
class BattleViewStandIn : public IBattleView {
public:
    std::map<std::string, engine::Ref<engine::GameObject>> Pets;
    std::string Mission;

    void SetMissionId(const std::string& missionId) override { Mission = missionId; }
    const std::string& GetMissionId() const override { return Mission; }
    engine::GameObject* PetObject(const std::string& slotKey) const override {
        const auto found = Pets.find(slotKey);
        return found == Pets.end() ? nullptr : found->second.Get();
    }
    engine::Vector3 GetDefaultPetPosition(bool, int) const override { return {}; }
    void SetupPlayers(const std::optional<SubclassUser>&, int, const std::optional<SubclassUser>&,
                      int) override {}
    void HideSkillButtons() override {}
    rx::Observable<rx::Unit> ShowDialogsRoutine(const std::optional<std::vector<SubclassDialogs>>&,
                                                std::function<void()>) override {
        return rx::Observable<rx::Unit>::Return(rx::Unit{});
    }
    rx::Observable<rx::Unit> ShowSurrenderRoutine() override {
        return rx::Observable<rx::Unit>::Return(rx::Unit{});
    }
    IRewardWindow* CreateRewardWindow(bool, std::function<void()>) override { return nullptr; }
};

}  // namespace battle_fixtures
