/*
 * Holds the player's items as one shared object per id and answers what can be paid for or crafted
 * from them. The methods ending in WithoutEvent do the adding and spending; their wrappers raise
 * _onChanged once at the end, so a batch is announced after the store is complete. ObserveItem
 * follows a single id through the dictionary's add and remove events and the item's own count. The
 * checks only read the store, joining it by id with the templates and recipes of the world
 * configuration. Spending does not test whether enough is held, so that check is up to the caller.
 */
#include "creatures/InventoryService.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/numbers/SaturatedInt.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "creatures/BuyException.h"
#include "engine/core/Debug.h"
#include "rx/CompositeDisposable.h"
#include "rx/SerialDisposable.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const std::vector<std::string>& TagsOf(const std::string& id) {
    static const std::vector<std::string> none;
    const auto* item = InventoryService::FindTemplate(id);
    return item ? item->Types : none;
}

// Only the first reward counts as the product; further rewards of a recipe play no part in the
// recursive check.
const std::string& ProductOf(const SubclassRecipes& recipe) {
    static const std::string none;
    return recipe.Reward.empty() ? none : recipe.Reward.front().Id;
}

}  // namespace

const SubclassConsumableItems* InventoryService::FindTemplate(const std::string& id) {
    const SubclassConsumableItems* found = nullptr;
    WorldConfigCacheService::Instance().ConsumableItems().TryGetValue(id, found);
    return found;
}

bool InventoryService::IsCurrency(const std::string& id) {
    return Contains(TagsOf(id), CURRENCY_TAG);
}

int InventoryService::GetCountItem(const std::string& id) const {
    const Item* item = _items.Find(id);
    return item ? (*item)->Count.Value() : 0;
}

void InventoryService::SetupItems(const std::vector<SubclassReward>& items) {
    _items.Clear();
    _itemHelper = std::make_shared<ItemHelper>();
    for (const auto& entry : items)
        if (!_items.ContainsKey(entry.Id))
            _items.Add(entry.Id, std::make_shared<InventoryItem>(entry.Id, entry.Count));
}

rx::Disposable InventoryService::ObserveItem(const std::string& id, std::function<void(int)> change,
                                             std::function<rx::Disposable(const Item&)> add,
                                             std::function<void(const Item&)> remove) {
    if (!change) throw std::invalid_argument(CHANGE_REQUIRED_MESSAGE);
    auto all = std::make_shared<rx::CompositeDisposable>();
    // Holds one count subscription at a time: setting a new one disposes the previous, so an id
    // that is removed and added again is not reported twice.
    auto count = std::make_shared<rx::SerialDisposable>();
    auto latestAdd = std::make_shared<rx::Disposable>();
    all->Add(rx::Disposable::Create([count] { count->Dispose(); }));

    if (const Item* held = _items.Find(id)) {
        count->Set((*held)->Count.Subscribe([change](int value) { change(value); }));
    } else {
        change(0);
    }

    // Like any subscription, the watch lives until disposed or until the store ends.
    all->Add(_items.ObserveAdd().Subscribe([=](const rx::DictionaryAddEvent<std::string, Item>& added) {
        if (added.Key != id) return;
        count->Set(added.Value->Count.Subscribe([change](int value) { change(value); }));
        if (!add) return;
        rx::Disposable subscription = add(added.Value);
        if (subscription.IsEmpty()) return;
        *latestAdd = subscription;
        all->Add(subscription);
    }));
    all->Add(
        _items.ObserveRemove().Subscribe([=](const rx::DictionaryRemoveEvent<std::string, Item>& removed) {
            if (removed.Key != id) return;
            // The count subscription is cut before 0 is reported, so the removed item object can
            // no longer call `change`, even if someone still holds it and sets its count.
            count->Set(rx::Disposable::Empty());
            change(0);
            if (!latestAdd->IsEmpty()) {
                all->Remove(*latestAdd);
                *latestAdd = rx::Disposable();
            }
            if (remove) remove(removed.Value);
        }));
    return rx::Disposable::Create([all] { all->Dispose(); });
}

