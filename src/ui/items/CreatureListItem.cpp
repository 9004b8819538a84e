/*
 * Drives one creature cell: writes the level into its labels, passes the star count to
 * EvolutionStars and switches measures and border between the boss and the normal look. The parts
 * come from Configure or from the references listed in Visit, and a missing tile or layout element
 * is looked up on the cell's own object. Absent parts are skipped, so the setters also work on a
 * partly filled cell.
 */
#include "ui/items/CreatureListItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/items/EvolutionStars.h"

namespace {

// The measures that differ between the looks: the cell's preferred width and height, the border's
// size delta and the scale above the stars. A boss cell asks for 400 by 400 with a scale of 1.4, a
// normal one for 300 by 300 with 1.
struct Look {
    float size;
    engine::Vector2 borderGrowth;
    float contentScale;
};
constexpr Look BOSS{400.0f, {80.0f, 80.0f}, 1.4f};
constexpr Look NORMAL{300.0f, {0.0f, 0.0f}, 1.0f};

}  // namespace

void CreatureListItem::Configure(const Parts& parts) {
    _evolutionLevelStarsContainer = parts.EvolutionLevelStarsContainer;
    _itemSlot = parts.ItemSlot;
    _level = parts.Level;
    _levelPro = parts.LevelPro;
    _borderBoss = parts.BorderBoss;
    _layoutElement = parts.LayoutElement;
}

void CreatureListItem::SetLevel(int level) {
    const std::string text = std::to_string(level);
    if (_level) _level->SetText(text);
    if (_levelPro) _levelPro->SetText(text);
}

void CreatureListItem::SetEvolutionLevel(int count) {
    EvolutionStars::Show(_evolutionLevelStarsContainer.Get(), count);
}

ListItem* CreatureListItem::ItemSlot() {
    if (!_itemSlot) _itemSlot = gameObject()->GetComponent<ListItem>();
    return _itemSlot.Get();
}

void CreatureListItem::SetIsBoss(bool isBoss) {
    // Both looks write the same properties, so a cell reused for a normal creature loses every
    // trace of the boss look.
    const Look& look = isBoss ? BOSS : NORMAL;
    if (!_layoutElement) _layoutElement = gameObject()->GetComponent<engine::LayoutElement>();
    if (_layoutElement) {
        _layoutElement->SetPreferredWidth(look.size);
        _layoutElement->SetPreferredHeight(look.size);
    }
    if (ListItem* tile = ItemSlot(); tile && tile->BorderImage()) {
        engine::Image* border = tile->BorderImage();
        // The override leaves the border's own sprite in place, so null brings that sprite back.
        border->SetOverrideSprite(isBoss ? _borderBoss : nullptr);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(border->transform()))
            rect->SetSizeDelta(look.borderGrowth);
    }
    if (_evolutionLevelStarsContainer && _evolutionLevelStarsContainer->parent())
        _evolutionLevelStarsContainer->parent()->SetLocalScale({look.contentScale, look.contentScale, 1.0f});
}

void CreatureListItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_evolutionLevelStarsContainer", _evolutionLevelStarsContainer);
    visitor.Reference("_itemSlot", _itemSlot);
    visitor.Reference("_level", _level);
    visitor.Reference("_levelPro", _levelPro);
    visitor.Field("_borderBoss", _borderBoss);
    visitor.Reference("_layoutElement", _layoutElement);
}
