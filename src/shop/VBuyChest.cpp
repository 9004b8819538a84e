/*
 * Fills one chest tile from a shop offer, or blanks it when there is none. Setup first replaces
 * what the last offer left: background, children, handlers and lock state. It then looks the chest
 * up in the configuration and branches on the guild level. An unlocked tile follows the inventory,
 * and UpdateStateWithInventory swaps between the free count and the price; a locked one is dimmed
 * and answers a click with the reason. Clicks on a filled tile leave as events that carry the
 * tile, so the buying itself is up to the subscribers.
 */
#include "shop/VBuyChest.h"

#include <algorithm>
#include <cstdint>

#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

void Show(engine::Component* part, bool visible) {
    if (part) part->gameObject()->SetActive(visible);
}

void Show(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

// The free count line is shown with the object that holds it.
engine::GameObject* LineOf(engine::Text* text) {
    // The parent is switched rather than the text, so that whatever sits beside the number goes
    // with it. A text without a parent stands for itself.
    if (!text) return nullptr;
    engine::Transform* parent = text->transform()->parent();
    return parent ? parent->gameObject() : text->gameObject();
}

}  // namespace

void VBuyChest::SetLooks(std::shared_ptr<engine::Sprite> empty, std::shared_ptr<engine::Material> grayscale) {
    _empty = std::move(empty);
    _grayscale = std::move(grayscale);
}

bool VBuyChest::Setup(const std::optional<SubclassShop>& item, NotificationState notice) {
    _isEmpty = !item.has_value();
    _item = item;
    if (_background) {
        // The normal sprite is the one the tile came with.
        if (!_backgroundSprite && _background->sprite() != _empty) _backgroundSprite = _background->sprite();
        _background->SetSprite(_isEmpty ? _empty : _backgroundSprite);
    }
    engine::Transform* self = transform();
    // A filled tile gets all its direct children switched on, so this must run before the calls
    // below that hide some parts again.
    for (int i = 0; i < self->childCount(); ++i) self->GetChild(i)->gameObject()->SetActive(!_isEmpty);

    // Cleared before the early return, so that an emptied tile stops reacting too. A handler left
    // from a locked offer would still show its warning on the next one.
    _subscribeHandler.Clear();
    _isLocked = false;
    _lockDescription.clear();
    if (_isEmpty) return false;

    _chestSpend = item->Spend;
    const auto& chests = WorldConfigCacheService::Instance().Cache().Chests;
    const auto found = std::find_if(chests.begin(), chests.end(), [&item](const SubclassChests& chest) {
        return chest.Id == item->ItemId;
    });
    if (found != chests.end()) {
        _chest = *found;
    } else {
        // Shown under its own id, with no key that could open it for free.
        engine::Debug::LogWarning(CompositeFormat::Format(
            UNKNOWN_CHEST_WARNING, {static_cast<std::int64_t>(item->Id), item->ItemId}));
        _chest = SubclassChests{};
        _chest.Id = item->ItemId;
        _chest.Name = item->ItemId;
    }
    InterfaceIcons::Load(_icon.Get(), ICON_PREFIX + item->ItemId);
    if (_name) _name->SetKeyLocalization(_chest.Name);
    if (_currencyPrice) _currencyPrice->Setup(_chestSpend);

    // This call also fills _lockDescription, which the click handler of a locked tile copies
    // below, so it has to come first.
    const bool unlocked = IsUnlockedForGuild(item->ItemId);
    _isLocked = !unlocked;
    ApplyLook(unlocked);
    if (_notice) _notice->Setup(unlocked ? notice : NotificationState::Nothing);
    Show(LineOf(_leftDescr.Get()), unlocked);
    Show(_free.Get(), unlocked);
    Show(_button.Get(), unlocked);
    Show(_lock.Get(), !unlocked);

    if (unlocked) {
        _subscribeHandler.Add(InventoryService::Instance().OnChanged().Add(
            engine::WhileAlive(this, [](VBuyChest& me) { me.UpdateStateWithInventory(); })));
        // Draws the present counts at once instead of waiting for the next inventory change.
        UpdateStateWithInventory();
        return true;
    }
    // The handler owns a copy of the description, so a later set-up can clear the member without
    // touching it.
    _subscribeHandler.Add(OnClicked.Add([description = _lockDescription](VBuyChest&) {
        if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(description);
    }));
    return false;
}