// With a held sword 2 and shield 1 that both carry a listed type, the fresh list sword 5, bow 1
// sets the sword to 5, adds the bow and removes the shield. A held entry carrying none of the
// types keeps its count, even if the list names it.
void InventoryService::ReplaceItemsByTags(const std::vector<SubclassReward>& newItems,
                                          const std::vector<std::string>& types) {
    std::map<std::string, int> listed;
    for (const auto& entry : newItems) listed.emplace(entry.Id, entry.Count);

    // Removals are collected and done after the loop, because taking an entry out of _items while
    // iterating over it would upset the iteration.
    std::vector<std::string> gone;
    for (const auto& [id, item] : _items) {
        if (!types.empty()) {
            // An id without a template or tags matches no type, so it is left alone whenever types
            // are given.
            const auto& tags = TagsOf(id);
            if (std::none_of(tags.begin(), tags.end(),
                             [&](const std::string& tag) { return Contains(types, tag); }))
                continue;
        }
        const auto found = listed.find(id);
        if (found != listed.end())
            item->Count.SetValue(found->second);
        else
            gone.push_back(id);
    }
    for (const auto& entry : newItems)
        if (!_items.ContainsKey(entry.Id))
            _items.Add(entry.Id, std::make_shared<InventoryItem>(entry.Id, entry.Count));
    for (const auto& id : gone) _items.Remove(id);
    _onChanged.Raise();
}

void InventoryService::AddRewardItemWithoutEvent(const std::string& id, int count) {
    const Item* held = _items.Find(id);
    if (!held) {
        _items.Add(id, std::make_shared<InventoryItem>(id, count));
        return;
    }
    // Copies the shared pointer: setting the count runs subscribers, and the item has to outlive
    // whatever they do to the store.
    const Item item = *held;
    const int result = SaturatedInt::Add(item->Count.Value(), count);
    item->Count.SetValue(result);
    // The count is set to 0 before the entry goes, so count subscribers see 0 first. Only a result
    // of exactly 0 removes it: 3 held plus -3 drops the entry.
    if (result == 0) _items.Remove(id);
}

void InventoryService::AddRewardItem(const SubclassReward& newItem) {
    AddRewardItemWithoutEvent(newItem.Id, newItem.Count);
    _onChanged.Raise();
}

void InventoryService::AddRewardItems(const std::vector<SubclassReward>& newItems) {
    for (const auto& entry : newItems) AddRewardItemWithoutEvent(entry.Id, entry.Count);
    _onChanged.Raise();
}

void InventoryService::SubSpendItemsWithoutEvent(const std::string& id, int count) {
    const Item* held = _items.Find(id);
    if (!held) {
        engine::Debug::LogError(
            CompositeFormat::Format(NO_ITEM_ERROR, {id, static_cast<std::int64_t>(count)}));
        return;
    }
    const Item item = *held;
    const int result = SaturatedInt::Sub(item->Count.Value(), count);
    item->Count.SetValue(result);
    if (result == 0) _items.Remove(id);
}

void InventoryService::SubSpendItem(const std::string& id, int count) {
    SubSpendItemsWithoutEvent(id, count);
    _onChanged.Raise();
}

void InventoryService::SubSpendItem(const SubclassSpend& item) {
    SubSpendItem(item.Id, item.Count);
}

void InventoryService::SubSpendItems(const std::vector<SubclassSpend>& items) {
    for (const auto& entry : items) SubSpendItemsWithoutEvent(entry.Id, entry.Count);
    _onChanged.Raise();
}

template <class Keep>
InventoryService::ItemList InventoryService::Select(Keep keep) const {
    ItemList selected;
    for (const auto& [id, item] : _items)
        if (keep(id)) selected.emplace_back(id, item);
    return selected;
}

InventoryService::ItemList InventoryService::GetItemsWithoutTags(
    const std::vector<std::string>& types) const {
    return Select([&](const std::string& id) {
        const auto& tags = TagsOf(id);
        return std::none_of(tags.begin(), tags.end(),
                            [&](const std::string& tag) { return Contains(types, tag); });
    });
}

InventoryService::ItemList InventoryService::GetItemsWithTags(const std::vector<std::string>& types) const {
    // Needed as its own case: with no types, the test below would pass only untagged entries.
    if (types.empty()) return Select([](const std::string&) { return true; });
    return Select([&](const std::string& id) {
        const auto& tags = TagsOf(id);
        return std::all_of(tags.begin(), tags.end(),
                           [&](const std::string& tag) { return Contains(types, tag); });
    });
}

InventoryService::ItemList InventoryService::GetItemsWithRarity(const std::string& rarity) const {
    return Select([&](const std::string& id) {
        const auto* item = FindTemplate(id);
        return item ? item->Rarity == rarity : rarity.empty();
    });
}

