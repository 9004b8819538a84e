#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItem.h"

// A creature's cell: its icon tile, its grade level and its evolution stars; larger, with
// its own border, in the boss look.
class CreatureListItem : public engine::MonoBehaviour {
public:
    struct Parts {
        engine::Transform* EvolutionLevelStarsContainer = nullptr;
        ListItem* ItemSlot = nullptr;
        engine::Text* Level = nullptr;
        engine::RichText* LevelPro = nullptr;
        std::shared_ptr<engine::Sprite> BorderBoss;
        engine::LayoutElement* LayoutElement = nullptr;
    };
    void Configure(const Parts& parts);

    engine::RichText* LevelProGO() const { return _levelPro.Get(); }
    engine::Text* LevelText() const { return _level.Get(); }
    engine::Transform* EvolutionLevelContainer() const { return _evolutionLevelStarsContainer.Get(); }
    // Into each level label the cell has.
    void SetLevel(int level);
    void SetEvolutionLevel(int count);
    // The tile on the same object, looked up at first use.
    ListItem* ItemSlot();
    void SetIsBoss(bool isBoss);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Transform> _evolutionLevelStarsContainer;
    engine::Ref<ListItem> _itemSlot;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::RichText> _levelPro;
    std::shared_ptr<engine::Sprite> _borderBoss;
    engine::Ref<engine::LayoutElement> _layoutElement;
};