// A chest with no entry in GuildChests is open to everyone. Otherwise the guild level must reach
// the entry's: if 3 is needed, level 3 opens it and level 2 does not. With no guild cached the
// level counts as -1, which fails even a needed level of 0.
bool VBuyChest::IsUnlockedForGuild(const std::string& chestId) {
    const auto& guildChests =
        WorldConfigCacheService::Instance().Cache().GuildInfo.GuildDepending.GuildChests;
    const auto needed = guildChests.find(chestId);
    if (needed == guildChests.end()) return true;
    _lockDescription = needed->second.Description;
    const auto& guild = ProfileService::Instance().GuildCache;
    const int level = guild ? guild->GuildLevel : -1;
    return level >= needed->second.Level;
}

// The images and texts are collected once, at the first filled set-up, so parts added to the tile
// later are not dimmed. The lock image is left out and keeps its own look.
void VBuyChest::ApplyLook(bool unlocked) {
    if (!_grayscaleCollected) {
        _grayscaleCollected = true;
        for (engine::Image* image : GetComponentsInChildren<engine::Image>(true))
            if (image != _lock.Get()) _imagesToGrayscale.emplace_back(image);
        for (engine::TextBase* text : GetComponentsInChildren<engine::TextBase>(true))
            _textsToGrayscale.emplace_back(text);
    }
    // Both looks are written in full, because the same tile may have been dimmed for the offer
    // before.
    const engine::Color& color = unlocked ? engine::Color::white : _dark;
    for (const auto& image : _imagesToGrayscale) {
        if (!image) continue;
        image->SetMaterial(unlocked ? nullptr : _grayscale);
        image->SetColor(color);
    }
    for (const auto& text : _textsToGrayscale)
        if (text) text->SetColor(color);
}

void VBuyChest::UpdateStateWithInventory() {
    InventoryService& inventory = InventoryService::Instance();
    // Each held key counts as one free chest, and a chest without a key id has none. Two keys show
    // the count 2 and hide the price; at zero the price comes back.
    const int free = _chest.KeyOpenId.empty() ? 0 : inventory.GetCountItem(_chest.KeyOpenId);
    Show(LineOf(_leftDescr.Get()), free > 0);
    if (_leftDescr && free > 0)
        _leftDescr->SetText(CompositeFormat::Format(LocalizationService::Instance().GetValue(FREE_LEFT_KEY),
                                                    {static_cast<std::int64_t>(free)}));
    Show(_free.Get(), free > 0);
    Show(_buttonText.Get(), free > 0);
    Show(_currencyPrice.Get(), free == 0);
    if (_button) {
        // With no price visible the button looks enabled whatever the player holds. Otherwise the
        // held amount must reach the price: 50 of 50 is enough, 49 is not.
        const bool priceShown = _currencyPrice && _currencyPrice->IsVisible();
        _button->SetInteractableVisually(!priceShown ||
                                         inventory.GetCountItem(_chestSpend.Id) >= _chestSpend.Count);
    }
}

void VBuyChest::BuyButtonClickHandle() {
    if (!_isEmpty) OnBuyClicked.Raise(*this);
}

void VBuyChest::ClickHandle() {
    if (!_isEmpty) OnClicked.Raise(*this);
}

void VBuyChest::OnDestroy() {
    _subscribeHandler.Clear();
}

void VBuyChest::Visit(engine::Visitor& visitor) {
    // The offer, the lock state and the collected lists are not visited, since Setup and ApplyLook
    // fill them.
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Reference("_buttonText", _buttonText);
    visitor.Reference("_currencyPrice", _currencyPrice);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_background", _background);
    visitor.Field("_empty", _empty);
    visitor.Field("_backgroundSprite", _backgroundSprite);
    visitor.Reference("_name", _name);
    visitor.Reference("_leftDescr", _leftDescr);
    visitor.Reference("_free", _free);
    visitor.Reference("_lock", _lock);
    visitor.Reference("_notice", _notice);
    visitor.Field("_grayscale", _grayscale);
}
