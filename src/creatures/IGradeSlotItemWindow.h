#pragma once

#include <string>
#include <vector>

#include "rx/Event.h"

namespace engine {
class Transform;
}

// What the barrack asks of its grade-slot item window (a component on the window template's
// root): the slot it is about, and its confirmed equips and crafts.
class IGradeSlotItemWindow {
public:
    virtual ~IGradeSlotItemWindow() = default;
    virtual void SetItem(const std::string& creatureId, const std::string& id, bool isEquiped,
                         int slotId) = 0;
    virtual const rx::Event<>& OnEquiped() const = 0;
    virtual const rx::Event<std::string>& OnItemCreated() const = 0;
    // The tiles of the recipe's rewards, where a craft's sparkles go.
    virtual std::vector<engine::Transform*> RewardTiles() const = 0;
};
