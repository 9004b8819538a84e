/*
 * Fills the tile on its own object from item data. Init finds the tile once and casts it to the
 * richer tile types, so a Setup writes what the tile can show and skips the rest. The overloads
 * for a count, a price and a reward run the plain item Setup and then write a compact count. The
 * IItemTile setters and readers go through the View accessors, which run Init themselves.
 */
#include "ui/items/ListItemPresenter.h"

#include <algorithm>
#include <memory>

#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "ui/items/ItemHelper.h"

namespace {

// Before the inventory is set up there is no helper, and so no border to show.
std::shared_ptr<engine::Sprite> BorderSprite(const std::string& rarity, TypeBorder kind) {
    const auto& helper = InventoryService::Instance().GetItemHelper();
    return helper ? helper->GetBorderSprite(rarity, kind) : nullptr;
}

// The sprite is read at this moment: one that reaches the helper later shows on this tile only
// after another Setup.
void ShowBorder(ListItem& view, const std::string& rarity, TypeBorder kind) {
    if (engine::Image* border = view.BorderImage()) border->SetSprite(BorderSprite(rarity, kind));
}

}  // namespace

void ListItemPresenter::Init() {
    if (_init) return;
    ListItem* view = gameObject()->GetComponent<ListItem>();
    _view = view;
    // The casts give null for a simpler tile: a ListItemCount fills _view and _viewCount but
    // leaves _viewFull empty. Without a tile all three stay empty.
    _viewCount = dynamic_cast<ListItemCount*>(view);
    _viewFull = dynamic_cast<ListItemFull*>(view);
    // Set even when no tile was found, so a tile added to the object afterwards is not picked up.
    _init = true;
}

ListItem* ListItemPresenter::View() {
    Init();
    return _view.Get();
}

ListItemCount* ListItemPresenter::ViewCount() {
    Init();
    return _viewCount.Get();
}

ListItemFull* ListItemPresenter::ViewFull() {
    Init();
    return _viewFull.Get();
}

void ListItemPresenter::Setup(const SubclassConsumableItems& wcItem) {
    Init();
    ListItem* view = _view.Get();
    if (!view) return;
    view->SetIcon(ITEM_ICON_PREFIX + wcItem.Id);
    // The part tag may stand anywhere in the list, while the info line uses the first tag alone.
    // Types of "ring" and "part" give the part border with the text for item_tag_ring; an empty
    // list gives the simple border and item_tag_all.
    const bool isPart = std::find(wcItem.Types.begin(), wcItem.Types.end(), PART_TAG) != wcItem.Types.end();
    ShowBorder(*view, wcItem.Rarity, isPart ? TypeBorder::Part : TypeBorder::Simple);
    if (ListItemFull* full = _viewFull.Get()) {
        const LocalizationService& localization = LocalizationService::Instance();
        full->SetName(localization.GetValue(wcItem.Name));
        const std::string tag = wcItem.Types.empty() ? ALL_TAG : wcItem.Types.front();
        full->SetInfo(localization.GetValue(ITEM_TAG_PREFIX + tag));
    }
}

void ListItemPresenter::Setup(int count, const SubclassConsumableItems& wcItem) {
    Setup(wcItem);
    // _viewCount is ready here because the call above ran Init.
    if (ListItemCount* counted = _viewCount.Get()) counted->SetCountCompact(count);
}

void ListItemPresenter::Setup(const SubclassSpend& spend, const SubclassConsumableItems& wcItem) {
    Setup(spend.Count, wcItem);
}

void ListItemPresenter::Setup(const SubclassReward& reward, const SubclassConsumableItems& wcItem) {
    Setup(reward.Count, wcItem);
}

void ListItemPresenter::Setup(const SubclassChestDescription& chestInside,
                              const SubclassConsumableItems* wcItem) {
    // A known item is shown from its own record and the entry adds only its count. Otherwise the
    // entry's rarity and text go with the unknown icon, and the info line is left as it was. Both
    // branches run Init, which the count below relies on.
    if (wcItem) {
        Setup(*wcItem);
    } else {
        Init();
        if (ListItem* view = _view.Get()) {
            view->SetIcon(UNKNOWN_ITEM_ICON);
            ShowBorder(*view, chestInside.Rarity, TypeBorder::Simple);
        }
        if (ListItemFull* full = _viewFull.Get())
            full->SetName(LocalizationService::Instance().GetValue(chestInside.Text));
    }
    if (ListItemCount* counted = _viewCount.Get()) counted->SetCountCompact(chestInside.Count);
}

void ListItemPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_view", _view);
    visitor.Reference("_viewCount", _viewCount);
    visitor.Reference("_viewFull", _viewFull);
    // Visited along with the three references: a true flag without them would make Init skip the
    // look-up and leave the accessors null.
    visitor.Field("_init", _init);
}

void ListItemPresenter::SetIcon(const std::string& iconPath) {
    if (ListItem* view = View()) view->SetIcon(iconPath);
}

void ListItemPresenter::SetName(const std::string& name) {
    if (ListItemFull* view = ViewFull()) view->SetName(name);
}

void ListItemPresenter::SetCount(int count) {
    // The plain number, unlike the Setup overloads: 1500 shows as 1500, not 1K.
    if (ListItemCount* view = ViewCount()) view->SetCount(count);
}

// The tile is found on first use, also by these readers.
engine::Image* ListItemPresenter::IconImage() const {
    // The interface makes the readers const, but View may run Init, which writes members, hence
    // the cast.
    ListItem* view = const_cast<ListItemPresenter*>(this)->View();
    return view ? view->IconImage() : nullptr;
}

engine::TextBase* ListItemPresenter::CountText() const {
    ListItemCount* view = const_cast<ListItemPresenter*>(this)->ViewCount();
    return view ? view->CountText() : nullptr;
}

engine::TextBase* ListItemPresenter::InfoText() const {
    ListItemFull* view = const_cast<ListItemPresenter*>(this)->ViewFull();
    return view ? view->InfoText() : nullptr;
}
