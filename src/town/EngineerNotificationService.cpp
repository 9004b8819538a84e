/*
 * Derives the workshop's badges by comparing, per building, the bonus keys it has reached with
 * those the player has seen, and by checking whether the next upgrade can be paid for. Each change
 * of the buildings' upgrades rebuilds the reached keys and then the shared flag; SeeNewBonuses
 * extends the seen keys, stores them and refreshes the flag. The query methods work from the
 * current state at each call and keep no result.
 */
#include "town/EngineerNotificationService.h"

#include <algorithm>
#include <charconv>

#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "town/BuildingsService.h"
#include "town/NoticeStorage.h"

namespace {

// For example, id "attack" at level 3 gives "attack3". Reached and seen keys are compared as text
// and the seen ones are stored, so changing this format would make bonuses already seen count as
// new.
std::string BonusKey(const std::string& bonusId, int level) {
    return bonusId + std::to_string(level);
}

}  // namespace

// The seen keys are loaded before Rule reads them. No reached keys exist yet, so the first value
// is InProgress or Nothing; New can appear only after an upgrade change.
EngineerNotificationService::EngineerNotificationService() {
    _seeBuildingBonuses = NoticeStorage::Load<BonusKeys>(BUILDS_UPGRADESv2_SEEN);
    _avaliableUpgradeFlag.SetValue(Rule());
    _upgradesChanged =
        BuildingsService::Instance().OnChangeUpgradeBuildings().Add([this] { UpgradesChanged(); });
}

EngineerNotificationService::~EngineerNotificationService() {
    // The callback captures this, so it must not outlive the object.
    _upgradesChanged.Dispose();
}

void EngineerNotificationService::UpgradesChanged() {
    // The reached bonuses first, so that the workshop's badge shows the ones just reached.
    for (const auto& [id, building] : BuildingsService::Instance().Buildings()) {
        if (!building) continue;
        std::set<std::string> reached;
        // Gathers the keys of the bonuses at or below the building's level: at level 3, bonuses of
        // levels 1 and 3 are taken and one of level 5 is not.
        for (const SubclassBuildingBonuses& bonus :
             WorldConfigCacheService::Instance().Cache().BuildingBonuses)
            if (bonus.BuildingId == id && bonus.Level <= building->Level.Value())
                reached.insert(BonusKey(bonus.Id, bonus.Level));
        // A building without reached bonuses keeps what it had.
        if (!reached.empty()) _existsBuildingBonuses[id] = std::move(reached);
    }
    _avaliableUpgradeFlag.SetValue(Rule());
}

NotificationState EngineerNotificationService::Rule() const {
    // std::max compares the enum's numeric values, so they have to rank Nothing below InProgress
    // below New. Without buildings the result is Nothing.
    NotificationState highest = NotificationState::Nothing;
    for (const auto& [id, building] : BuildingsService::Instance().Buildings())
        highest = std::max(highest, GetAssessmentForBuilding(id));
    return highest;
}

NotificationState EngineerNotificationService::GetAssessmentForBuilding(const std::string& buildingId) const {
    const NotificationState byUpgrade = GetAvaliableUpgradeForBuilding(buildingId)
                                            ? NotificationState::InProgress
                                            : NotificationState::Nothing;
    const auto exists = _existsBuildingBonuses.find(buildingId);
    if (exists == _existsBuildingBonuses.end()) return byUpgrade;
    const auto seen = _seeBuildingBonuses.find(buildingId);
    // std::includes needs sorted ranges, which std::set provides. With "a1" and "a2" reached and
    // only "a1" seen the building is New; extra seen keys do no harm. A building with no seen
    // entry is New too, since reached sets are stored only when not empty.
    if (seen != _seeBuildingBonuses.end() &&
        std::includes(seen->second.begin(), seen->second.end(), exists->second.begin(), exists->second.end()))
        return byUpgrade;
    return NotificationState::New;
}

bool EngineerNotificationService::GetAvaliableUpgradeForBuilding(const std::string& buildingId) const {
    const auto& buildings = BuildingsService::Instance().Buildings();
    const BuildingsService::Building* workshop = buildings.Find(BuildingsService::WORKSHOP_ID);
    // Two tests are needed for each lookup: the id may be unknown, or its entry may hold a null
    // building.
    if (!workshop || !*workshop || (*workshop)->IsLocked.Value()) return false;
    const BuildingsService::Building* building = buildings.Find(buildingId);
    if (!building || !*building) return false;
    const auto& offer = (*building)->Upgrades.Value();
    if (!offer || !offer->BuildingUpgrade || !offer->BuildingUpgrade->UpgradeAvailable) return false;
    const InventoryService& inventory = InventoryService::Instance();
    // Each item of the price must be held in full, an exact amount being enough: a price of 100
    // and 5 fails with 100 and 4 held. An empty price passes.
    return std::all_of(
        offer->BuildingUpgrade->Spend.begin(), offer->BuildingUpgrade->Spend.end(),
        [&](const SubclassSpend& spend) { return inventory.GetCountItem(spend.Id) >= spend.Count; });
}

int EngineerNotificationService::GetAvaliableUpgrade() const {
    int count = 0;
    for (const auto& [id, building] : BuildingsService::Instance().Buildings())
        if (GetAvaliableUpgradeForBuilding(id)) ++count;
    return count;
}

void EngineerNotificationService::SeeNewBonuses(const std::string& buildingId, const std::string& bonusId,
                                                const std::string& levelStr) {
    int level = 0;
    const auto [end, error] = std::from_chars(levelStr.data(), levelStr.data() + levelStr.size(), level);
    // The whole text must be a number: "3a" stops early and is refused, as are an empty text and a
    // value too large for int. "0" or a negative number parses, but the loop below then marks
    // nothing.
    if (error != std::errc() || end != levelStr.data() + levelStr.size()) return;
    bool added = false;
    // Lower levels are marked as well, because the reached keys include them: level "3" of
    // "attack" marks "attack1", "attack2" and "attack3".
    for (int i = 1; i <= level; ++i) {
        std::set<std::string>& seen = _seeBuildingBonuses[buildingId];
        // The insertion stands first so that it runs at every level; with `added` in front, the
        // short circuit would skip the levels after the first new one.
        added = seen.insert(BonusKey(bonusId, i)).second || added;
    }
    if (!added) return;
    NoticeStorage::Save(BUILDS_UPGRADESv2_SEEN, _seeBuildingBonuses);
    _avaliableUpgradeFlag.SetValue(Rule());
}
