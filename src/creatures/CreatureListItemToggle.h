#pragma once

#include "engine/core/Ref.h"
#include "ui/items/CreatureListItem.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UIWithNotice.h"

// The selectable creature cell of the barrack's list, with its badge.
class CreatureListItemToggle : public CreatureListItem {
public:
    // The row toggle on the same object, looked up at first use.
    ListItemToggle* ItemToggle();
    UIWithNotice* Notice() const { return _notice.Get(); }
    void SetNotice(UIWithNotice* notice) { _notice = notice; }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<ListItemToggle> _itemToggle;
    engine::Ref<UIWithNotice> _notice;
};
