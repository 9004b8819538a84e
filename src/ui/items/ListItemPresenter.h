#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/SubclassChestDescription.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"
#include "ui/items/IItemTile.h"
#include "ui/items/ListItem.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemFull.h"

// Fills whichever item tile sits on its object from an item of the world configuration, a
// reward, a price or a chest entry. The tile is looked up once, on first use. It is also the
// tile the item details views fill.
class ListItemPresenter : public engine::MonoBehaviour, public IItemTile {
public:
    static constexpr const char* ITEM_ICON_PREFIX = "item/";
    static constexpr const char* UNKNOWN_ITEM_ICON = "item/unknown";
    static constexpr const char* ITEM_TAG_PREFIX = "item_tag_";
    static constexpr const char* ALL_TAG = "all";
    static constexpr const char* PART_TAG = "part";

    ListItem* View();
    ListItemCount* ViewCount();
    ListItemFull* ViewFull();

    void Init();
    void Setup(const SubclassConsumableItems& wcItem) override;
    void Setup(int count, const SubclassConsumableItems& wcItem);
    void Setup(const SubclassSpend& spend, const SubclassConsumableItems& wcItem);
    void Setup(const SubclassReward& reward, const SubclassConsumableItems& wcItem);
    // `wcItem` is null for an entry the world configuration does not know.
    void Setup(const SubclassChestDescription& chestInside, const SubclassConsumableItems* wcItem) override;

    void SetIcon(const std::string& iconPath) override;
    void SetName(const std::string& name) override;
    void SetCount(int count) override;
    engine::Image* IconImage() const override;
    engine::TextBase* CountText() const override;
    engine::TextBase* InfoText() const override;

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<ListItem> _view;
    engine::Ref<ListItemCount> _viewCount;
    engine::Ref<ListItemFull> _viewFull;
    bool _init = false;
};
