#pragma once

#include <climits>
#include <string>
#include <vector>

#include "creatures/InventoryService.h"
#include "creatures/VRarityToggle.h"
#include "creatures/VTagFilterItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/items/VItemDetailsView.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/ListItemToggle.h"

// The beast cave's inventory window: the player's items, currencies left out, as a grid of
// whole rows of five (at least five rows), rarest first, narrowed by a tag filter and a
// rarity filter; a selected tile shows its item's details. Rebuilt on every inventory
// change.
class InventoryPresenter : public engine::MonoBehaviour {
public:
    static constexpr int CELLS_IN_ROW = 5;
    static constexpr int DEFAULT_COUNT_ROWS = 5;
    static constexpr int DEFAULT_COUNT_CELLS = 25;
    static constexpr int NO_SELECTION = INT_MIN;
    static constexpr const char* WINDOW_SOUND = "KestromAudio / Window";
    static constexpr const char* CLICK_SOUND = "KestromAudio / Click";
    static constexpr const char* COMMON_RARITY = "common";
    static constexpr const char* MAP_SCENE = "Map";

    // The tag filters bound to the filter container, in order; the last is "all".
    static const std::vector<std::string>& TagFilters();
    // The number of empty tiles after n items.
    static int EmptyCells(int n);

    void UpdateInventoryView();

    // Bound in the content: each tag filter's toggle change, the go-to-map and help buttons.
    void OnItemTagFilterSelected(VTagFilterItem* filter);
    void OnClickGotoMap();
    void OnClickTuttorial();

    void OnRarityFilterChanged(VRarityToggle* toggle);
    void ItemViewValueChangeHandle(ListItemToggle* tile);

    const std::vector<std::string>& CurrentRarity() const { return _currentRarity; }
    const std::string& CurrentTag() const { return _currentTag; }
    // The grid's content in grid order; null entries are the empty tiles.
    const std::vector<InventoryService::Item>& ItemsFiltered() const { return _itemsFiltered; }
    int SelectedItemInGridIndex() const { return _selectedItemInGridIndex; }

    void Configure(VLocalizationText* title, engine::Transform* rarityTogglesContainer,
                   engine::Transform* filtersToggleContainer, engine::Transform* grid, engine::GameObject* noSelected,
                   VItemDetailsView* itemDetail);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetupTile(ListItemPresenter& tile, const InventoryService::Item& item);

    engine::Ref<VLocalizationText> _title;
    engine::Ref<engine::Transform> _rarityTogglesContainer;
    engine::Ref<engine::Transform> _filtersToggleContainer;
    engine::Ref<engine::Transform> _grid;
    engine::Ref<engine::GameObject> _noSelected;
    engine::Ref<VItemDetailsView> _itemDetail;

    std::vector<std::string> _currentRarity;
    std::string _currentTag;
    std::vector<InventoryService::Item> _itemsFiltered;
    int _selectedItemInGridIndex = NO_SELECTION;
    // Each tile's connection to the selection handler, by grid position.
    std::vector<rx::Disposable> _tileConnections;
    rx::CompositeDisposable _subscriptions;
};
