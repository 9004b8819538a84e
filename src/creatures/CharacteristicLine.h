#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// One characteristic: its localized name and its number.
class CharacteristicLine : public engine::MonoBehaviour {
public:
    void SetTexts(engine::Text* name, engine::Text* count) {
        _name = name;
        _count = count;
    }
    // The localized text of the key.
    void SetName(const std::string& key);
    void SetCount(int count);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _count;
    engine::Ref<engine::Text> _name;
};
