/*
 * Runs the inventory window: it keeps the chosen tag and rarities, rebuilds the tile grid and
 * tracks the selected tile. Start subscribes to the rarity toggles and the inventory, binds the
 * tag filters and triggers the first build; later a newly checked tag, a rarity change or an
 * inventory change leads to UpdateInventoryView. That method filters and sorts through
 * FilterHelper, stores the padded result in _itemsFiltered and has SetupTile fill the tiles. Grid
 * position ties the two together: a tile's sibling index is also its index in _itemsFiltered, for
 * the details as well as for the map button.
 */
#include "creatures/InventoryPresenter.h"

#include <algorithm>

#include "core/audio/InterfaceSound.h"
#include "core/caches/MapCacheService.h"
#include "creatures/FilterHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/windows/SceneTransition.h"

const std::vector<std::string>& InventoryPresenter::TagFilters() {
    // The empty tag must stay last: Start takes the last filter as the one to begin with, and an
    // empty tag filters nothing out.
    static const std::vector<std::string> tags = {"resource", "pet_soul", "scroll", "item", ""};
    return tags;
}

// Below 25 items the grid is filled up to 25 cells, and from there on to the end of the last row:
// 7 items give 18 empty cells, 27 give 3. For 30 the inner result is 5, which the outer remainder
// turns into 0, so no extra row appears.
int InventoryPresenter::EmptyCells(int n) {
    if (n < DEFAULT_COUNT_CELLS) return DEFAULT_COUNT_CELLS - n;
    return (CELLS_IN_ROW - n % CELLS_IN_ROW) % CELLS_IN_ROW;
}

void InventoryPresenter::OnEnable() {
    InterfaceSound::Play(WINDOW_SOUND);
}

void InventoryPresenter::Start() {
    const engine::AliveGuard alive(this);
    BuildingsService::Building beastCave;
    // The title's key comes from the building itself; if the beast cave is not among the
    // buildings, the title stays as the content made it.
    if (_title && BuildingsService::Instance().Buildings().TryGetValue(BuildingsService::BEAST_CAVE_ID, beastCave) &&
        beastCave)
        _title->SetKeyLocalization(beastCave->Name.Value());

    // Cleared so that each toggle's rarity is listed once. OnRarityFilterChanged erases a single
    // match, so a duplicate would keep a rarity visible after its toggle went off.
    _currentRarity.clear();
    if (_rarityTogglesContainer) {
        for (VRarityToggle* toggle : _rarityTogglesContainer->GetComponentsInChildren<VRarityToggle>(false)) {
            _subscriptions.Add(toggle->OnToggleChanged().Add(
                engine::WhileAlive(this, &InventoryPresenter::OnRarityFilterChanged)));
            _currentRarity.push_back(toggle->Rarity());
        }
    }
    _subscriptions.Add(InventoryService::Instance().OnChanged().Add(
        engine::WhileAlive(this, &InventoryPresenter::UpdateInventoryView)));

    if (!_filtersToggleContainer) return;
    const std::vector<VTagFilterItem*> filters = CollectionInstantiator<>::Update<VTagFilterItem>(
        *_filtersToggleContainer, TagFilters(), [](VTagFilterItem* filter, const std::string& tag) {
            filter->SetItemTag(tag);
        });
    // Binding the filters runs code outside this class, so the window's life is checked before
    // going on.
    if (!alive || filters.empty()) return;
    engine::Ref<VTagFilterItem> all(filters.back());
    engine::Toggle* toggle = all ? all->Toggle() : nullptr;
    if (!toggle) return;
    if (toggle->isOn()) {
        // Already on from the content: switching it on again raises nothing, and the grid
        // would stay unbuilt.
        OnItemTagFilterSelected(all.Get());
        return;
    }
    // Raises the toggle's change, whose listener from the content calls OnItemTagFilterSelected,
    // and that builds the grid for the first time.
    toggle->SetIsOn(true);
}

void InventoryPresenter::OnItemTagFilterSelected(VTagFilterItem* filter) {
    // Changing the tag concerns two filters, the one going off and the one going on. Only the
    // checked one counts, which gives one rebuild, with the new tag.
    if (!filter || !filter->IsChecked()) return;
    _currentTag = filter->ItemTag();
    UpdateInventoryView();
}

