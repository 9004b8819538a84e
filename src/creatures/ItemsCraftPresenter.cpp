/*
 * Drives the two panels from shared state: the slot's item, the item now being looked at with its
 * recipe, and the trail of visited items. SetItem resets that state and binds the item panel;
 * opening a recipe, tapping an ingredient or tapping a trail entry changes the state and then
 * redraws through RecipePressedHandle. Every redraw drops the recipe panel's old subscriptions
 * before it binds new ones. Equip and craft go out through RunBatch, which holds the pending mark,
 * and their confirmation handlers then change the local inventory, raise the events and close or
 * redraw the window.
 */
#include "creatures/ItemsCraftPresenter.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/caches/MapCacheService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/CraftHistoryItem.h"
#include "creatures/CraftPresenter.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemRecipeLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "net/api/BaseResponse.h"
#include "net/api/ServerRequest.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/VWarning.h"
#include "ui/items/ItemCharacteristics.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/SceneTransition.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// An id without a template counts as no currency, so RecipePressedHandle lays it out as an
// ordinary ingredient.
bool IsCurrency(const std::string& id) {
    const SubclassConsumableItems* item = InventoryService::FindTemplate(id);
    return item && std::find(item->Types.begin(), item->Types.end(), InventoryService::CURRENCY_TAG) !=
                       item->Types.end();
}

int Held(const std::string& id) {
    return InventoryService::Instance().GetCountItem(id);
}

}  // namespace

// Returns a copy in both cases, so callers can read the name or description without a null check.
SubclassConsumableItems ItemsCraftPresenter::Template(const std::string& id) {
    if (const SubclassConsumableItems* found = InventoryService::FindTemplate(id)) return *found;
    SubclassConsumableItems stand;
    stand.Id = id;
    return stand;
}

// Takes the first recipe that rewards the item. An empty result hides the recipe button in SetItem
// and makes RecipePressedHandle build a recipe of its own.
std::optional<SubclassRecipes> ItemsCraftPresenter::RecipeOf(const std::string& id) {
    const SubclassRecipes* recipe = ItemRecipeLookup::FirstRewarding(id);
    return recipe ? std::optional<SubclassRecipes>(*recipe) : std::nullopt;
}

// Looked up again on each call until the component is found, so the result can be null and callers
// check it.
ItemsCraft* ItemsCraftPresenter::View() {
    if (!_view) _view = GetComponent<ItemsCraft>();
    return _view.Get();
}

std::vector<std::string> ItemsCraftPresenter::History() const {
    std::vector<std::string> ids;
    for (const auto& item : _history) ids.push_back(item.Id);
    return ids;
}

// Inactive children are left out, so a child the grid holds but does not show is not returned. The
// list is empty when the view, the panel or the grid is missing.
std::vector<engine::Transform*> ItemsCraftPresenter::RewardTiles() const {
    std::vector<engine::Transform*> tiles;
    // View() fills the _view cache and so is not const; the cast changes nothing but that cache.
    ItemsCraft* view = const_cast<ItemsCraftPresenter*>(this)->View();
    RecipeInfo* panel = view ? view->RecipeInfoView() : nullptr;
    engine::Transform* grid = panel ? panel->RewardGrid() : nullptr;
    if (!grid) return tiles;
    for (int i = 0; i < grid->childCount(); ++i)
        if (grid->GetChild(i)->gameObject()->activeSelf()) tiles.push_back(grid->GetChild(i));
    return tiles;
}

// --- item panel ---

