/*
 * Fills one popup with the details of an item, a chest or a creature and opens it through the
 * windows service. The three setters follow the same path: reset the button label, look the id up
 * in the configuration, fill the header and the rows, then show the window. An unknown id stops
 * before the window is shown. The popup is reused, so each setter sets the visibility of the
 * description, count and type again instead of relying on what the last one left.
 */
#include "shop/ItemDetailsPresenter.h"

#include <algorithm>

#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Image.h"
#include "net/api/SubclassDailyRewards.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"
#include "rx/Disposable.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/text/Utf16Text.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// Switches the icon's parent, so frame and icon go together. A tile without an icon, or an icon
// without a parent, is left as it is.
void SetIconFrameActive(IItemTile& tile, bool active) {
    engine::Image* icon = tile.IconImage();
    if (!icon) return;
    if (engine::Transform* frame = icon->transform()->parent()) frame->gameObject()->SetActive(active);
}

// Gives null for an unknown id, which callers must test. The item stays owned by the configuration
// cache.
const SubclassConsumableItems* FindItem(const std::string& id) {
    const SubclassConsumableItems* item = nullptr;
    WorldConfigCacheService::Instance().ConsumableItems().TryGetValue(id, item);
    return item;
}

}  // namespace

ItemDetailsPresenter* ItemDetailsPresenter::GetPresenterByCanvas(const engine::Canvas* canvas) {
    // The item-details popup is the only kind there is.
    return dynamic_cast<ItemDetailsPresenter*>(GetPopupByCanvas(canvas));
}

engine::Canvas* ItemDetailsPresenter::IsInCanvas() const {
    if (engine::Canvas* own = _customConvas.Get()) return own;
    return CanvasFinder::DefaultCanvas();
}

void ItemDetailsPresenter::Awake() {
    DetailInfoPopup::Awake();
    // Hidden as soon as it wakes; a setter brings it back through ShowAsWindow.
    gameObject()->SetActive(false);
    engine::Button* button = _view ? _view->ButtonOk() : nullptr;
    if (!button) return;
    // The popup has just been switched off, so the search has to include inactive children.
    _localizationButtonLabel = button->GetComponentInChildren<VLocalizationText>(true);
    const auto close = engine::WhileAlive(this, [](ItemDetailsPresenter& me, rx::Unit) {
        if (auto* animation = me.GetComponent<VWindowAnimation>()) animation->CloseHandle();
    });
    rx::AddTo(button->OnClickAsObservable().Subscribe(close), *this);
}

void ItemDetailsPresenter::OnDestroy() {
    DetailInfoPopup::OnDestroy();
}

// An empty key restores the default label. The setters start with that, so a caller that wants its
// own label must set it after choosing the content.
void ItemDetailsPresenter::SetCustomBottonLabelKey(const std::string& key) {
    if (_localizationButtonLabel)
        _localizationButtonLabel->SetKeyLocalization(key.empty() ? _defaultBottonLabelKey : key);
}

// Measured in UTF-16 units. A text exactly at the limit comes back whole; a longer one is cut to
// the limit and gets three dots, so the result may exceed the limit by three.
std::string ItemDetailsPresenter::CutDescription(const std::string& text) {
    if (Utf16Text::Length(text) <= MAX_DESCRIPTION_SIZE) return text;
    return Utf16Text::Prefix(text, MAX_DESCRIPTION_SIZE) + "...";
}

void ItemDetailsPresenter::SetItemId(const std::string& value) {
    SetCustomBottonLabelKey(std::string());
    const SubclassConsumableItems* item = FindItem(value);
    if (!item || !_view) return;
    if (IItemTile* header = _view->FromItem()) header->Setup(*item);
    _view->SetDescription(CutDescription(Localized(item->Description)));
    _view->SetIsDescriptionVisible(true);
    // The configuration entry carries no amount to show here; ShowDetailInfo turns the count on
    // afterwards when it has one.
    _view->SetIsCountVisible(false);
    _view->SetIsTypeVisible(true);
    ShowStatRows(ItemCharacteristics::Positive(*item));
    // Moved behind its siblings in order, so it is drawn over them.
    transform()->SetAsLastSibling();
    ShowAsWindow(WindowsService::SECOND_LEVEL, true);
}

