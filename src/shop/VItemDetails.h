#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "ui/items/IItemTile.h"

// The item-details popup's view: the header tile, the rows under it, the OK button and the
// description.
class VItemDetails : public engine::MonoBehaviour {
public:
    // Child 0 is the row template; every row carries an item tile.
    engine::Transform* Container() const { return _container.Get(); }
    engine::Button* ButtonOk() const { return _button.Get(); }
    // The header tile; null when the header carries none.
    IItemTile* FromItem() const;

    void SetDescription(const std::string& text);
    // The description text's parent object.
    void SetIsDescriptionVisible(bool visible);
    // The header tile's count text.
    void SetIsCountVisible(bool visible);
    // The parent object of the header tile's info text.
    void SetIsTypeVisible(bool visible);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Component> _fromItem;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::TextBase> _description;
};