void ItemsCraftPresenter::SetItem(const std::string& creatureId, const std::string& id, bool isEquiped,
                                  int slotId) {
    // Raised on every call, even for the same id. A craft tapped at generation 3 and confirmed
    // after this made it 4 still changes the inventory, but leaves both panels alone.
    ++_itemGeneration;
    _history.clear();
    _creatureId = creatureId;
    _slotId = slotId;
    _isEquiped = isEquiped;
    // Stays fixed while _currentItem moves along the recipes, so an equip spends the slot's item
    // and not the ingredient last looked at.
    _slotItemId = id;
    _currentItem = Template(id);
    _currentRecipe = RecipeOf(id);

    ItemsCraft* view = View();
    ItemInfo* info = view ? view->ItemInfoView() : nullptr;
    // The old watch has to go first: it writes to the same tile and would keep putting the
    // previous item's count there.
    _itemCountWatch.Dispose();
    if (info && info->FromItem()) {
        info->FromItem()->Setup(_currentItem);
        engine::Ref<ListItemPresenter> tile(info->FromItem());
        _itemCountWatch = InventoryService::Instance().ObserveItem(id, [tile](int count) {
            if (tile) tile->SetCount(count);
        });
    }
    if (info) {
        if (info->Characteristics())
            ItemCharacteristics::Bind(*info->Characteristics(), ItemCharacteristics::Positive(_currentItem));
        if (info->Description()) info->Description()->SetText(Localized(_currentItem.Description));
        // Read once. The count watch above updates just the number, so after a craft
        // OnCraftConfirmed has to refresh the equip button itself. A worn item gets neither the
        // equip nor the get button.
        const bool held = Held(id) > 0;
        info->IsEquipButtonVisible(held && !isEquiped);
        info->IsRecipeButtonVisible(_currentRecipe.has_value());
        info->IsGetButtonVisible(!held && !isEquiped &&
                                 MapCacheService::Instance().CanObtainItem(_currentItem));
    }
    if (view && view->RecipeInfoView()) view->RecipeInfoView()->SetIsVisible(false);

    // Without this each SetItem would add one more handler to the same buttons, and a single tap
    // would act several times.
    _buttonSubscriber.Clear();
    if (!info) return;
    if (engine::Button* equip = info->EquipButton())
        _buttonSubscriber.Add(equip->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](ItemsCraftPresenter& me, rx::Unit) { me.EquipPressedHandle(); })));
    if (engine::Button* recipe = info->RecipeButton())
        _buttonSubscriber.Add(recipe->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](ItemsCraftPresenter& me, rx::Unit) {
                // SetItem left the trail empty, so this makes the slot's item its first entry
                // before the recipe panel draws it.
                me.SpliceHistory(me._currentItem.Id);
                me.RecipePressedHandle();
            })));
    if (engine::Button* get = info->GetButton())
        _buttonSubscriber.Add(get->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](ItemsCraftPresenter& me, rx::Unit) { me.GetPressed(); })));
}

// Goes back when the item is already in the trail and forward when it is not. With A, B, C
// visited, pressing A leaves A alone, while pressing D gives A, B, C, D. No id appears twice, so
// recipes that need each other cannot grow the trail without end.
void ItemsCraftPresenter::SpliceHistory(const std::string& id) {
    const auto found = std::find_if(_history.begin(), _history.end(),
                                    [&](const SubclassConsumableItems& item) { return item.Id == id; });
    if (found != _history.end()) {
        _history.erase(found + 1, _history.end());
    } else {
        _history.push_back(Template(id));
    }
}

void ItemsCraftPresenter::InRecipeItemPressed(const std::string& id) {
    _currentRecipe = RecipeOf(id);
    SpliceHistory(id);
    _currentItem = Template(id);
    // Has to come last: it draws from the recipe, item and trail set above. It also drops the
    // subscriptions of the tiles, including the one this tap may have come through, so id is not
    // read after it.
    RecipePressedHandle();
}

// --- recipe panel ---

