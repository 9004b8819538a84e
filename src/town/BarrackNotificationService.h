#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "creatures/IBarrackNews.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

struct SubclassCreaturesTownInfo;

// The barrack's news of every owned creature: grade-slot items it could equip now or craft
// now, a talent it could learn now, readiness to grade up and to evolve. Against what the
// player has looked at in the barrack (kept in the player's client data) it gives the
// barrack building's badge, each creature's badge and its two tabs' badges, and announces a
// creature whose badge may have changed. Recomputed on every inventory and owned-creature
// change; the queries only look up. One for the run, made on first use. Main thread only.
class BarrackNotificationService : public IBarrackNews {
public:
    static constexpr const char* ITEMS_TO_EQUIP_SEE = "ITEMS_TO_EQUIP_SEE";
    static constexpr const char* ITEMS_TO_CRAFT_SEE = "ITEMS_TO_CRAFT_SEE";
    static constexpr const char* TALLENTS_TI_BUY_SEE = "TALLENTS_TI_BUY_SEE";
    static constexpr const char* GETREADY_TO_EVOLUTION_SEE = "GETREADY_TO_EVOLUTION_SEE";
    static constexpr const char* TALENTS_POSTFIX = "_talents";

    using ItemsByCreature = std::map<std::string, std::set<std::string>>;

    static BarrackNotificationService& Instance();
    // The same service, for a holder that may outlive a reset of it.
    static std::shared_ptr<BarrackNotificationService> Shared();
    // A fresh service in place of the one there is, read again from the client data.
    static void Reset();

    ~BarrackNotificationService() override;

    rx::ReadOnlyReactiveProperty<NotificationState> BarrackHaveNews() const { return _barrackHaveNews; }

    rx::Observable<std::string> BarrackCreatureNews() const override;
    NotificationState GetAssessmentForCreature(const std::string& id) const override;
    NotificationState GetAssessmentForCreatureGradesAndEvolutionTab(const std::string& id) const override;
    NotificationState GetAssessmentForCreatureTalentsTab(const std::string& id) const override;
    void SeeCreatureGradesAndEvolutionInBarrack(const std::string& id) override;
    void SeeCreatureTalentsInBarrack(const std::string& id) override;

    NotificationState GetAssessmentForBuilding() const;

    const ItemsByCreature& ItemsToEquipExists() const { return _itemsToEquipExists; }
    const ItemsByCreature& ItemsToCraftExists() const { return _itemsToCraftExists; }
    const std::vector<std::string>& TalentsToBuyExists() const { return _talentsToBuyExists; }
    const std::vector<std::string>& GetreadyToEvolutionExists() const { return _getreadyToEvolutionExists; }
    const std::vector<std::string>& GetreadyToGradeExists() const { return _getreadyToGradeExists; }
    const ItemsByCreature& ItemsToEquipSee() const { return _itemsToEquipSee; }
    const ItemsByCreature& ItemsToCraftSee() const { return _itemsToCraftSee; }
    const std::vector<std::string>& TalentsToBuySee() const { return _talentsToBuySee; }
    const std::vector<std::string>& GetreadyToEvolutionSee() const { return _getreadyToEvolutionSee; }

    // Computes the news again from the caches (the caches' change events call it).
    void Recompute();

private:
    BarrackNotificationService();

    using StateList = std::vector<std::pair<std::string, NotificationState>>;
    StateList ComplexStateList() const;
    void Announce(const std::string& id);
    void StopFollowing();
    static bool Contains(const std::vector<std::string>& list, const std::string& id);

    ItemsByCreature _itemsToCraftExists;
    ItemsByCreature _itemsToEquipExists;
    std::vector<std::string> _talentsToBuyExists;
    std::vector<std::string> _getreadyToEvolutionExists;
    std::vector<std::string> _getreadyToGradeExists;
    rx::ReactiveProperty<NotificationState> _barrackHaveNews{NotificationState::Nothing};
    rx::ReactiveProperty<std::string> _barrackCreatureNews{std::string()};
    ItemsByCreature _itemsToEquipSee;
    ItemsByCreature _itemsToCraftSee;
    std::vector<std::string> _talentsToBuySee;
    std::vector<std::string> _getreadyToEvolutionSee;

    rx::Disposable _inventoryChanged;
    rx::Disposable _creaturesChanged;
    rx::Disposable _quitting;
};
