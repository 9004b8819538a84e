#pragma once

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassMissions.h"
#include "rx/CompositeDisposable.h"
#include "ui/items/IItemTile.h"
#include "ui/widgets/VColorButton.h"

// The panel that explains one item of the world configuration: its tile with the live held
// count, its description, the missions the player can replay to obtain it, and its
// characteristics above zero. The go-to-map button opens the map with those missions
// highlighted.
class VItemDetailsView : public engine::MonoBehaviour {
public:
    static constexpr const char* NO_AVAILABLE_MISSIONS_KEY = "item_drop_no_available_missions_label";
    static constexpr const char* MAP_SCENE = "Map";

    // The item tile (a full tile with name, info and count); null when the object carries
    // none.
    IItemTile* Item() const;

    // Replaces the item shown and its held-count subscription, then shows the panel.
    void Setup(const SubclassConsumableItems& wcItem);
    // Bound to the drop button's click in the scene.
    void OnClickGotoMap();

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void ShowDrop();
    // The mission a source names when the player can replay it: it exists, is repeatable,
    // and its marker is in the player's map progress; else null.
    static const SubclassMissions* AvailableMission(const SubclassFromMissions& source);

    engine::Ref<engine::TextBase> _itemDescription;
    engine::Ref<engine::TextBase> _itemDropDescription;
    engine::Ref<engine::TextBase> _itemType;
    engine::Ref<VColorButton> _dropButton;
    engine::Ref<engine::Transform> _characteristicsGrid;
    engine::Ref<engine::Component> _itemList;
    SubclassConsumableItems _wcItem;
    rx::CompositeDisposable _subscribeHandler;
};