void ItemDetailsPresenter::SetChestId(const std::string& value) {
    SetCustomBottonLabelKey(std::string());
    const auto& chests = WorldConfigCacheService::Instance().Cache().Chests;
    const auto chest =
        std::find_if(chests.begin(), chests.end(), [&](const SubclassChests& c) { return c.Id == value; });
    // Returns before anything but the button label has changed, so the popup keeps its earlier
    // content.
    if (chest == chests.end() || !_view) return;
    if (IItemTile* header = _view->FromItem()) {
        // The header shows the key that opens the chest; what the chest holds goes into the rows.
        if (const SubclassConsumableItems* key = FindItem(chest->KeyOpenId)) {
            header->Setup(*key);
        } else {
            // A key the configuration does not know: the unknown-item tile with the chest's
            // name, never the previous item's look.
            SubclassChestDescription unknownKey;
            unknownKey.Id = chest->KeyOpenId;
            unknownKey.Text = chest->Name;
            header->Setup(unknownKey, nullptr);
        }
    }
    _view->SetIsDescriptionVisible(false);
    _view->SetIsCountVisible(false);
    _view->SetIsTypeVisible(false);
    if (engine::Transform* container = _view->Container()) {
        container->gameObject()->SetActive(true);
        // Copied: a tile's set-up must not see the configuration list change under it.
        const std::vector<SubclassChestDescription> entries = chest->ChestDescription;
        CollectionInstantiator<>::Update<engine::Transform>(
            *container, entries, [](engine::Transform* row, const SubclassChestDescription& entry) {
                auto* tile = row->GetComponent<IItemTile>();
                if (!tile) CollectionInstantiator<>::ThrowMissingView(*row);
                tile->Setup(entry, FindItem(entry.Id));
                // The rows are shared with ShowStatRows, which hides the frames. Without this, a
                // chest opened after an item would list its contents without icons.
                SetIconFrameActive(*tile, true);
            });
    }
    ShowAsWindow(WindowsService::FIRST_LEVEL, false);
}

void ItemDetailsPresenter::SetCreatureId(const std::string& value) {
    SetCustomBottonLabelKey(std::string());
    const SubclassCreaturesTemplate* creature = nullptr;
    // The view is needed from here on, so a missing one ends the call just like an unknown
    // creature.
    if (!WorldConfigCacheService::Instance().Creatures().TryGetValue(value, creature) || !creature || !_view)
        return;
    if (IItemTile* header = _view->FromItem()) {
        header->SetName(Localized(creature->Name));
        header->SetIcon("creature_full/" + creature->Id);
    }
    _view->SetDescription(CutDescription(Localized(creature->Description)));
    _view->SetIsDescriptionVisible(true);
    _view->SetIsCountVisible(false);
    _view->SetIsTypeVisible(false);
    // A fixed list of four, so unlike an item a creature always gets its rows.
    const std::vector<ItemCharacteristics::Row> rows = {
        {"health_label", creature->Health},
        {"physical_resistance_label", creature->PhysicalResistance},
        {"physical_damage_label", creature->PhysicalAttack},
        {"magical_damage_label", creature->SpellAttack},
    };
    ShowStatRows(rows);
    ShowAsWindow(WindowsService::FIRST_LEVEL, false);
}

void ItemDetailsPresenter::ShowDetailInfo(const std::any& detailInfo) {
    // An empty value is ignored, and so is a type outside the three below, since it leaves id
    // empty. The casts match the exact type held: a pointer to a reward would not be recognised.
    if (!detailInfo.has_value()) return;
    std::string id;
    int count = 0;
    if (const auto* reward = std::any_cast<SubclassReward>(&detailInfo)) {
        id = reward->Id;
        count = reward->Count;
    } else if (const auto* spend = std::any_cast<SubclassSpend>(&detailInfo)) {
        id = spend->Id;
        count = spend->Count;
    } else if (const auto* daily = std::any_cast<SubclassDailyRewards>(&detailInfo)) {
        id = daily->RewardId;
        count = daily->Count;
    }
    if (id.empty()) return;
    // Opening the window may destroy this popup, so it is checked before the view is used again.
    const engine::AliveGuard alive(this);
    SetItemId(id);
    if (!alive || !_view) return;
    IItemTile* header = _view->FromItem();
    if (!header || !header->CountText()) return;
    // Has to follow SetItemId, which hides the count. A reward of 5 shows its number, while a
    // count of 0 keeps it hidden.
    header->SetCount(count);
    _view->SetIsCountVisible(count != 0);
}

void ItemDetailsPresenter::ShowStatRows(const std::vector<ItemCharacteristics::Row>& rows) {
    engine::Transform* container = _view ? _view->Container() : nullptr;
    if (!container) return;
    if (rows.empty()) {
        // Hides the container with whatever rows the previous content left in it.
        container->gameObject()->SetActive(false);
        return;
    }
    // Needed because an earlier item without rows may have switched the container off.
    container->gameObject()->SetActive(true);
    for (IItemTile* tile : ItemCharacteristics::Bind(*container, rows)) SetIconFrameActive(*tile, false);
}

void ItemDetailsPresenter::ShowAsWindow(int level, bool force) {
    // Item details open on the second level with force set, chests and creatures on the first
    // without it; the sound plays for all.
    WindowsService::Instance().ShowWindow(gameObject(), level, true, std::string(), force);
    InterfaceSound::Play(WINDOW_SOUND);
}

void ItemDetailsPresenter::Visit(engine::Visitor& visitor) {
    DetailInfoPopup::Visit(visitor);
    // The name must stay equal to the one ItemDetailsContent uses when it wires the view.
    visitor.Reference("_view", _view);
    visitor.Reference("_customConvas", _customConvas);
}