void InventoryPresenter::OnRarityFilterChanged(VRarityToggle* toggle) {
    if (!toggle) return;
    const std::string rarity = toggle->Rarity();
    if (toggle->IsSelected()) {
        // The order of this list does not matter, as the filter only looks for membership.
        _currentRarity.push_back(rarity);
    } else if (auto found = std::find(_currentRarity.begin(), _currentRarity.end(), rarity);
               found != _currentRarity.end()) {
        _currentRarity.erase(found);
    }
    UpdateInventoryView();
}

void InventoryPresenter::UpdateInventoryView() {
    if (!_grid) return;
    const engine::AliveGuard alive(this);
    const InventoryService::ItemList items =
        InventoryService::Instance().GetItemsWithoutTags({InventoryService::CURRENCY_TAG});
    FilterHelper::Rarity = _currentRarity;
    FilterHelper::Tag = _currentTag;
    std::vector<InventoryService::Item> filtered;
    for (const auto& pair : items)
        if (FilterHelper::ByTagAndRarity(pair)) filtered.push_back(pair.second);
    // The comparison returns a signed number while the sort needs a strict "less than", hence the
    // test against 0. Items that compare equal keep their inventory order.
    std::stable_sort(filtered.begin(), filtered.end(), [](const auto& a, const auto& b) {
        return FilterHelper::ComparsionItemsByRarity(a, b) < 0;
    });
    const int empty = EmptyCells(static_cast<int>(filtered.size()));

    // The old selection is cleared before the tiles are refilled, because its position may now
    // belong to another item. When the tile reports the change, ItemViewValueChangeHandle resets
    // the index and swaps the details for the "NoSelected" object. Handlers run during this call,
    // so the window and the grid are checked again afterwards.
    if (_selectedItemInGridIndex != NO_SELECTION && _selectedItemInGridIndex >= 0 &&
        _selectedItemInGridIndex < _grid->childCount()) {
        if (auto* tile = _grid->GetChild(_selectedItemInGridIndex)->GetComponent<ListItemToggle>())
            tile->SetIsSelected(false);
        if (!alive || !_grid) return;
    }

    // The added entries are null pointers, which SetupTile takes as empty cells: 7 items grow to
    // 25 entries.
    filtered.resize(filtered.size() + static_cast<std::size_t>(empty));
    // Must be stored before the tiles are updated, since selecting a tile during SetupTile makes
    // the handler read this list. The update itself walks the local copy, which a nested rebuild
    // cannot change.
    _itemsFiltered = filtered;
    CollectionInstantiator<>::Update<ListItemPresenter>(
        *_grid, filtered,
        engine::WhileAlive(this, [](InventoryPresenter& me, ListItemPresenter* tile,
                                    const InventoryService::Item& item) { me.SetupTile(*tile, item); }));
}

// Fills a tile with its item, or blanks it when the item is null. A tile may have shown the other
// kind of cell before, so icon, count text and interactability are set on both paths; something
// changed on one path only would linger after a rebuild.
void InventoryPresenter::SetupTile(ListItemPresenter& tile, const InventoryService::Item& item) {
    const int position = tile.transform()->GetSiblingIndex();
    ListItemToggle* toggle = tile.GetComponent<ListItemToggle>();
    ListItemCount* counted = nullptr;
    if (!item) {
        tile.Init();
        if (ListItem* view = tile.View()) {
            if (view->IconImage()) view->IconImage()->gameObject()->SetActive(false);
            const auto& helper = InventoryService::Instance().GetItemHelper();
            if (view->BorderImage() && helper)
                view->BorderImage()->SetSprite(helper->GetBorderSprite(COMMON_RARITY, TypeBorder::Simple));
        }
        if (toggle) toggle->SetIsInteractable(false);
        counted = tile.ViewCount();
        if (counted && counted->CountText()) counted->CountText()->gameObject()->SetActive(false);
        return;
    }

    const SubclassConsumableItems* found = InventoryService::FindTemplate(item->Id);
    // An item without a template still gets a tile, set up from a default template that carries
    // only its id.
    SubclassConsumableItems stand;
    stand.Id = item->Id;
    tile.Setup(item->Count.Value(), found ? *found : stand);
    if (ListItem* view = tile.View(); view && view->IconImage()) view->IconImage()->gameObject()->SetActive(true);
    if (toggle) {
        // Sharing the grid's group makes the tiles exclude each other, so selecting one switches
        // off the one before.
        if (toggle->Toggle() && _grid) toggle->Toggle()->SetGroup(_grid->GetComponent<engine::ToggleGroup>());
        toggle->SetIsInteractable(true);
        if (position >= static_cast<int>(_tileConnections.size()))
            _tileConnections.resize(static_cast<std::size_t>(position) + 1);
        // The connection of the previous build is dropped first; otherwise the handler would run
        // once more per change after each rebuild.
        _tileConnections[static_cast<std::size_t>(position)].Dispose();
        _tileConnections[static_cast<std::size_t>(position)] = toggle->OnValueChanged().Add(
            engine::WhileAlive(this, &InventoryPresenter::ItemViewValueChangeHandle));
    }
    counted = tile.ViewCount();
    if (counted && counted->CountText()) counted->CountText()->gameObject()->SetActive(true);
    // Comes after the handler is connected, so a selection restored here can reach it and refresh
    // the details.
    if (toggle && position == _selectedItemInGridIndex) toggle->SetIsSelected(true);
}

