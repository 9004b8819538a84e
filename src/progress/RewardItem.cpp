/*
 * Fills a reward tile by passing each value on to the component that shows it. The links are set
 * together by Configure and exposed by name in Visit; apart from SetIcon, which hands its image on
 * untested, the setters do nothing when their link is empty.
 */
#include "progress/RewardItem.h"

#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

// The numbers are positions in the sprite list given to Configure, so that list must run from
// common to legendary.
const std::map<std::string, int>& RewardItem::RarityTable() {
    static const std::map<std::string, int> table = {{"common", 0},   {"uncommon", 1}, {"magic", 2},
                                                     {"rare", 3},     {"epic", 4},     {"unique", 5},
                                                     {"legendary", 6}};
    return table;
}

void RewardItem::Configure(engine::Image* border, engine::Image* icon, UiElementWithHint* hint,
                           engine::TextBase* count,
                           std::vector<std::shared_ptr<engine::Sprite>> raritySprites) {
    _borderImage = border;
    _iconImage = icon;
    _hint = hint;
    _countText = count;
    _raritySprites = std::move(raritySprites);
}

void RewardItem::SetCount(int count) {
    if (_countText) _countText->SetText(std::to_string(count));
}

void RewardItem::SetIcon(const std::string& itemId) {
    InterfaceIcons::Load(_iconImage.Get(), ICON_PREFIX + itemId);
}

void RewardItem::SetRarity(const std::string& rarity) {
    const auto found = RarityTable().find(rarity);
    if (found == RarityTable().end() || !_borderImage) return;
    const auto index = static_cast<std::size_t>(found->second);
    // For example, "rare" gives 3 and needs at least four sprites; with three, the test 3 < 3
    // fails and the old border stays.
    if (index < _raritySprites.size()) _borderImage->SetSprite(_raritySprites[index]);
}

void RewardItem::SetHint(const std::string& hint) {
    if (_hint) _hint->SetHint(hint);
}

void RewardItem::SetDetailInfo(std::any detail) {
    if (_hint) _hint->SetDetailInfo(std::move(detail));
}

void RewardItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_borderImage", _borderImage);
    visitor.Reference("_iconImage", _iconImage);
    visitor.Reference("_hint", _hint);
    visitor.Reference("_countText", _countText);
    visitor.Field("_raritySprites", _raritySprites);
}
