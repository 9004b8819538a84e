/*
 * Stores the tile container and five labels, and writes numbers into those labels through one
 * shared helper.
 */
#include "creatures/CreatureSkills.h"

#include <string>

#include "engine/core/Visitor.h"

void CreatureSkills::Configure(engine::Transform* skillsGrid, const Labels& labels) {
    _skillsGrid = skillsGrid;
    _health = labels.Health;
    _armor = labels.Armor;
    _physicalDamage = labels.PhysicalDamage;
    _spellPower = labels.SpellPower;
    _damage = labels.Damage;
}

// A label that was not configured, or no longer exists, is skipped, so a panel with fewer numbers
// works with the same setters. Negative values keep their minus sign.
void CreatureSkills::Write(engine::TextBase* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

void CreatureSkills::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_skillsGrid", _skillsGrid);
    visitor.Reference("_health", _health);
    visitor.Reference("_armor", _armor);
    visitor.Reference("_physicalDamage", _physicalDamage);
    visitor.Reference("_spellPower", _spellPower);
    visitor.Reference("_damage", _damage);
}
