/*
 * Declares a panel whose five setters share the static Write, so they have the same null handling
 * and number format. The values are not stored: once written, they exist only as label text.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

// The barrack's skills panel: the container of the skill tiles and five fighting numbers,
// each written as a plain decimal text.
class CreatureSkills : public engine::MonoBehaviour {
public:
    // Damage is a Text while the other four are RichText; Write takes their common TextBase, so
    // both kinds go through it.
    struct Labels {
        engine::RichText* Health = nullptr;
        engine::RichText* Armor = nullptr;
        engine::RichText* PhysicalDamage = nullptr;
        engine::RichText* SpellPower = nullptr;
        engine::Text* Damage = nullptr;
    };
    void Configure(engine::Transform* skillsGrid, const Labels& labels);

    // Hands out the container itself; this class does not create or fill the tiles in it.
    engine::Transform* SkillsGrid() const { return _skillsGrid.Get(); }
    void SetHealth(int value) { Write(_health.Get(), value); }
    void SetArmor(int value) { Write(_armor.Get(), value); }
    void SetPhysicalDamage(int value) { Write(_physicalDamage.Get(), value); }
    void SetSpellPower(int value) { Write(_spellPower.Get(), value); }
    void SetDamage(int value) { Write(_damage.Get(), value); }

    void Visit(engine::Visitor& visitor) override;

private:
    // Static because it needs nothing but the label and the value.
    static void Write(engine::TextBase* label, int value);

    engine::Ref<engine::Transform> _skillsGrid;
    engine::Ref<engine::RichText> _health;
    engine::Ref<engine::RichText> _armor;
    engine::Ref<engine::RichText> _physicalDamage;
    engine::Ref<engine::RichText> _spellPower;
    engine::Ref<engine::Text> _damage;
};
