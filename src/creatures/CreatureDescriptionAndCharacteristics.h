/*
 * Offers one named setter per characteristic on top of an array of labels. The labels and texts
 * have to be supplied first, through SetLabel and SetTexts or through Visit; a setter called
 * earlier writes nothing and the number is not remembered. The panel keeps no values of its own,
 * so what was written can be read back only from a label's text.
 */
#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

// The barrack's description and characteristics panel: the creature's full picture, name,
// description and one number per characteristic. It only writes what it is given.
class CreatureDescriptionAndCharacteristics : public engine::MonoBehaviour {
public:
    // The labels, in the order the setters below list them.
    enum class Value {
        // Starts at 0 and runs without gaps, because the values are used as array indexes;
        // reordering them also means reordering the field names in the source file.
        Health,
        Armor,
        PhysicalDamage,
        SpellPower,
        Intelligence,
        Agility,
        Strength,
        MagicResistance,
        Air,
        Earth,
        Lighting,
        Water,
        Fire,
        Dark,
        Light,
        Regeneration,
        Lifesteal,
        // Equal to 17, the number of values before it, and used as the size of _labels; new
        // characteristics go above it.
        Count
    };
    void SetLabel(Value value, engine::Text* text);
    // Null until a label has been set for the value, or once that label is gone.
    engine::Text* Label(Value value) const;
    void SetTexts(engine::RichText* description, engine::RichText* name, engine::Image* image);

    // Loads "creature_full/" + id.
    void SetDescriptionImage(const std::string& creatureId);
    // Takes a localization key, not finished text; SetName does the same.
    void SetDescription(const std::string& key);
    void SetName(const std::string& key);

    void SetHealth(int v) { Write(Value::Health, v); }
    void SetArmor(int v) { Write(Value::Armor, v); }
    void SetPhysicalDamage(int v) { Write(Value::PhysicalDamage, v); }
    void SetSpellPower(int v) { Write(Value::SpellPower, v); }
    void SetIntelligence(int v) { Write(Value::Intelligence, v); }
    void SetAgility(int v) { Write(Value::Agility, v); }
    void SetStrength(int v) { Write(Value::Strength, v); }
    void SetMagicResistance(int v) { Write(Value::MagicResistance, v); }
    // From here to SetLightResistance the setter says resistance where the value names the bare
    // element: SetAirResistance(12) writes "12" into the Value::Air label.
    void SetAirResistance(int v) { Write(Value::Air, v); }
    void SetEarthResistance(int v) { Write(Value::Earth, v); }
    void SetLightingResistance(int v) { Write(Value::Lighting, v); }
    void SetWaterResistance(int v) { Write(Value::Water, v); }
    void SetFireResistance(int v) { Write(Value::Fire, v); }
    void SetDarkResistance(int v) { Write(Value::Dark, v); }
    void SetLightResistance(int v) { Write(Value::Light, v); }
    void SetRegeneration(int v) { Write(Value::Regeneration, v); }
    void SetLifesteal(int v) { Write(Value::Lifesteal, v); }

    void Visit(engine::Visitor& visitor) override;

private:
    void Write(Value value, int number);

    engine::Ref<engine::RichText> _description;
    engine::Ref<engine::RichText> _name;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _labels[static_cast<int>(Value::Count)];
};