// Works out the shortfall per entry: a cost of 5 with 3 held is missing 2. With both kinds short,
// the exception lists just the items; currencies are reported once no item is missing.
rx::Observable<rx::Unit> InventoryService::TryToBuy(const std::vector<SubclassSpend>& cost) const {
    std::vector<SubclassSpend> items;
    std::vector<SubclassSpend> currencies;
    for (const auto& entry : cost) {
        // Widened before subtracting, so a held count far below zero can't overflow the
        // difference; SaturatedInt::From then brings it back to an int.
        const long long missing = static_cast<long long>(entry.Count) - GetCountItem(entry.Id);
        if (missing <= 0) continue;
        SubclassSpend shortfall;
        shortfall.Id = entry.Id;
        shortfall.Count = SaturatedInt::From(missing);
        (IsCurrency(entry.Id) ? currencies : items).push_back(std::move(shortfall));
    }
    if (!items.empty())
        return rx::Observable<rx::Unit>::Throw(
            std::make_exception_ptr(BuyException(BuyTypeEx::Item, std::move(items))));
    if (!currencies.empty())
        return rx::Observable<rx::Unit>::Throw(
            std::make_exception_ptr(BuyException(BuyTypeEx::Convertible, std::move(currencies))));
    return rx::Observable<rx::Unit>::Return(rx::Unit{});
}

bool InventoryService::IsHeldEnough(const SubclassSpend& spend) const {
    return GetCountItem(spend.Id) >= spend.Count;
}

bool InventoryService::CheckRecipe(const SubclassRecipes* recipe) const {
    if (!recipe) return false;
    return std::all_of(recipe->Spend.begin(), recipe->Spend.end(),
                       [this](const SubclassSpend& spend) { return IsHeldEnough(spend); });
}

bool InventoryService::CheckRecipeWithoutCurrency(const SubclassRecipes& recipe) const {
    return std::all_of(recipe.Spend.begin(), recipe.Spend.end(), [this](const SubclassSpend& spend) {
        return IsCurrency(spend.Id) || IsHeldEnough(spend);
    });
}

