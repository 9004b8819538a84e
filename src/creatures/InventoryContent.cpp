/*
 * Builds the inventory window's object tree and connects its controls to the window's presenter.
 * Build makes the root and the presenter first, because the listeners of the tag filters and of
 * the help and go-to-map buttons capture a reference to it. The sections follow, and Configure
 * hands them to the presenter at the end. A rarity toggle reports to its own view instead, and the
 * presenter subscribes to those views in its Start.
 */
#include "creatures/InventoryContent.h"

#include <string>

#include "creatures/CreaturesUi.h"
#include "creatures/ERarity.h"
#include "creatures/InventoryPresenter.h"
#include "creatures/VRarityToggle.h"
#include "creatures/VTagFilterItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/items/VItemDetailsView.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Must match ERarity, whose values run from 0 to 6 without gaps, because Build casts each index to
// a rarity.
constexpr int RARITIES = 7;

void MakeRarityToggle(ERarity rarity, Transform* parent) {
    GameObject* object = SceneUi::Ui(RarityName(rarity), parent);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    // Switched on silently and before the listener is added, so no filter change is raised while
    // building. InventoryPresenter::Start counts each toggle it finds as on without asking it, so
    // this starting state has to stay on.
    toggle->SetIsOnWithoutNotify(true);
    auto* view = object->AddComponent<VRarityToggle>();
    view->Configure(toggle, rarity);
    const engine::Ref<VRarityToggle> bound(view);
    toggle->onValueChanged().AddPersistentListener([bound](bool) {
        if (bound) bound->OnToggleValueChangedHandle();
    });
}

// Makes the one tile the grid starts with. InventoryPresenter::SetupTile looks for the
// ListItemToggle on the same object as the ListItemPresenter, so both must stay on the tile's
// root.
void MakeTile(Transform* grid) {
    GameObject* tile = SceneUi::Ui("Tile", grid);
    auto* toggle = tile->AddComponent<engine::Toggle>();
    auto* counted = tile->AddComponent<ListItemCount>();
    SceneUi::IconTile(tile);
    counted->SetCountText(SceneUi::UiWith<engine::Text>("Count", tile->transform()));
    tile->AddComponent<ListItemToggle>()->SetToggle(toggle);
    tile->AddComponent<ListItemPresenter>();
}

VItemDetailsView* MakeDetail(Transform* parent, const engine::Ref<InventoryPresenter>& bound) {
    GameObject* object = SceneUi::Ui("Detail", parent);
    auto* detail = object->AddComponent<VItemDetailsView>();
    Transform* panel = object->transform();
    // Wire is given the field's name as text, so renaming a field in VItemDetailsView needs the
    // same change here.
    SceneUi::Wire(*detail, "_itemList", SceneUi::FullTile("Item", panel));
    SceneUi::Wire(*detail, "_itemDescription", SceneUi::UiWith<engine::Text>("Description", panel));
    Transform* drop = SceneUi::Ui("Drop", panel)->transform();
    SceneUi::Wire(*detail, "_itemDropDescription", SceneUi::UiWith<engine::Text>("Text", drop));
    VColorButton* goToMap = SceneUi::ColorButton("Go To Map Button", drop);
    // The button sits in the details panel, but its click goes to the window, which knows the
    // selected item.
    goToMap->Button()->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickGotoMap();
    });
    SceneUi::Wire(*detail, "_dropButton", goToMap);
    Transform* characteristics = SceneUi::Ui("Characteristics", panel)->transform();
    SceneUi::FullTile("Row", characteristics);
    SceneUi::Wire(*detail, "_characteristicsGrid", characteristics);
    // Shown once a tile is selected.
    object->SetActive(false);
    return detail;
}

}  // namespace

InventoryPresenter* InventoryContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow("Inventory", parent);
    auto* presenter = made.Root->AddComponent<InventoryPresenter>();
    const engine::Ref<InventoryPresenter> bound(presenter);
    Transform* window = made.Content;
    VLocalizationText* title = SceneUi::MakeLabel(SceneUi::Ui("Title", window)->transform());

    Transform* rarities = SceneUi::Ui("Rarities", window)->transform();
    for (int r = 0; r < RARITIES; ++r) MakeRarityToggle(static_cast<ERarity>(r), rarities);

    // One filter per tag the window binds; copies would carry no binding.
    GameObject* filters = SceneUi::Ui("Filters", window);
    auto* group = filters->AddComponent<engine::ToggleGroup>();
    // The presenter's own tag list sets the number of filters, so the two stay in step. Each
    // filter starts with TagFilter's default, ETags::All, and gets its real tag in the presenter's
    // Start.
    for (std::size_t f = 0; f < InventoryPresenter::TagFilters().size(); ++f) {
        VTagFilterItem* filter = CreaturesUi::TagFilter("Filter", filters->transform(), group);
        const engine::Ref<VTagFilterItem> item(filter);
        // The new state is not passed on: the handler asks the filter whether it is checked and
        // ignores the one being switched off.
        filter->Toggle()->onValueChanged().AddPersistentListener([bound, item](bool) {
            if (bound && item) bound->OnItemTagFilterSelected(item.Get());
        });
    }

    GameObject* grid = SceneUi::Ui("Grid", window);
    // Allowing switch-off lets the grid stand with no tile selected, the state in which the
    // presenter shows "NoSelected" instead of the details.
    grid->AddComponent<engine::ToggleGroup>()->SetAllowSwitchOff(true);
    MakeTile(grid->transform());
    GameObject* noSelected = SceneUi::Ui("NoSelected", window);
    SceneUi::UiWith<engine::Text>("Text", noSelected->transform());
    VItemDetailsView* detail = MakeDetail(window, bound);

    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();
    SceneUi::MakeButton("Help Button", window)->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickTuttorial();
    });

    // Configure only stores these references, and the presenter's Start reads them, so the window
    // must not come to life before this call.
    presenter->Configure(title, rarities, filters->transform(), grid->transform(), noSelected, detail);
    return presenter;
}
