/*
 * Turns inventory and creature data into badge states by comparing two groups of lists: what each
 * creature could do now (the Exists lists) and what the player has already looked at (the See
 * lists). A change event runs Recompute, which rebuilds the first group, drops outdated talent and
 * evolution looks, sets the building's badge and announces the creatures whose state differs. The
 * See methods go the other way: they copy current news into the second group, save it and refresh
 * the badge. In the assessments New stands for news not looked at yet, and InProgress for news
 * that remains after the look.
 */
#include "town/BarrackNotificationService.h"

#include <algorithm>
#include <utility>

#include "core/caches/CreaturesCacheService.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemRecipeLookup.h"
#include "engine/core/Application.h"
#include "engine/core/Singletons.h"
#include "town/NoticeStorage.h"

namespace {

// Gives the slot a type of its own, which is the key ResettableState is asked with.
struct ServiceSlot {
    std::shared_ptr<BarrackNotificationService> service;
};

std::shared_ptr<BarrackNotificationService>& Slot() {
    return engine::ResettableState<ServiceSlot>().service;
}

// True when `seen` holds every one of `news`.
bool Covers(const BarrackNotificationService::ItemsByCreature& seen, const std::string& id,
            const std::set<std::string>& news) {
    // std::includes needs both ranges sorted, which std::set guarantees. With seen {a, b}, the
    // news {a} is covered and {a, c} is not; a creature with no seen entry covers nothing.
    const auto it = seen.find(id);
    if (it == seen.end()) return false;
    return std::includes(it->second.begin(), it->second.end(), news.begin(), news.end());
}

// Returns a pointer into the map, or null when the creature has no entry. Recompute adds an entry
// only together with an item, so for the Exists maps a non-null result also means a non-empty set.
const std::set<std::string>* Find(const BarrackNotificationService::ItemsByCreature& map,
                                  const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

BarrackNotificationService& BarrackNotificationService::Instance() {
    return *Shared();
}

std::shared_ptr<BarrackNotificationService> BarrackNotificationService::Shared() {
    if (!Slot()) Reset();
    return Slot();
}

void BarrackNotificationService::Reset() {
    // The old service may live on through a pointer taken from Shared(), so it is told to stop
    // here and not left to its destructor. Otherwise two services would recompute on each change.
    if (const auto old = std::exchange(Slot(), nullptr)) old->StopFollowing();
    // The constructor is private, so std::make_shared could not reach it.
    Slot() = std::shared_ptr<BarrackNotificationService>(new BarrackNotificationService());
}

// The seen lists are loaded before the first Recompute, because that call judges the building's
// badge against them and prunes two of them. Loading later would show old news as New.
BarrackNotificationService::BarrackNotificationService() {
    _inventoryChanged = InventoryService::Instance().OnChanged().Add([this] { Recompute(); });
    _creaturesChanged = CreaturesCacheService::Instance().OnChanged().Add([this] { Recompute(); });
    _quitting = engine::Application::quitting().Add([this] { StopFollowing(); });
    _itemsToEquipSee = NoticeStorage::Load<ItemsByCreature>(ITEMS_TO_EQUIP_SEE);
    _itemsToCraftSee = NoticeStorage::Load<ItemsByCreature>(ITEMS_TO_CRAFT_SEE);
    _talentsToBuySee = NoticeStorage::Load<std::vector<std::string>>(TALLENTS_TI_BUY_SEE);
    _getreadyToEvolutionSee = NoticeStorage::Load<std::vector<std::string>>(GETREADY_TO_EVOLUTION_SEE);
    Recompute();
}

BarrackNotificationService::~BarrackNotificationService() {
    StopFollowing();
}

// The handlers capture this, so they must be gone before the object is. Reset, quitting and the
// destructor all come through here, so one service can pass more than once.
void BarrackNotificationService::StopFollowing() {
    _inventoryChanged.Dispose();
    _creaturesChanged.Dispose();
    _quitting.Dispose();
}

bool BarrackNotificationService::Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

rx::Observable<std::string> BarrackNotificationService::BarrackCreatureNews() const {
    return _barrackCreatureNews.AsObservable();
}

NotificationState BarrackNotificationService::GetAssessmentForCreatureTalentsTab(
    const std::string& id) const {
    if (!Contains(_talentsToBuyExists, id)) return NotificationState::Nothing;
    return Contains(_talentsToBuySee, id) ? NotificationState::InProgress : NotificationState::New;
}

// Only an evolution not yet looked at gives New here. A seen evolution, readiness to grade or an
// item to equip gives InProgress.
NotificationState BarrackNotificationService::GetAssessmentForCreatureGradesAndEvolutionTab(
    const std::string& id) const {
    const bool evolves = Contains(_getreadyToEvolutionExists, id);
    if (evolves && !Contains(_getreadyToEvolutionSee, id)) return NotificationState::New;
    if (evolves || Contains(_getreadyToGradeExists, id)) return NotificationState::InProgress;
    if (Find(_itemsToEquipExists, id)) return NotificationState::InProgress;
    return NotificationState::Nothing;
}

NotificationState BarrackNotificationService::GetAssessmentForCreature(const std::string& id) const {
    const std::set<std::string>* equip = Find(_itemsToEquipExists, id);
    const std::set<std::string>* craft = Find(_itemsToCraftExists, id);
    // One unseen item is enough for New: equip news {a, c} against seen {a} gives New, and once
    // the look has stored {a, c} the same news gives InProgress.
    if ((equip && !Covers(_itemsToEquipSee, id, *equip)) ||
        (craft && !Covers(_itemsToCraftSee, id, *craft)) ||
        GetAssessmentForCreatureTalentsTab(id) == NotificationState::New)
        return NotificationState::New;
    if (equip || craft || Contains(_talentsToBuyExists, id) || Contains(_getreadyToGradeExists, id) ||
        Contains(_getreadyToEvolutionExists, id))
        return NotificationState::InProgress;
    return NotificationState::Nothing;
}

// Lists the creatures first and their talent tabs after them, both in cache order. With creatures
// x and y the entries are x, y, x_talents, y_talents, and Recompute relies on this fixed order to
// compare two lists by position.
BarrackNotificationService::StateList BarrackNotificationService::ComplexStateList() const {
    const auto& creatures = CreaturesCacheService::Instance().CreaturesCache;
    StateList list;
    list.reserve(static_cast<std::size_t>(creatures.Count()) * 2);
    for (const auto& [id, creature] : creatures) list.emplace_back(id, GetAssessmentForCreature(id));
    for (const auto& [id, creature] : creatures)
        list.emplace_back(id + TALENTS_POSTFIX, GetAssessmentForCreatureTalentsTab(id));
    return list;
}

// Reads the stored lists, so callers must update those before asking, or the badge shows the state
// before the change.
NotificationState BarrackNotificationService::GetAssessmentForBuilding() const {
    const StateList list = ComplexStateList();
    if (std::any_of(list.begin(), list.end(),
                    [](const auto& pair) { return pair.second == NotificationState::New; }))
        return NotificationState::New;
    if (!_itemsToEquipExists.empty() || !_itemsToCraftExists.empty() || !_talentsToBuyExists.empty())
        return NotificationState::InProgress;
    return NotificationState::Nothing;
}

void BarrackNotificationService::Recompute() {
    // Taken while the old lists still stand; after the moves below the earlier states could not be
    // worked out any more.
    const StateList before = ComplexStateList();

    const InventoryService& inventory = InventoryService::Instance();
    const auto held = [&inventory](const std::string& item, int count) {
        return inventory.GetCountItem(item) >= count;
    };
    ItemsByCreature equip;
    ItemsByCreature craft;
    std::vector<std::string> talents;
    std::vector<std::string> grades;
    std::vector<std::string> evolutions;
    for (const auto& [id, creature] : CreaturesCacheService::Instance().CreaturesCache) {
        bool allEquipped = true;
        for (const SubclassCurrentGradeSlots& slot : creature.CurrentGradeSlots) {
            // A filled slot needs nothing. An empty one rules out grading up even when it names no
            // required item.
            if (!slot.Equip.empty()) continue;
            allEquipped = false;
            if (slot.RequiredItem.empty()) continue;
            // A held item counts as equip news only; the recipe is tried just for an item that is
            // not held, so one item is never in both sets of a creature. Two slots that need the
            // same item make one entry.
            if (held(slot.RequiredItem, 1)) {
                equip[id].insert(slot.RequiredItem);
            } else {
                const SubclassRecipes* recipe = ItemRecipeLookup::FirstRewarding(slot.RequiredItem);
                if (recipe && inventory.CheckRecipeRecursi(recipe, 1)) craft[id].insert(slot.RequiredItem);
            }
        }
        // Needs a free point and the full price: with 3 of 5 points used and a price of 10,
        // holding 10 makes it news and holding 9 does not.
        const SubclassTalent& talent = creature.Talent;
        if (talent.PointUsed < talent.PointMax && held(talent.Spend.Id, talent.Spend.Count))
            talents.push_back(id);
        // Still true when no slot was empty, which includes a creature that has no slots at all.
        if (allEquipped) grades.push_back(id);
        const auto& spend = creature.Evolution.Spend;
        if (spend && held(spend->Id, spend->Count)) evolutions.push_back(id);
    }

    _itemsToEquipExists = std::move(equip);
    _itemsToCraftExists = std::move(craft);
    _talentsToBuyExists = std::move(talents);
    // A creature that lost its news is news again when it comes back; saved at the next look.
    std::erase_if(_talentsToBuySee,
                  [this](const std::string& id) { return !Contains(_talentsToBuyExists, id); });
    _getreadyToGradeExists = std::move(grades);
    _getreadyToEvolutionExists = std::move(evolutions);
    std::erase_if(_getreadyToEvolutionSee,
                  [this](const std::string& id) { return !Contains(_getreadyToEvolutionExists, id); });

    // Set after the lists are replaced and pruned, since the assessment reads them.
    _barrackHaveNews.SetValue(GetAssessmentForBuilding());

    const StateList after = ComplexStateList();
    // Entries are compared by index, and the shorter length keeps the loop inside both lists.
    const std::size_t common = std::min(before.size(), after.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < common; ++i)
        if (before[i].second != after[i].second) {
            // The postfix is cut off so that listeners get a plain creature id: x_talents is
            // announced as x. If both entries of x changed, x is announced twice.
            std::string id = after[i].first;
            if (id.ends_with(TALENTS_POSTFIX))
                id.resize(id.size() - std::char_traits<char>::length(TALENTS_POSTFIX));
            changed.push_back(std::move(id));
        }
    // Announced after every change is in place: a listener may ask anything.
    for (const std::string& id : changed) Announce(id);
}

void BarrackNotificationService::Announce(const std::string& id) {
    // The same id can come twice in a row, and a plain SetValue may treat an equal value as no
    // change, so the notification is forced.
    _barrackCreatureNews.SetValueAndForceNotify(id);
}

void BarrackNotificationService::SeeCreatureGradesAndEvolutionInBarrack(const std::string& id) {
    bool changed = false;
    if (const std::set<std::string>* equip = Find(_itemsToEquipExists, id)) {
        // Replaces the earlier set and does not add to it. If {a} was seen and the news is now
        // {b}, the look leaves {b}, and a counts as unseen if it returns.
        _itemsToEquipSee[id] = *equip;
        NoticeStorage::Save(ITEMS_TO_EQUIP_SEE, _itemsToEquipSee);
        changed = true;
    }
    if (const std::set<std::string>* craft = Find(_itemsToCraftExists, id)) {
        _itemsToCraftSee[id] = *craft;
        NoticeStorage::Save(ITEMS_TO_CRAFT_SEE, _itemsToCraftSee);
        changed = true;
    }
    // The second test keeps an id from being stored twice and avoids a save when nothing is new.
    if (Contains(_getreadyToEvolutionExists, id) && !Contains(_getreadyToEvolutionSee, id)) {
        _getreadyToEvolutionSee.push_back(id);
        NoticeStorage::Save(GETREADY_TO_EVOLUTION_SEE, _getreadyToEvolutionSee);
        changed = true;
    }
    // Comes after the seen lists are updated, so the building's badge already reflects this look
    // when the creature is announced.
    _barrackHaveNews.SetValue(GetAssessmentForBuilding());
    if (changed) Announce(id);
}

// Only the first look at a creature's talent news is stored, saved and announced; a later one just
// sets the building's badge again. Recompute forgets the look once the talent is no longer
// affordable or has no free points.
void BarrackNotificationService::SeeCreatureTalentsInBarrack(const std::string& id) {
    if (Contains(_talentsToBuyExists, id) && !Contains(_talentsToBuySee, id)) {
        _talentsToBuySee.push_back(id);
        NoticeStorage::Save(TALLENTS_TI_BUY_SEE, _talentsToBuySee);
        _barrackHaveNews.SetValue(GetAssessmentForBuilding());
        Announce(id);
        return;
    }
    _barrackHaveNews.SetValue(GetAssessmentForBuilding());
}
