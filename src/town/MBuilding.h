#pragma once

#include <memory>
#include <string>

#include "net/api/SubclassBuildings.h"
#include "net/api/SubclassTownUpgrades.h"
#include "rx/ReactiveProperty.h"

// One town building as the server last described it. Views observe its properties; each
// notifies only when its value changes (a new upgrade offer always notifies).
class MBuilding {
public:
    explicit MBuilding(const SubclassBuildings& record);

    // Locked exactly when the record's lock carries a description.
    static bool IsLockedRecord(const SubclassBuildings& record);
    // The localized lock text; empty for an unlocked record.
    static std::string LockedText(const SubclassBuildings& record);

    // Takes the record's lock, level, lock text and name, in that order.
    void Update(const SubclassBuildings& record);

    const std::string Id;
    rx::ReactiveProperty<bool> IsLocked;
    rx::ReactiveProperty<int> Level;
    rx::ReactiveProperty<std::string> LockedDescription;
    rx::ReactiveProperty<std::string> Name;
    // The workshop's next offer for this building; null until an upgrade view names it.
    rx::ReactiveProperty<std::shared_ptr<const SubclassTownUpgrades>> Upgrades;
};