void InventoryPresenter::ItemViewValueChangeHandle(ListItemToggle* tile) {
    if (!tile) return;
    const bool selected = tile->IsSelected();
    if (_noSelected) _noSelected->SetActive(!selected);
    if (_itemDetail) _itemDetail->gameObject()->SetActive(selected);
    if (!selected) {
        // When the selection moves between tiles, the one going off has to report before the one
        // going on; in the other order this reset would wipe the new index.
        _selectedItemInGridIndex = NO_SELECTION;
        return;
    }
    const int position = tile->transform()->GetSiblingIndex();
    // Empty cells are null entries, and a position beyond the list has no item either, so neither
    // is recorded as the selection.
    if (position < 0 || position >= static_cast<int>(_itemsFiltered.size()) || !_itemsFiltered[position]) return;
    _selectedItemInGridIndex = position;
    const std::string id = _itemsFiltered[static_cast<std::size_t>(position)]->Id;
    if (!_itemDetail) return;
    if (const SubclassConsumableItems* found = InventoryService::FindTemplate(id)) {
        _itemDetail->Setup(*found);
    } else {
        SubclassConsumableItems stand;
        stand.Id = id;
        _itemDetail->Setup(stand);
    }
}

void InventoryPresenter::OnClickGotoMap() {
    InterfaceSound::Play(CLICK_SOUND);
    // Without a selected tile there is no item to look for.
    if (_selectedItemInGridIndex < 0 || _selectedItemInGridIndex >= static_cast<int>(_itemsFiltered.size())) return;
    const InventoryService::Item& item = _itemsFiltered[static_cast<std::size_t>(_selectedItemInGridIndex)];
    if (!item) return;
    // The item id goes into the map cache first, so that it is in place when the map scene loads.
    MapCacheService::Instance().SetMissionsToHiglight(item->Id);
    SceneTransition::LoadBehindLoadingScreen(MAP_SCENE);
}

void InventoryPresenter::OnClickTuttorial() {
    TutorialSplashes::Show();
}

void InventoryPresenter::OnDestroy() {
    _subscriptions.Dispose();
    // Tile connections are held apart from _subscriptions because they are replaced on rebuilds,
    // while the others last as long as the window.
    for (const auto& connection : _tileConnections) connection.Dispose();
    _tileConnections.clear();
}

void InventoryPresenter::Configure(VLocalizationText* title, engine::Transform* rarityTogglesContainer,
                                   engine::Transform* filtersToggleContainer, engine::Transform* grid,
                                   engine::GameObject* noSelected, VItemDetailsView* itemDetail) {
    _title = title;
    _rarityTogglesContainer = rarityTogglesContainer;
    _filtersToggleContainer = filtersToggleContainer;
    _grid = grid;
    _noSelected = noSelected;
    _itemDetail = itemDetail;
}

// Reports the six scene references by name, after those of the base class. A new reference needs
// an entry here as well as in Configure; filter and selection state is left out.
void InventoryPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_title", _title);
    visitor.Reference("_rarityTogglesContainer", _rarityTogglesContainer);
    visitor.Reference("_filtersToggleContainer", _filtersToggleContainer);
    visitor.Reference("_grid", _grid);
    visitor.Reference("_noSelected", _noSelected);
    visitor.Reference("_itemDetail", _itemDetail);
}
