#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBase.h"
#include "ui/hints/UiElementWithHint.h"

// A reward tile of the mission-quest dialog: icon, count, a border by rarity, a hint.
class RewardItem : public engine::MonoBehaviour {
public:
    static constexpr const char* ICON_PREFIX = "item/";
    static const std::map<std::string, int>& RarityTable();

    void SetCount(int count);
    void SetIcon(const std::string& itemId);
    // A rarity outside the table, or without a sprite, leaves the border as it is.
    void SetRarity(const std::string& rarity);
    void SetHint(const std::string& hint);
    void SetDetailInfo(std::any detail);

    void Configure(engine::Image* border, engine::Image* icon, UiElementWithHint* hint,
                   engine::TextBase* count, std::vector<std::shared_ptr<engine::Sprite>> raritySprites);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _borderImage;
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<UiElementWithHint> _hint;
    engine::Ref<engine::TextBase> _countText;
    std::vector<std::shared_ptr<engine::Sprite>> _raritySprites;
};
