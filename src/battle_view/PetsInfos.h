#pragma once

#include <map>
#include <string>

#include "battle/CAnimationSystem.h"
#include "battle_view/PetInfo.h"
#include "battle_view/VPointsProgress.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassStatusEffects.h"

// The creature plates by slot key and the two rows of mana pips: the battle screen's one
// way to change them. Calls for a slot without a plate change nothing.
class PetsInfos : public engine::MonoBehaviour {
public:
    // A creature with health 0 gets no plate.
    void AddPetInfo(const SubclassBattleCreatures& pet, engine::Transform* point);
    // Refreshes the slot's plate (made when missing); effects it no longer lists stay.
    void ChangePetInfo(const SubclassBattleCreatures& pet, engine::Transform* point);
    void PetHeal(const std::string& petId, int value);
    void PetDamage(const std::string& petId, int value);
    void AddEffect(const CAnimationSystem::EffectAddInfo& info);
    void ModifyEffect(const CAnimationSystem::EffectAddInfo& info);
    void DelEffect(const CAnimationSystem::EffectEndInfo& info);
    // Either way the plate's effect icons are cleared without animation.
    void SetPetInfoVisibility(const std::string& petId, bool visible);
    void SetMana(int energy, int maxEnergy, bool isSelf);
    void HighlightMana(int val);
    void Clear();

    // The slot's plate; null when it has none.
    PetInfo* Info(const std::string& petId) const;
    // The plate's effect record for a creature's status effect.
    static CAnimationSystem::EffectAddInfo EffectRecord(const SubclassSlot& slot, const SubclassStatusEffects& effect);

    void Visit(engine::Visitor& visitor) override;

private:
    void AddEffects(PetInfo& plate, const SubclassBattleCreatures& pet);
    static void Follow(PetInfo& plate, engine::Transform* point);

    std::map<std::string, engine::Ref<PetInfo>> _infos;
    engine::Ref<engine::RectTransform> _healthBarContainer;
    engine::Ref<VPointsProgress> _opponentMana;
    engine::Ref<PetInfo> _petInfoTemplate;
    engine::Ref<VPointsProgress> _selfMana;
};
