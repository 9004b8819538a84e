#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle_view/Battle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The battle scene's atom player, as far as the state-machine actions read it: the targets
// of the skill atom being played. Instance is set when its object wakes and reads as absent
// outside the battle scene.
class CAnimationSystem : public engine::MonoBehaviour {
public:
    // Absent when no battle scene runs.
    static CAnimationSystem* Instance() { return _instance.Get(); }

    // Animation id to the target slot keys of the skill atom being played, in atom order.
    std::map<std::string, std::vector<std::string>> CurrentTargets;
    // The slot key of the skill's target; empty after a reset.
    std::string CurrentSkillTarget;
    engine::Ref<Battle> BattleView;

    // Forgets the skill being played.
    void ResetCurrentState() {
        CurrentTargets.clear();
        CurrentSkillTarget.clear();
    }

    // The pet's scene object in the slot, null without a battle view or a pet there.
    engine::GameObject* PetObject(const std::string& slotKey) const {
        if (!BattleView || !BattleView->PetsViewsContainer) return nullptr;
        return BattleView->PetsViewsContainer->PetObject(slotKey);
    }

protected:
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<CAnimationSystem> _instance;
};