void ItemsCraftPresenter::RecipePressedHandle() {
    if (!_currentRecipe) {
        // An item nothing makes: shown as its own product, with nothing to spend.
        SubclassRecipes made;
        made.Reward.push_back(SubclassReward{1, _currentItem.Id});
        // Its Spend is empty, and that is what hides the craft button and shows the get button
        // further down.
        _currentRecipe = made;
    }
    // Removes the taps and count watches of the recipe shown before. Left in place, a slot would
    // receive counts for two ingredients, and one tap would open two recipes.
    _recipeDisposables.Clear();
    ItemsCraft* view = View();
    RecipeInfo* panel = view ? view->RecipeInfoView() : nullptr;
    if (!panel) return;
    // A copy: the handlers bound below may replace the current recipe.
    const SubclassRecipes recipe = *_currentRecipe;
    InventoryService& inventory = InventoryService::Instance();

    if (VLocalizationText* name = panel->Name())
        name->SetKeyLocalization(recipe.Reward.empty() ? std::string()
                                                       : Template(recipe.Reward.front().Id).Name);
    // Currency is left out of this check, so a recipe short of nothing but money still shows its
    // button, dimmed, and a tap on it can explain why. When an ingredient is missing, neither the
    // craft nor the get button is visible.
    panel->IsCraftButtonVisible(inventory.CheckRecipeWithoutCurrency(recipe) && !recipe.Spend.empty());
    panel->IsGetButtonVisible(recipe.Spend.empty());
    if (VColorButton* craft = panel->CraftButton())
        _recipeDisposables.Add(craft->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](ItemsCraftPresenter& me, rx::Unit) { me.CraftPressedHandle(); })));
    if (engine::Button* get = panel->GetButton())
        _recipeDisposables.Add(get->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [](ItemsCraftPresenter& me, rx::Unit) { me.GetPressed(); })));

    // Splits the costs: the first currency becomes the price, and a further one is shown nowhere.
    // Costs of 2 planks, 50 of one currency and 5 of another give one ingredient slot and a price
    // of 50. OnCraftConfirmed still subtracts the whole list.
    std::vector<SubclassSpend> ingredients;
    std::optional<SubclassSpend> price;
    for (const auto& spend : recipe.Spend) {
        if (!IsCurrency(spend.Id)) {
            ingredients.push_back(spend);
        } else if (!price) {
            price = spend;
        }
    }
    panel->CraftPrice(price);
    // With a price of 50 and 40 held the button looks disabled. This sets the look alone: the tap
    // still arrives, and CraftPressedHandle reads the look back to choose between sending and
    // warning.
    const bool looksEnabled =
        !price || (Held(price->Id) >= price->Count && CraftPresenter::IsCraftAvailable(recipe));
    if (VColorButton* craft = panel->CraftButton()) craft->SetInteractableVisually(looksEnabled);

    std::array<std::optional<SubclassSpend>, SPEND_SLOTS> laid;
    // Ingredients A, B, C are laid as A, empty, C, B, and LaySlot hides the empty slot 1. Two
    // ingredients fill slots 0 and 1, and slots 2 and 3 keep their frames.
    if (ingredients.size() == 3) {
        // The second ingredient goes to the last slot, leaving slot 1 empty.
        laid = {ingredients[0], std::nullopt, ingredients[2], ingredients[1]};
    } else {
        // Four slots: further ingredients are not shown.
        for (std::size_t i = 0; i < ingredients.size() && i < laid.size(); ++i) laid[i] = ingredients[i];
    }
    const std::vector<RecipeListItem*> slots = panel->SpendSlots();
    // Runs over all four positions, not just the filled ones, so that a slot used by the previous
    // recipe is emptied.
    for (int i = 0; i < SPEND_SLOTS; ++i) {
        // A scene with fewer slots shows fewer.
        RecipeListItem* slot =
            i < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(i)] : nullptr;
        if (slot) LaySlot(*slot, i, laid[static_cast<std::size_t>(i)]);
    }

    if (engine::Transform* rewards = panel->RewardGrid())
        CollectionInstantiator<>::Update<RecipeListItem>(
            *rewards, recipe.Reward, [](RecipeListItem* tile, const SubclassReward& reward) {
                // Product tiles share their type with the ingredient slots, so the mark for
                // craftable ingredients is switched off here.
                tile->CanCraft(false);
                if (ListItemPresenter* item = tile->Tile()) item->Setup(reward, Template(reward.Id));
            });
    BindHistory(*panel);
    // The view cannot be null here, because the panel was reached through it.
    if (ItemInfo* info = view->ItemInfoView()) info->IsRecipeButtonVisible(false);
    panel->SetIsVisible(true);
}

void ItemsCraftPresenter::LaySlot(RecipeListItem& slot, int index,
                                  const std::optional<SubclassSpend>& ingredient) {
    ListItemPresenter* tile = slot.Tile();
    if (!ingredient) {
        // The first two slots go; the last two keep their empty frame.
        slot.gameObject()->SetActive(index >= 2);
        if (tile) tile->gameObject()->SetActive(false);
        slot.CanCraft(false);
        return;
    }
    slot.gameObject()->SetActive(true);
    if (tile) tile->gameObject()->SetActive(true);
    // Copied because the handlers below outlive the caller's list of laid ingredients.
    const std::string id = ingredient->Id;
    const int need = ingredient->Count;
    const SubclassRecipes* own = ItemRecipeLookup::FirstRewarding(id);
    // The mark means the ingredient is short but can be made: with 3 needed, holding 3 shows none,
    // and holding 1 shows it if both recipe checks pass. It is worked out once per redraw and,
    // unlike the counts, does not follow the inventory.
    slot.CanCraft(own && Held(id) < need && InventoryService::Instance().CheckRecipeRecursi(own, need) &&
                  CraftPresenter::IsCraftAvailable(*own));
    // Runs before the watch starts, so it cannot overwrite a have/need text the watch has written.
    if (tile) tile->Setup(Template(id));
    engine::Ref<RecipeListItem> slotRef(&slot);
    _recipeDisposables.Add(InventoryService::Instance().ObserveItem(id, [slotRef, need](int held) {
        if (slotRef) slotRef->SetCounts(held, need);
    }));
    if (engine::Button* button = slot.Button())
        _recipeDisposables.Add(button->OnClickAsObservable().Subscribe(engine::WhileAlive(
            this, [id](ItemsCraftPresenter& me, rx::Unit) { me.InRecipeItemPressed(id); })));
}

