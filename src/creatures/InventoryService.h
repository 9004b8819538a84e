#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "creatures/InventoryItem.h"
#include "engine/core/Singleton.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassRecipes.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/ReactiveDictionary.h"
#include "rx/Unit.h"
#include "ui/items/ItemHelper.h"

// The player's items for the run: one shared reactive count per held item id, filled at
// start-up and kept up to date by the windows that had a request confirmed. Also the local
// checks made before a paid request; none of them spends anything. Main thread only.
class InventoryService : public engine::Singleton<InventoryService> {
public:
    using Item = std::shared_ptr<InventoryItem>;
    // A plain snapshot in the store's order, holding the store's own item objects.
    using ItemList = std::vector<std::pair<std::string, Item>>;
    using RecipeList = std::vector<const SubclassRecipes*>;

    static constexpr const char* NO_ITEM_ERROR = "No more item {0}:{1}";
    static constexpr const char* CHANGE_REQUIRED_MESSAGE = "change can't be null";
    static constexpr const char* CURRENCY_TAG = "currency";
    // A recipe walk that would hold more units than this is refused rather than run.
    static constexpr std::size_t MAX_RECIPE_UNITS = 100000;
    static constexpr const char* RECIPE_TOO_LARGE_ERROR = "Recipe {0} needs more than {1} units to expand";

    const rx::ReactiveDictionary<std::string, Item>& Items() const { return _items; }
    // Null until SetupItems has run; each SetupItems makes a new one.
    const std::shared_ptr<ItemHelper>& GetItemHelper() const { return _itemHelper; }
    const rx::Event<>& OnChanged() const { return _onChanged; }

    // The template of an item id; null when the world configuration has none, which the
    // operations here treat as an item without tags and without rarity.
    static const SubclassConsumableItems* FindTemplate(const std::string& id);

    int GetCountItem(const std::string& id) const;

    // Empties the store (one reset), builds a new ItemHelper and adds the entries in
    // order; a repeated id keeps its first count. No OnChanged.
    void SetupItems(const std::vector<SubclassReward>& items);

    // Ties `change` to the count of one id, held now or later; `add` runs for entries
    // added later (its subscription is kept until the entry goes), `remove` when one
    // goes. Throws std::invalid_argument without `change`.
    rx::Disposable ObserveItem(const std::string& id, std::function<void(int)> change,
                               std::function<rx::Disposable(const Item&)> add = nullptr,
                               std::function<void(const Item&)> remove = nullptr);

    // Replaces the held entries carrying any of `types` (every entry for no types) by the
    // fresh list: listed counts taken as they are, unlisted entries removed, new ids added.
    void ReplaceItemsByTags(const std::vector<SubclassReward>& newItems,
                            const std::vector<std::string>& types);

    void AddRewardItemWithoutEvent(const std::string& id, int count);
    void AddRewardItem(const SubclassReward& newItem);
    void AddRewardItems(const std::vector<SubclassReward>& newItems);
    void SubSpendItemsWithoutEvent(const std::string& id, int count);
    void SubSpendItem(const std::string& id, int count);
    void SubSpendItem(const SubclassSpend& item);
    void SubSpendItems(const std::vector<SubclassSpend>& items);

    // Entries none of whose tags is in `types`; every entry for no types.
    ItemList GetItemsWithoutTags(const std::vector<std::string>& types) const;
    // Entries all of whose tags are in `types` (an untagged entry passes); every entry
    // for no types.
    ItemList GetItemsWithTags(const std::vector<std::string>& types) const;
    ItemList GetItemsWithRarity(const std::string& rarity) const;

    // One empty value when the cost can be paid; otherwise a BuyException listing the
    // missing amounts: the short non-currency items (Item) or, when only currency is
    // short, the short currencies (Convertible). Decided now, the same for every subscriber.
    rx::Observable<rx::Unit> TryToBuy(const std::vector<SubclassSpend>& cost) const;

    // False for a null recipe.
    bool CheckRecipe(const SubclassRecipes* recipe) const;
    bool CheckRecipeWithoutCurrency(const SubclassRecipes& recipe) const;
    // Whether `count` units of the recipe's product are held or can be made through the
    // item recipes; `recipesList` gets every unit walked and `ingredNeed` the summed raw
    // need. Both outputs stay empty (nullopt) for a null recipe. An ingredient whose recipe
    // leads back to a product on its own chain is counted as a raw need, not expanded.
    bool CheckRecipeRecursi(const SubclassRecipes* recipe, int count, std::optional<RecipeList>& recipesList,
                            std::optional<std::vector<SubclassSpend>>& ingredNeed) const;
    bool CheckRecipeRecursi(const SubclassRecipes* recipe, int count = 1) const;

    // How many times the recipe can be made from the held items; -1 when no spend entry
    // limits it (none listed, or only entries of count 0 or less).
    int GetCountCrafts(const SubclassRecipes* recipe) const;
    // The same over the non-currency entries: 0 when short, -1 when none limits it.
    int GetCountCraftsWithoutCurrency(const SubclassRecipes& recipe) const;

private:
    friend class engine::Singleton<InventoryService>;
    InventoryService() = default;

    static bool IsCurrency(const std::string& id);
    static int CraftsOver(const std::vector<SubclassSpend>& spend,
                          const std::function<int(const std::string&)>& held,
                          const std::function<bool(const SubclassSpend&)>& counts);
    bool IsHeldEnough(const SubclassSpend& spend) const;
    template <class Keep>
    ItemList Select(Keep keep) const;

    rx::ReactiveDictionary<std::string, Item> _items;
    std::shared_ptr<ItemHelper> _itemHelper;
    rx::Event<> _onChanged;
};
