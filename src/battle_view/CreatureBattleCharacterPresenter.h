#pragma once

#include <string>

#include "battle_view/EffectIconLook.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassBattleCreatures.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemFull.h"

class CreatureListItem;
class EffectInfo;
class UiElementWithHint;

// The characteristics panel of a creature in battle: its cell, name, level and type, its
// health, physical resistance and attack, the seven element resistances and the icons of
// its status effects with their hints. Closing it is left to the scene.
class CreatureBattleCharacterPresenter : public engine::MonoBehaviour {
public:
    // The shown value of a stat against its base: the plain number when they are equal,
    // else the number in green (above) or red (below).
    static std::string ValueText(int base, int current);
    // "" when equal, else the base and the signed difference: "(100-20)", "(100+20)".
    static std::string DetailText(int base, int current);

    // Shows the panel filled from the creature's record.
    void Setup(const SubclassBattleCreatures& curChar);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    static void ShowFull(ListItemFull* tile, engine::Text* detail, const SubclassResistance* stat);
    static void ShowCount(ListItemCount* tile, const SubclassResistance* stat);
    void SetupEffect(engine::Transform* child, const SubclassStatusEffects& effect) const;

    engine::Ref<CreatureListItem> _creatureItem;
    engine::Ref<engine::Text> _creatureName;
    engine::Ref<engine::Text> _creatureLevel;
    engine::Ref<engine::Text> _creatureType;
    engine::Ref<ListItemFull> _commonHealth;
    engine::Ref<ListItemFull> _commonPhishRes;
    engine::Ref<engine::Text> _commonPhishResDetail;
    engine::Ref<ListItemFull> _commonPhyshDamage;
    engine::Ref<engine::Text> _commonPhyshDamageDetail;
    engine::Ref<ListItemCount> _resistAir;
    engine::Ref<ListItemCount> _resistWater;
    engine::Ref<ListItemCount> _resistEarth;
    engine::Ref<ListItemCount> _resistLighting;
    engine::Ref<ListItemCount> _resistFire;
    engine::Ref<ListItemCount> _resistLight;
    engine::Ref<ListItemCount> _resistDark;
    // The icon borders and the complex mask, under their field names.
    EffectIconLook _look;
    // Its first child is the effect icon template.
    engine::Ref<engine::Transform> _buffsGrid;
};
