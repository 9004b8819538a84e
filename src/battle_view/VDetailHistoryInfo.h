#pragma once

#include <memory>
#include <vector>

#include "battle/MHistoryItem.h"
#include "battle/MReaction.h"
#include "battle_view/VHistoryElement.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "ui/items/ListItem.h"

// The detail panel of a held history tile: the entry and one line per creature it touched.
class VDetailHistoryInfo : public engine::MonoBehaviour {
public:
    static constexpr int DAMAGE_ICON_INDEX = 0;
    static constexpr int HEAL_ICON_INDEX = 1;
    static constexpr int DEBUFF_BORDER_INDEX = 2;
    static constexpr int BUFF_BORDER_INDEX = 3;
    static constexpr float AUTO_ATTACK_HEIGHT = 200.0f;
    static constexpr float ACTION_HEIGHT = 350.0f;

    // Nothing without an entry.
    void Setup(const std::shared_ptr<MHistoryItem>& hItem);

    void Visit(engine::Visitor& visitor) override;

private:
    // Null when the sprite set is shorter (content fault): the image keeps its sprite.
    std::shared_ptr<engine::Sprite> ReactionSprite(int index) const;
    void SetSprite(engine::Image* image, int index) const;
    void FillLine(VHistoryElement& line, const MReaction& reaction) const;

    engine::Ref<ListItem> _historyElement;
    engine::Ref<engine::Transform> _reactionList;
    std::vector<std::shared_ptr<engine::Sprite>> _rectionSprite;
};
