#pragma once

#include <map>
#include <set>
#include <string>

#include "core/storage/NotificationState.h"
#include "engine/core/Singleton.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

// The workshop's badges. A building is New while it has reached bonuses (the world's building
// bonuses its level grants) that the player has not looked at in the workshop, else
// InProgress while its next upgrade can be paid for now; the workshop shows the highest. A
// bonus key is the bonus id followed by the level in decimal. What was seen is kept in the
// player's client data. One for the run, made on first use; main thread only.
class EngineerNotificationService : public engine::Singleton<EngineerNotificationService> {
public:
    static constexpr const char* BUILDS_UPGRADESv2_SEEN = "BUILDS_UPGRADESv2_SEEN";

    using BonusKeys = std::map<std::string, std::set<std::string>>;

    rx::ReadOnlyReactiveProperty<NotificationState> AvaliableUpgradeFlag() const {
        return _avaliableUpgradeFlag;
    }

    NotificationState GetAssessmentForBuilding(const std::string& buildingId) const;
    // False while the workshop is locked or not in the model; else whether the building's
    // offer is available and its whole price is held.
    bool GetAvaliableUpgradeForBuilding(const std::string& buildingId) const;
    // The number of buildings whose upgrade is available (0 while the workshop is locked).
    int GetAvaliableUpgrade() const;
    // Marks the keys of the bonus for the levels 1 to `levelStr` as seen; stored when one
    // was new. A text that is no decimal level marks nothing.
    void SeeNewBonuses(const std::string& buildingId, const std::string& bonusId,
                       const std::string& levelStr);

    const BonusKeys& SeeBuildingBonuses() const { return _seeBuildingBonuses; }
    const BonusKeys& ExistsBuildingBonuses() const { return _existsBuildingBonuses; }

    ~EngineerNotificationService();

private:
    friend class engine::Singleton<EngineerNotificationService>;
    EngineerNotificationService();

    NotificationState Rule() const;
    void UpgradesChanged();

    rx::ReactiveProperty<NotificationState> _avaliableUpgradeFlag{NotificationState::Nothing};
    BonusKeys _seeBuildingBonuses;
    BonusKeys _existsBuildingBonuses;
    rx::Disposable _upgradesChanged;
};