// Expands the recipe breadth first. `units` is both work queue and result: each unit is either
// covered by a held product or adds one unit per piece of an ingredient that has a recipe; other
// ingredients are summed in `need`. For a sword from 2 ingots, an ingot from 3 ore and 1 ingot
// held, the list becomes sword, ingot, ingot; the first ingot is covered, the second adds 3 ore,
// and the answer is whether 3 ore are held.
bool InventoryService::CheckRecipeRecursi(const SubclassRecipes* recipe, int count,
                                          std::optional<RecipeList>& recipesList,
                                          std::optional<std::vector<SubclassSpend>>& ingredNeed) const {
    recipesList.reset();
    ingredNeed.reset();
    if (!recipe) return false;

    // When several recipes share a product, the first in the configuration is used, as emplace
    // keeps the existing entry.
    std::map<std::string, const SubclassRecipes*> byProduct;
    for (const auto* itemRecipe : WorldConfigCacheService::Instance().ItemRecipes())
        byProduct.emplace(ProductOf(*itemRecipe), itemRecipe);

    // Checked before `units` is allocated. Here the outputs become empty lists rather than
    // nullopt, which marks a null recipe.
    if (count > static_cast<int>(MAX_RECIPE_UNITS)) {
        engine::Debug::LogError(CompositeFormat::Format(
            RECIPE_TOO_LARGE_ERROR, {recipe->Id, static_cast<std::int64_t>(MAX_RECIPE_UNITS)}));
        recipesList.emplace();
        ingredNeed.emplace();
        return false;
    }

    // Each unit remembers the unit that needed it, so a chain can tell whether an
    // ingredient's recipe would lead back to a product already being made on it.
    RecipeList units(static_cast<std::size_t>(std::max(count, 0)), recipe);
    // Runs parallel to `units`: the index of the unit that needed this one, -1 for the units asked
    // for. Both vectors must grow together.
    std::vector<std::ptrdiff_t> parents(units.size(), -1);
    std::map<std::string, int> claimed;
    std::vector<SubclassSpend> need;
    std::map<std::string, std::size_t> needIndex;
    bool tooLarge = false;

    // Starts with the unit itself and follows its parents to the root. If A is made from B and B
    // from A, the B unit finds A on its chain, so A becomes a raw need and the walk ends.
    const auto onChain = [&](std::ptrdiff_t unit, const std::string& product) {
        for (; unit >= 0; unit = parents[static_cast<std::size_t>(unit)])
            if (ProductOf(*units[static_cast<std::size_t>(unit)]) == product) return true;
        return false;
    };
    const auto addNeed = [&](const SubclassSpend& spend) {
        const auto [slot, added] = needIndex.emplace(spend.Id, need.size());
        if (added) {
            need.push_back(SubclassSpend{0, spend.Id});
        }
        auto& total = need[slot->second].Count;
        total = SaturatedInt::Add(total, spend.Count);
    };

    // The size is read again on each pass because the loop appends to `units`. The references
    // taken below point at recipes and a map entry, which stay put when the vector reallocates.
    for (std::size_t i = 0; i < units.size() && !tooLarge; ++i) {
        const SubclassRecipes& unit = *units[i];
        const std::string& product = ProductOf(unit);
        const int held = GetCountItem(product);
        int& taken = claimed[product];
        // Each held piece covers one unit: with 2 held, the first two units are skipped and the
        // third is expanded.
        if (held > 0 && held > taken) {
            ++taken;
            continue;
        }
        for (const auto& spend : unit.Spend) {
            const auto found = byProduct.find(spend.Id);
            if (found == byProduct.end() || onChain(static_cast<std::ptrdiff_t>(i), spend.Id)) {
                addNeed(spend);
                continue;
            }
            const std::size_t repeat = static_cast<std::size_t>(std::max(spend.Count, 0));
            // `units` never exceeds the limit, so the subtraction can't wrap below zero; comparing
            // this way also avoids overflow in a sum.
            if (repeat > MAX_RECIPE_UNITS - units.size()) {
                tooLarge = true;
                break;
            }
            units.insert(units.end(), repeat, found->second);
            parents.insert(parents.end(), repeat, static_cast<std::ptrdiff_t>(i));
        }
    }

    if (tooLarge) {
        engine::Debug::LogError(CompositeFormat::Format(
            RECIPE_TOO_LARGE_ERROR, {recipe->Id, static_cast<std::int64_t>(MAX_RECIPE_UNITS)}));
        recipesList = std::move(units);
        ingredNeed = std::move(need);
        return false;
    }
    // Tested on the summed totals: two units needing 3 ore each require 6, where a test per unit
    // would pass with 3.
    const bool available = std::all_of(need.begin(), need.end(),
                                       [this](const SubclassSpend& spend) { return IsHeldEnough(spend); });
    recipesList = std::move(units);
    ingredNeed = std::move(need);
    return available;
}

bool InventoryService::CheckRecipeRecursi(const SubclassRecipes* recipe, int count) const {
    std::optional<RecipeList> recipesList;
    std::optional<std::vector<SubclassSpend>> ingredNeed;
    return CheckRecipeRecursi(recipe, count, recipesList, ingredNeed);
}

// Takes the smallest quotient: 7 held for 3 each and 10 held for 2 each give min(2, 5) = 2.
// `crafts` stays -1 until an entry limits it.
int InventoryService::CraftsOver(const std::vector<SubclassSpend>& spend,
                                 const std::function<int(const std::string&)>& held,
                                 const std::function<bool(const SubclassSpend&)>& counts) {
    int crafts = -1;
    for (const auto& entry : spend) {
        // An entry of no count limits nothing (and must not divide).
        if (!counts(entry) || entry.Count <= 0) continue;
        // Raising a negative held count to 0 matters for the result: -3 over 2 would give -1,
        // which means no limit.
        const int possible = std::max(held(entry.Id), 0) / entry.Count;
        crafts = crafts < 0 ? possible : std::min(crafts, possible);
    }
    return crafts;
}

int InventoryService::GetCountCrafts(const SubclassRecipes* recipe) const {
    if (!CheckRecipe(recipe)) return 0;
    return CraftsOver(
        recipe->Spend, [this](const std::string& id) { return GetCountItem(id); },
        [](const SubclassSpend&) { return true; });
}

int InventoryService::GetCountCraftsWithoutCurrency(const SubclassRecipes& recipe) const {
    if (!CheckRecipeWithoutCurrency(recipe)) return 0;
    return CraftsOver(
        recipe.Spend, [this](const std::string& id) { return GetCountItem(id); },
        [](const SubclassSpend& entry) { return !IsCurrency(entry.Id); });
}