void ItemsCraftPresenter::BindHistory(RecipeInfo& panel) {
    engine::Transform* grid = panel.HistoryGrid();
    if (!grid) return;
    // A copy, so the list being walked stays the same even if a handler splices the trail
    // meanwhile.
    const std::vector<SubclassConsumableItems> entries = _history;
    // The size is unsigned: taking 1 from an empty trail would wrap round to a huge index.
    const std::size_t last = entries.empty() ? 0 : entries.size() - 1;
    std::size_t position = 0;
    CollectionInstantiator<>::Update<CraftHistoryItem>(
        *grid, entries, [&](CraftHistoryItem* entry, const SubclassConsumableItems& item) {
            // The callback is given no index, so it counts its own calls. In a trail A, B, C,
            // entry C gets index 2 and is the current one; A gets index 0 and no arrow.
            const std::size_t index = position++;
            const bool current = index == last;
            // Selected before it is watched, so building the breadcrumb opens nothing.
            entry->SetIsSelected(current);
            entry->EnableArrow(index != 0);
            if (ListItemPresenter* tile = entry->Tile()) tile->Setup(item);
            engine::Ref<CraftHistoryItem> entryRef(entry);
            const std::string id = item.Id;
            _recipeDisposables.Add(entry->OnValueChanged().Add(
                engine::WhileAlive(this, [entryRef, id, current](ItemsCraftPresenter& me, ListItemToggle*) {
                    if (!entryRef) return;
                    // An earlier entry switched off by its selection group is not a tap.
                    if (!current && !entryRef->IsSelected()) return;
                    me.InRecipeItemPressed(id);
                })));
        });
}

// --- actions ---

void ItemsCraftPresenter::RunBatch(CreatureActionBatch::Queue queue, std::function<void()> onBatch) {
    // Comes back empty while another batch is out, and then the queue and its callback are dropped
    // unused. Otherwise the mark is held until the last callback given to Run disposes it; until
    // then equip and craft taps are turned away.
    const rx::Disposable end = _batch.TryStart();
    if (end.IsEmpty()) return;
    CreatureActionBatch::Run(*this, ServerRequestChain::MessageForm::MessageBox, std::move(queue),
                             std::move(onBatch), [end] { end.Dispose(); });
}

void ItemsCraftPresenter::QueueSkillTree(rx::CompositeDisposable& replies) {
    // Copied because SetItem may point the window at another creature before the answer arrives.
    const std::string creatureId = _creatureId;
    CreatureActionBatch::SkillTree(replies, creatureId,
                                   [creatureId](const CreatureActionBatch::Records& records) {
                                       // Stores just the record of the creature asked for; if the
                                       // answer lacks it, the cache stays as it was.
                                       for (const auto& record : records)
                                           if (record.Id == creatureId) {
                                               CreaturesCacheService::Instance().SetOrAddNewCreature(record);
                                               return;
                                           }
                                   });
}

void ItemsCraftPresenter::EquipPressedHandle() {
    if (VLoadingOverlay* overlay = VLoadingOverlay::Instance(); overlay && overlay->IsVisible()) return;
    // Without an overlay in the scene the same holds: one request at a time.
    if (_batch.IsPending()) return;
    // The values at the tap are captured, so a SetItem made while the request is out cannot change
    // what is equipped or spent.
    const std::string creatureId = _creatureId;
    const int slotId = _slotId;
    const std::string itemId = _slotItemId;
    const auto queueSkillTree = engine::WhileAlive(this, &ItemsCraftPresenter::QueueSkillTree);
    RunBatch(
        [creatureId, slotId, queueSkillTree](rx::CompositeDisposable& replies) {
            // The reply's content is not needed here; the local changes wait for the batch
            // callback below.
            replies.Add(ServerRequest::ProfileCreaturesCreatureEquipItem(creatureId, slotId)
                            .Subscribe([](const BaseResponse&) {}));
            queueSkillTree(replies);
        },
        engine::WhileAlive(this, [itemId](ItemsCraftPresenter& me) {
            me.OnEquipConfirmed(itemId);
        }));
}

void ItemsCraftPresenter::OnEquipConfirmed(const std::string& itemId) {
    // Inventory watchers and event handlers run inside the calls below and may destroy this
    // object, so members are touched again only after a check.
    const engine::AliveGuard alive(this);
    InterfaceSound::Play(AudioService::SOUND_CLOTHES);
    InventoryService::Instance().SubSpendItem(itemId, 1);
    if (!alive) return;
    // Raised after the inventory change, so handlers already see the lower count.
    _onEquiped.Raise();
    // A handler may have closed or destroyed the window already.
    if (!alive) return;
    if (ItemsCraft* view = View())
        if (VWindowAnimation* animation = view->AnimationWindow()) animation->CloseHandle();
}

void ItemsCraftPresenter::CraftPressedHandle() {
    InterfaceSound::Play(AudioService::SOUND_CRAFT_ITEM);
    // One batch at a time: a tap while one is out would send it again and spend twice.
    if (_batch.IsPending() || !_currentRecipe) return;
    ItemsCraft* view = View();
    RecipeInfo* panel = view ? view->RecipeInfoView() : nullptr;
    VColorButton* button = panel ? panel->CraftButton() : nullptr;
    // The copy travels with the request, so the confirmation spends this recipe even if the player
    // has opened another by then.
    const SubclassRecipes recipe = *_currentRecipe;
    if (!button || !button->InteractableVisually()) {
        WarnCraftDisabled(recipe);
        return;
    }
    const std::string recipeId = recipe.Id;
    const auto queueSkillTree = engine::WhileAlive(this, &ItemsCraftPresenter::QueueSkillTree);
    RunBatch(
        [recipeId, queueSkillTree](rx::CompositeDisposable& replies) {
            replies.Add(ServerRequest::ProfileItemsCraftItem(recipeId).Subscribe([](const BaseResponse&) {}));
            queueSkillTree(replies);
        },
        engine::WhileAlive(this, [recipe, generation = _itemGeneration](ItemsCraftPresenter& me) {
            me.OnCraftConfirmed(recipe, generation == me._itemGeneration);
        }));
}

void ItemsCraftPresenter::WarnCraftDisabled(const SubclassRecipes& recipe) {
    VWarning* warning = VWarning::Instance();
    if (!warning) return;
    // A building level that is too low wins over missing money: the money message appears only
    // once the recipe is available.
    if (CraftPresenter::IsCraftAvailable(recipe)) {
        warning->Show(Localized(NO_MORE_GOLD_KEY));
        return;
    }
    warning->Show(CompositeFormat::Format(
        Localized(NEED_UPGRADE_KEY),
        {static_cast<std::int64_t>(BuildingsService::Instance().GetNecessaryLevel(recipe))}));
}

void ItemsCraftPresenter::OnCraftConfirmed(const SubclassRecipes& recipe, bool sameItem) {
    const engine::AliveGuard alive(this);
    InventoryService& inventory = InventoryService::Instance();
    inventory.SubSpendItems(recipe.Spend);
    inventory.AddRewardItems(recipe.Reward);
    if (!alive) return;
    // Only when the slot's own item was made does the item panel offer it.
    if (sameItem && _history.size() <= 1)
        if (ItemsCraft* view = View(); view && view->ItemInfoView())
            view->ItemInfoView()->IsEquipButtonVisible(Held(_slotItemId) > 0 && !_isEquiped);
    // sameItem covers the time up to the answer; this second reading catches a handler of the
    // event below that calls SetItem.
    const std::uint64_t generation = _itemGeneration;
    if (!recipe.Reward.empty()) _onItemCreated.Raise(recipe.Reward.front().Id);
    // A window given another item since the tap (or by a handler just now) keeps its item panel.
    if (!alive || !sameItem || _itemGeneration != generation) return;
    // Only the slot counts follow the inventory by themselves. The buttons, the look of the price
    // and the craftable marks need this redraw after the spending.
    RecipePressedHandle();
}

void ItemsCraftPresenter::GetPressed() {
    // Uses the item now being looked at, which may be an ingredient rather than the slot's item,
    // and is set before the map scene starts loading.
    MapCacheService::Instance().SetMissionsToHiglight(_currentItem.FromMissions);
    SceneTransition::LoadBehindLoadingScreen(MAP_SCENE);
}

// Ends the inventory watches along with the button handlers, so the inventory service no longer
// calls back for this window.
void ItemsCraftPresenter::OnDestroy() {
    _buttonSubscriber.Dispose();
    _recipeDisposables.Dispose();
    _itemCountWatch.Dispose();
}
