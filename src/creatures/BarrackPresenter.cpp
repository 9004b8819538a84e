/*
 * Runs the barrack window: it reads creature records from the shared cache, shows the chosen one
 * through the Barrack view and sends its evolve, grade and talent requests. SetSelectedCreature is
 * the hub: it copies the record into _currentCreature, fills the panels and binds the buttons,
 * with subscriptions held in sets that are cleared before the next binding. A creature is
 * addressed by its position in the cache, which list cells mirror through their sibling index.
 * Requests run one batch at a time; a reply updates the cache and then redraws from the fresh
 * record.
 */
#include "creatures/BarrackPresenter.h"

#include <algorithm>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/CreatureActionBatch.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemRecipeLookup.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ServerRequest.h"
#include "rx/detail/ObservableTime.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/items/ListItemCount.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

// Values of BuildingsService::ActionOpeningBuilding that choose the tab the window opens on.
constexpr const char* CHARACTERISTICS_LINK = "characteristics";
constexpr const char* TALENTS_LINK = "talents";
// Slots that must be equipped before the grade button becomes available: with 5 of 6 it stays off.
constexpr int GRADE_SLOTS = 6;

void Play(const char* sound) {
    InterfaceSound::Play(sound);
}

// The first entry of the type wins, and the type must match exactly, case included.
int Resistance(const SubclassCreaturesTownInfo& creature, const std::string& type) {
    for (const auto& resistance : creature.Resistance)
        if (resistance.Type == type) return resistance.Current;
    // A record without that resistance shows 0 rather than nothing.
    return 0;
}

// The pointer leads into the given record's NodeData and dies with it, so callers that keep a node
// copy it.
const SubclassNodeData* NodeAt(const SubclassCreaturesTownInfo& creature, int branch, int x, int y) {
    for (const auto& node : creature.NodeData)
        if (node.BranchPosition.Branch == branch && node.BranchPosition.X == x && node.BranchPosition.Y == y)
            return &node;
    return nullptr;
}

const SubclassNodeData* NodeById(const SubclassCreaturesTownInfo& creature, const std::string& id) {
    for (const auto& node : creature.NodeData)
        if (node.Id == id) return &node;
    return nullptr;
}

// Null when the reply does not contain the creature; otherwise a pointer into the given records,
// good for as long as they are.
const SubclassCreaturesTownInfo* RecordWithId(const std::vector<SubclassCreaturesTownInfo>& records,
                                              const std::string& id) {
    for (const auto& record : records)
        if (record.Id == id) return &record;
    return nullptr;
}

}  // namespace

// The view is not among these links, since View() finds it on the presenter's own object.
void BarrackPresenter::Configure(const Parts& parts) {
    _itemsCraftTemplate = parts.ItemsCraftTemplate;
    _closeWindowButton = parts.CloseWindowButton;
    _ParticleTemplate = parts.ParticleTemplate;
}

// Looked up on first use and then kept. A failed lookup is not remembered, so the next call tries
// again.
Barrack* BarrackPresenter::View() {
    if (!_view) _view = gameObject()->GetComponent<Barrack>();
    return _view.Get();
}

IBarrackTalents* BarrackPresenter::Talents() {
    Barrack* view = View();
    return view ? view->Talents() : nullptr;
}

// True when the view, its grades panel and the panel's preview are all there. OnEnable and
// OnDisable test it once and then follow that chain without further checks.
bool BarrackPresenter::HasStage() {
    Barrack* view = View();
    return view && view->CreatureGradesAndEvolutionsInfo() &&
           view->CreatureGradesAndEvolutionsInfo()->Preview();
}

// Copies the records in cache order, so position i here is position i in the cache. SetCreatures
// depends on that when it turns a cell's place into a cache position.
std::vector<SubclassCreaturesTownInfo> BarrackPresenter::CachedCreatures() {
    const auto& cache = CreaturesCacheService::Instance().CreaturesCache;
    std::vector<SubclassCreaturesTownInfo> records;
    records.reserve(static_cast<std::size_t>(cache.Count()));
    for (int i = 0; i < cache.Count(); ++i) records.push_back(cache.ValueAt(i));
    return records;
}

// Falls back to the first position when no creature is chosen or the chosen one has left the
// cache.
int BarrackPresenter::CurrentIndex() const {
    if (!_currentCreature) return 0;
    const auto& cache = CreaturesCacheService::Instance().CreaturesCache;
    return cache.ContainsKey(_currentCreature->Id) ? cache.IndexOfKey(_currentCreature->Id) : 0;
}

// Groups stand in the order in which their branch first appears, not by branch number: nodes of
// branches 2, 0, 2 give a first group with both nodes of branch 2 and a second with the node of
// branch 0.
IBarrackTalents::NodesByBranch BarrackPresenter::GroupByBranch(const std::vector<SubclassNodeData>& nodes) {
    IBarrackTalents::NodesByBranch groups;
    std::vector<int> branches;
    for (const auto& node : nodes) {
        // branches and groups grow together, so the place of a number in one is the place of its
        // group in the other.
        const auto at = std::find(branches.begin(), branches.end(), node.BranchPosition.Branch);
        if (at == branches.end()) {
            branches.push_back(node.BranchPosition.Branch);
            groups.push_back({node});
        } else {
            groups[static_cast<std::size_t>(at - branches.begin())].push_back(node);
        }
    }
    return groups;
}

// --- lifecycle ---

void BarrackPresenter::Awake() {
    // The tab listeners below take this Ref and check it, so one that fires after the presenter is
    // gone does nothing.
    engine::Ref<BarrackPresenter> self(this);
    if (_itemsCraftTemplate) {
        engine::GameObject* window =
            FullscreenCreator::Create<engine::Transform>(_itemsCraftTemplate.Get(), transform())
                ->gameObject();
        _itemsCraftWindow = window;
        if (auto* animation = window->GetComponent<VWindowAnimation>()) {
            animation->OnClosed()
                .Add(engine::WhileAlive(this, [](BarrackPresenter& me) {
                    // Set while the item window was open and something was equipped. The sparkle
                    // is placed at closing, on the slot that was selected.
                    if (me._WasEquipped) {
                        Barrack* view = me.View();
                        CreatureGradesAndEvolutions* grades =
                            view ? view->CreatureGradesAndEvolutionsInfo() : nullptr;
                        if (grades && grades->SelectedWearSlot())
                            me.PlaceParticle(grades->SelectedWearSlot()->transform(),
                                             me._RemovableGradeParticles);
                    }
                    // Cleared at every closing, or the next one without an equipped item would
                    // sparkle again.
                    me._WasEquipped = false;
                }))
                .AddTo(*this);
        }
    }
    Barrack* view = View();
    if (!view) return;
    BuildingsService::Building barrack;
    // Without a barrack among the town's buildings the title keeps what it had.
    if (BuildingsService::Instance().Buildings().TryGetValue(BuildingsService::BARRACK_ID, barrack) &&
        barrack)
        view->SetTitle(barrack->Name.Value());
    const auto clearOnTab = [self](engine::Toggle* tab) {
        if (!tab) return;
        tab->OnValueChangedAsObservable()
            .Subscribe([self](bool on) {
                // The tab that turns off reports as well and is ignored. The one that turns on
                // clears the sparkles of both lists, so none remain when the player comes back to
                // a tab.
                if (!self || !on) return;
                self->_ClearRemovableGradeParticles();
                self->_ClearRemovableTalentsParticles();
            })
            .AddTo(*self);
    };
    clearOnTab(view->TalentTabToggle());
    clearOnTab(view->GradesAndEvolutionTabToggle());
    if (_closeWindowButton) {
        _closeWindowButton->OnClickAsObservable()
            .Subscribe(engine::WhileAlive(this, [](BarrackPresenter& me, rx::Unit) {
                // Sparkles go before the closing starts, so they do not stay through its
                // animation.
                me._ClearRemovableGradeParticles();
                me._ClearRemovableTalentsParticles();
                if (auto* animation = me.gameObject()->GetComponent<VWindowAnimation>())
                    animation->CloseHandle();
            }))
            .AddTo(*this);
    }
}

void BarrackPresenter::OnEnable() {
    if (!HasStage()) return;
    View()->CreatureGradesAndEvolutionsInfo()->Preview()->RootViewPet()->gameObject()->SetActive(true);
    Play(AudioService::SOUND_WINDOW);
    // The pending link waits one frame, so the tab switch meets a window that this method has
    // already filled.
    rx::NextFrame()
        .Subscribe(engine::WhileAlive(this, [](BarrackPresenter& me, rx::Unit) {
            me.ActionOpeningBuilding();
        }))
        .AddTo(*this);
    const auto& cache = CreaturesCacheService::Instance().CreaturesCache;
    int position = 0;
    // On a reopening the earlier creature is kept, found again by id because its position may have
    // changed, and its record is read afresh.
    if (_currentCreature && cache.ContainsKey(_currentCreature->Id)) {
        position = cache.IndexOfKey(_currentCreature->Id);
        _currentCreature = cache.ValueAt(position);
        // The selected node is refreshed by id from the new record too, and dropped when the
        // creature no longer has it.
        if (_currentNode) {
            const SubclassNodeData* node = NodeById(*_currentCreature, _currentNode->Id);
            _currentNode = node ? std::optional<SubclassNodeData>(*node) : std::nullopt;
        }
        UpdateCreatures(position);
    }
    // At the first opening there is no current creature yet: this fills the list with position 0
    // marked, and Start then makes the real selection.
    SetCreatures(CachedCreatures(), position);
}

void BarrackPresenter::Start() {
    _started = true;
    // Start runs once, after the first OnEnable; on later openings OnEnable alone restores the
    // selection.
    UpdateCreatures(0);
}

void BarrackPresenter::OnDisable() {
    if (!HasStage()) return;
    if (engine::Transform* root = View()->CreatureGradesAndEvolutionsInfo()->Preview()->ExistingRootViewPet())
        root->gameObject()->SetActive(false);
    // Closing the window counts as having seen this creature's grades and evolution news.
    if (_currentCreature && _news) _news->SeeCreatureGradesAndEvolutionInBarrack(_currentCreature->Id);
}

// --- list and selection ---

void BarrackPresenter::UpdateCreatures(int index) {
    // The full redraw used after data changes: the list is refilled from the cache and the details
    // are bound again for the same position. Callers must store new records in the cache first,
    // since both steps read from there.
    SetCreatures(CachedCreatures(), index);
    SetSelectedCreature(index);
}

void BarrackPresenter::SetCreatures(const std::vector<SubclassCreaturesTownInfo>& creatures, int index) {
    // Listeners of the former fill go first, or a cell kept from it would answer twice. This
    // happens even when there is no grid to fill.
    _disposables.Clear();
    Barrack* view = View();
    if (!view || !view->CreaturesGrid()) return;
    CollectionInstantiator<>::Update<CreatureListItemToggle>(
        *view->CreaturesGrid(), creatures,
        [this, index](CreatureListItemToggle* cell, const SubclassCreaturesTownInfo& creature) {
            if (ListItem* tile = cell->ItemSlot()) tile->SetIcon("creature/" + creature.Id);
            cell->SetLevel(creature.Level);
            cell->SetEvolutionLevel(creature.Evolution.Level);
            // The place among the siblings doubles as the position in the cache, so the grid must
            // hold nothing but cells in cache order.
            const int position = cell->transform()->GetSiblingIndex();
            ListItemToggle* toggle = cell->ItemToggle();
            // Marked before the listener is added below, so filling the list does not itself start
            // a selection.
            if (toggle) toggle->SetIsSelected(position == index);
            engine::Ref<CreatureListItemToggle> cellRef(cell);
            if (toggle) {
                _disposables.Add(toggle->OnValueChanged().Add(
                    engine::WhileAlive(this, [cellRef](BarrackPresenter& me, ListItemToggle* row) {
                        // A cell that is switched off raises this event as well and must not
                        // select anything.
                        if (!cellRef || !row->IsSelected()) return;
                        // The node belongs to the creature being left, so it is dropped before the
                        // new one is shown.
                        me._currentNode.reset();
                        me._ClearRemovableGradeParticles();
                        Play(AudioService::SOUND_SWITCH);
                        // Only the details are rebuilt here. Refilling the list would clear
                        // _disposables, which holds the very listener now running. The place is
                        // read at click time from the cell itself.
                        me.SetSelectedCreature(cellRef->transform()->GetSiblingIndex());
                    })));
            }
            // Copied for the listener, which outlives the record it is being filled from.
            const std::string id = creature.Id;
            if (_news) {
                // News names a creature by id, so each cell refreshes its badge for its own
                // creature only; the call after this block sets the starting state.
                _disposables.Add(_news->BarrackCreatureNews().Subscribe(
                    engine::WhileAlive(this, [cellRef, id](BarrackPresenter& me, const std::string& news) {
                        if (cellRef && news == id) me.SetCreatureNotice(cellRef.Get(), id);
                    })));
            }
            SetCreatureNotice(cell, id);
        });
}

void BarrackPresenter::SetCreatureNotice(CreatureListItemToggle* item, const std::string& creatureId) {
    if (!item || !item->Notice()) return;
    // Without a news source the badge is set to Nothing rather than left with an earlier state.
    item->Notice()->Setup(_news ? _news->GetAssessmentForCreature(creatureId) : NotificationState::Nothing);
}

// Rebuilds what the window shows for the creature at a cache position and binds the panel events
// to it. The handlers capture that position and pass it on, so the redraw after a reply returns to
// the same place. The subscriptions made here all go into _selectedCreatureDisposables.
void BarrackPresenter::SetSelectedCreature(int index) {
    // Cleared before the checks below, so the former creature's handlers end even when nothing new
    // gets selected.
    _selectedCreatureDisposables.Clear();
    auto& cache = CreaturesCacheService::Instance().CreaturesCache;
    if (cache.Count() == 0) return;
    // A position the cache does not have (the list shrank since) selects nothing.
    if (index < 0 || index >= cache.Count()) return;
    // Works on a copy: slots arriving as 3, 1, 2 become 1, 2, 3, and the sorted record goes to
    // both the cache and _currentCreature. From here on, a slot's place in the panel is its index
    // in CurrentGradeSlots, which OpenItemCraftWindow relies on.
    SubclassCreaturesTownInfo record = cache.ValueAt(index);
    std::sort(record.CurrentGradeSlots.begin(), record.CurrentGradeSlots.end(),
              [](const auto& a, const auto& b) { return a.Slot < b.Slot; });
    cache.SetValueAt(index, record);
    _currentCreature = record;
    const SubclassCreaturesTownInfo& creature = *_currentCreature;
    Barrack* view = View();
    if (!view) return;
    InventoryService& inventory = InventoryService::Instance();

    if (CreatureGradesAndEvolutions* grades = view->CreatureGradesAndEvolutionsInfo()) {
        grades->SetEvolutionLevel(creature.Evolution.Level);
        // A record without an evolution price has reached its last evolution; icon and progress
        // are then left alone.
        grades->SetEvolutionMaxReach(!creature.Evolution.Spend.has_value());
        if (creature.Evolution.Spend) {
            grades->SetEvolutionIcon("item/" + creature.Evolution.Spend->Id);
            grades->SetEvolutionProgressMax(creature.Evolution.Spend->Count);
            engine::Ref<CreatureGradesAndEvolutions> gradesRef(grades);
            _selectedCreatureDisposables.Add(
                inventory.ObserveItem(creature.Evolution.Spend->Id, [gradesRef](int count) {
                    if (gradesRef) gradesRef->SetEvolutionProgress(count);
                }));
        }
        // The flag is true when the creature has as many grades as its level, for instance 3
        // grades at level 3. The same equality keeps the grade button off further down.
        grades->SetLevelText(creature.Level, static_cast<int>(creature.Grades.size()) == creature.Level);
        grades->SetName(creature.Name);
        // One entry per slot, in slot order: the required item, whether it is equipped, whether
        // the inventory has it, and the result of the recipe check.
        std::vector<CreatureGradesAndEvolutions::GradeItemInfo> items;
        for (const auto& slot : creature.CurrentGradeSlots)
            items.emplace_back(slot.RequiredItem, !slot.Equip.empty(),
                               inventory.Items().ContainsKey(slot.RequiredItem),
                               inventory.CheckRecipe(ItemRecipeLookup::FirstRewarding(slot.RequiredItem)));
        grades->SetGradeItems(items);
        int equipped = 0;
        engine::Ref<CreatureGradesAndEvolutions> gradesRef(grades);
        for (std::size_t i = 0; i < creature.CurrentGradeSlots.size(); ++i) {
            const auto& slot = creature.CurrentGradeSlots[i];
            const bool isEquipped = !slot.Equip.empty();
            if (isEquipped) ++equipped;
            // The observer below outlives this loop, and the slot lies in a record that a later
            // selection replaces, so what it needs is captured by value.
            const std::string required = slot.RequiredItem;
            const int position = static_cast<int>(i);
            _selectedCreatureDisposables.Add(
                inventory.ObserveItem(required, [gradesRef, position, isEquipped, required](int count) {
                    if (!gradesRef) return;
                    // Each change in the item's count refreshes this one slot. Whether it is
                    // equipped is fixed at binding time; equipping leads to UpdateCreatures, which
                    // binds anew.
                    gradesRef->SetGradeItem(position, count > 0, isEquipped,
                                            InventoryService::Instance().CheckRecipeRecursi(
                                                ItemRecipeLookup::FirstRewarding(required), 1));
                }));
        }
        // Six equipped slots are not enough: at level 3 a creature with 2 grades gets the button,
        // while one with 3 does not.
        grades->SetGradeButtonAvaliable(equipped == GRADE_SLOTS &&
                                        static_cast<int>(creature.Grades.size()) != creature.Level);
        if (engine::Button* evolve = grades->EvolutionButton())
            _selectedCreatureDisposables.Add(evolve->OnClickAsObservable().Subscribe(engine::WhileAlive(
                this, [index](BarrackPresenter& me, rx::Unit) { me.EvolutionPressedHandle(index); })));
        if (engine::Button* grade = grades->GradeButton())
            _selectedCreatureDisposables.Add(grade->OnClickAsObservable().Subscribe(engine::WhileAlive(
                this, [index](BarrackPresenter& me, rx::Unit) { me.GradePressedHandle(index); })));
        if (CreaturePreview* preview = grades->Preview()) preview->SetPet(creature.Id);
        _selectedCreatureDisposables.Add(grades->OnGradeItemPressed().Add(engine::WhileAlive(
            this, [index](BarrackPresenter& me, int slot) { me.OpenItemCraftWindow(slot, index); })));
    }

    // Kept apart from this method because replies about talents refresh the same figures without a
    // new selection.
    UpdateCurrentCreatureCharacteristicsAndSkills();

    if (CreatureDescriptionAndCharacteristics* description =
            view->CreatureDescriptionAndCharacteristicsInfo()) {
        const SubclassCreaturesTemplate* creatureTemplate = nullptr;
        // A creature without a template in the world configuration leaves the description text
        // unchanged, while picture and name are still set.
        WorldConfigCacheService::Instance().Creatures().TryGetValue(creature.Id, creatureTemplate);
        if (creatureTemplate) description->SetDescription(creatureTemplate->Description);
        description->SetDescriptionImage(creature.Id);
        description->SetName(creature.Name);
    }

    IBarrackTalents* talents = Talents();
    if (talents) {
        // A new creature can have other branches, so the tabs are rebuilt along with the nodes.
        ShowTalentTree(creature, true);
        const auto& user = ProfileService::Instance().UserInformation;
        // Learning everything at once is offered to debug users only; with no user information it
        // stays hidden.
        talents->SetLearnAllVisible(user && user->Debug);
        _selectedCreatureDisposables.Add(talents->OnLearnAllPressed().Add(
            engine::WhileAlive(this, &BarrackPresenter::LearnAllPressedHandle)));
        _selectedCreatureDisposables.Add(talents->OnResetPressed().Add(
            engine::WhileAlive(this, [index](BarrackPresenter& me) { me.ResetPressedHandle(index); })));
        _selectedCreatureDisposables.Add(talents->OnTalentsBranchEnabled().Add(
            engine::WhileAlive(this, &BarrackPresenter::_ClearRemovableTalentsParticles)));
    }
    // These belong to the node shown before and would otherwise go on updating the learn button.
    // They are cleared even when there is no talents view.
    _selectedTalentDisposables.Clear();
    if (talents) {
        // Until a node is picked there is nothing to reset, and the default text stands in for its
        // details.
        talents->SetResetVisible(false);
        _selectedCreatureDisposables.Add(talents->OnTalentNodeSelected().Add(
            engine::WhileAlive(this, [index](BarrackPresenter& me, int branch, int x, int y) {
                me.TalentSelectedHandle(branch, x, y, index);
            })));
        talents->SetDefaultDescriptionVisible(true);
    }

    // Copied because the listeners below may run after _currentCreature has been replaced.
    const std::string id = creature.Id;
    // Sets both tab badges from the news. It is shared by the news listener and the first call
    // below, and does nothing once the presenter is destroyed.
    const auto setTabBadges = engine::WhileAlive(this, [id](BarrackPresenter& me) {
        if (!me._news) return;
        Barrack* barrack = me.View();
        if (!barrack) return;
        barrack->SetTalentBuyAvailable(me._news->GetAssessmentForCreatureTalentsTab(id));
        barrack->SetGradeUpAvailable(me._news->GetAssessmentForCreatureGradesAndEvolutionTab(id));
    });
    if (_news) {
        _selectedCreatureDisposables.Add(
            _news->BarrackCreatureNews().Subscribe([setTabBadges, id](const std::string& news) {
                // News about other creatures leaves these badges alone; their list cells listen
                // for themselves.
                if (news == id) setTabBadges();
            }));
    }
    if (engine::Toggle* tab = view->TalentTabToggle())
        _selectedCreatureDisposables.Add(tab->OnValueChangedAsObservable().Subscribe(
            engine::WhileAlive(this, [id](BarrackPresenter& me, bool on) {
                // Opening the talents tab counts as having seen its news.
                if (on && me._news) me._news->SeeCreatureTalentsInBarrack(id);
            })));
    if (engine::Toggle* tab = view->GradesAndEvolutionTabToggle())
        _selectedCreatureDisposables.Add(tab->OnValueChangedAsObservable().Subscribe(
            engine::WhileAlive(this, [id](BarrackPresenter& me, bool on) {
                if (on && me._news) me._news->SeeCreatureGradesAndEvolutionInBarrack(id);
            })));
    // The subscription hears later news only, so the starting state is set by hand.
    setTabBadges();
    if (_news) {
        // A tab already visible gets no switch event, so its news is marked as seen here. The news
        // listener is bound by now, so a change raised by the marking reaches the badges.
        if (talents && talents->IsTreeVisible()) _news->SeeCreatureTalentsInBarrack(id);
        CreatureGradesAndEvolutions* grades = view->CreatureGradesAndEvolutionsInfo();
        if (grades && grades->gameObject()->activeInHierarchy())
            _news->SeeCreatureGradesAndEvolutionInBarrack(id);
    }
}

void BarrackPresenter::ShowTalentTree(const SubclassCreaturesTownInfo& creature, bool withBranches) {
    IBarrackTalents* talents = Talents();
    if (!talents) return;
    // Points read as used over maximum, so 3 of 10 shows "3/10".
    talents->SetPointsText(std::to_string(creature.Talent.PointUsed) + "/" +
                           std::to_string(creature.Talent.PointMax));
    if (withBranches) {
        // The full form is for a newly selected creature. After a talent reply the branches are
        // the same and the nodes alone are refreshed.
        talents->SetBranchesAndNodes(creature.TalentsBranch, GroupByBranch(creature.NodeData));
    } else {
        talents->SetNodes(GroupByBranch(creature.NodeData));
    }
}

// Fills the grid with one tile per active skill, showing its mana cost as the count. Called again
// after talent replies, because a talent may change the skill texts.
void BarrackPresenter::SetSkillHints(const SubclassCreaturesTownInfo& creature) {
    Barrack* view = View();
    CreatureSkills* skills = view ? view->CreatureSkills() : nullptr;
    if (!skills || !skills->SkillsGrid()) return;
    const LocalizationService& texts = LocalizationService::Instance();
    CollectionInstantiator<>::Update<ListItemCount>(
        *skills->SkillsGrid(), creature.Activeskills,
        [&texts](ListItemCount* tile, const SubclassActiveskills& skill) {
            tile->SetIcon("skills/" + skill.Id);
            tile->SetCount(skill.ManaCost);
            // The hint is optional: a tile without this component still shows its icon and cost.
            if (auto* hint = tile->gameObject()->GetComponent<UiElementWithHint>())
                hint->SetHintWithDamageType(texts.GetValue(skill.Name),
                                            texts.GetDescriptions(skill.Description), skill.Type,
                                            HintType::Default);
        });
}

// Writes the figures of _currentCreature into both the skills panel and the characteristics panel.
// It reads no cache, so a caller with new data must replace _currentCreature beforehand.
void BarrackPresenter::UpdateCurrentCreatureCharacteristicsAndSkills() {
    if (!_currentCreature) return;
    const SubclassCreaturesTownInfo& creature = *_currentCreature;
    SetSkillHints(creature);
    Barrack* view = View();
    if (!view) return;
    // Armor is the record's "physical" resistance; the elements are read the same way below, with
    // 0 for those not listed.
    const int armor = Resistance(creature, "physical");
    if (CreatureSkills* skills = view->CreatureSkills()) {
        skills->SetHealth(creature.BaseHealth);
        skills->SetArmor(armor);
        skills->SetPhysicalDamage(creature.PhysicalAttack);
        skills->SetSpellPower(creature.SpellAttack);
        skills->SetDamage(creature.AutoAttack);
    }
    if (CreatureDescriptionAndCharacteristics* panel = view->CreatureDescriptionAndCharacteristicsInfo()) {
        panel->SetHealth(creature.BaseHealth);
        panel->SetArmor(armor);
        panel->SetPhysicalDamage(creature.PhysicalAttack);
        panel->SetSpellPower(creature.SpellAttack);
        panel->SetIntelligence(creature.Intelligence);
        panel->SetAgility(creature.Agility);
        panel->SetStrength(creature.Strength);
        panel->SetAirResistance(Resistance(creature, "air"));
        panel->SetEarthResistance(Resistance(creature, "earth"));
        panel->SetLightingResistance(Resistance(creature, "lighting"));
        panel->SetWaterResistance(Resistance(creature, "water"));
        panel->SetFireResistance(Resistance(creature, "fire"));
        panel->SetDarkResistance(Resistance(creature, "dark"));
        panel->SetLightResistance(Resistance(creature, "light"));
    }
}

// --- item window, sparkles, deep link ---

void BarrackPresenter::OpenItemCraftWindow(int itemIndex, int index) {
    // Opens the item window for one grade slot. itemIndex is the slot's place in the sorted list,
    // and index is the creature's cache position, used for the redraw.
    if (!_currentCreature || !_itemsCraftWindow) return;
    const auto& slots = _currentCreature->CurrentGradeSlots;
    if (itemIndex < 0 || itemIndex >= static_cast<int>(slots.size())) return;
    IGradeSlotItemWindow* window = _itemsCraftWindow->GetComponent<IGradeSlotItemWindow>();
    if (!window) return;
    // A copy, because the listeners bound below call UpdateCreatures, which replaces the record
    // this slot lies in.
    const SubclassCurrentGradeSlots slot = slots[static_cast<std::size_t>(itemIndex)];
    // Holds the listeners of this one opening. The window object is reused, so without ending them
    // each further opening would add another set and a single equip would redraw several times.
    auto opening = std::make_shared<rx::CompositeDisposable>();
    Play(AudioService::SOUND_WINDOW);
    WindowsService::Instance().ShowWindow(_itemsCraftWindow.Get(), 1, false, gameObject()->name());
    opening->Add(window->OnEquiped().Add(engine::WhileAlive(this, [index](BarrackPresenter& me) {
        // Remembers the equip for the closing handler in Awake, which places the sparkle; here
        // only the data is redrawn.
        me._WasEquipped = true;
        me.UpdateCreatures(index);
    })));
    opening->Add(window->OnItemCreated().Add(
        engine::WhileAlive(this, [index](BarrackPresenter& me, const std::string& itemId) {
            // A created item sparkles on the reward tiles in any case. The barrack itself is
            // redrawn only if an unequipped slot of the current creature requires that item.
            if (!me._itemsCraftWindow) return;
            if (auto* craft = me._itemsCraftWindow->GetComponent<IGradeSlotItemWindow>())
                for (engine::Transform* tile : craft->RewardTiles())
                    me.PlaceParticle(tile, me._RemovableGradeParticles);
            if (!me._currentCreature) return;
            for (const auto& gradeSlot : me._currentCreature->CurrentGradeSlots) {
                if (gradeSlot.RequiredItem == itemId && gradeSlot.Equip.empty()) {
                    // UpdateCreatures replaces _currentCreature, whose slots this loop is walking,
                    // so the loop has to be left at once.
                    me.UpdateCreatures(index);
                    return;
                }
            }
        })));
    // Filled after the listeners are bound, so an event raised while the item is being set is not
    // missed.
    window->SetItem(_currentCreature->Id, slot.RequiredItem, !slot.Equip.empty(), slot.Slot);
    if (auto* animation = _itemsCraftWindow->GetComponent<VWindowAnimation>()) {
        // Ends with the opening; the set holds it too, so a closing ends everything at once.
        opening->Add(animation->OnClosed().Add([opening] { opening->Dispose(); }));
    }
    // Ends the same set when the presenter goes away before the window has been closed.
    rx::Disposable::Create([opening] { opening->Dispose(); }).AddTo(*this);
}

// Copies the sparkle template onto the target and records the copy in the given list, so that
// ClearParticles can remove it later.
void BarrackPresenter::PlaceParticle(engine::Transform* target, Particles& list) {
    if (!target || !_ParticleTemplate) return;
    engine::GameObject* particle = engine::Object::Instantiate(_ParticleTemplate.Get(), target, false);
    particle->transform()->SetAsLastSibling();
    // Only a rectangular transform has an anchored position; for others the copy keeps the
    // position it was made with.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(particle->transform()))
        rect->SetAnchoredPosition({0.0f, 0.0f});
    particle->transform()->SetLocalScale(engine::Vector3::one);
    // A destroyed sparkle reads as null and leaves the list at the next look.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return !p; }), list.end());
    list.emplace_back(particle);
}

void BarrackPresenter::ClearParticles(Particles& list) {
    // The list is emptied before anything is destroyed, so code triggered by the destruction finds
    // it empty and can add new sparkles without disturbing this loop.
    Particles taken;
    taken.swap(list);
    for (auto& particle : taken)
        if (particle) engine::Object::Destroy(particle.Get());
}

std::vector<engine::GameObject*> BarrackPresenter::Alive(Particles& list) {
    // Destroyed sparkles are dropped from the list itself first. The returned plain pointers are
    // for immediate use, since nothing keeps them valid.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return !p; }), list.end());
    std::vector<engine::GameObject*> alive;
    for (auto& particle : list) alive.push_back(particle.Get());
    return alive;
}

void BarrackPresenter::PlayGradeLevelUpFx() {
    Barrack* view = View();
    CreatureGradesAndEvolutions* grades = view ? view->CreatureGradesAndEvolutionsInfo() : nullptr;
    if (!grades) return;
    // One sparkle for each child of the slot container, all in the list that a tab switch, a
    // creature switch or closing clears.
    if (engine::Transform* container = grades->GradeItemsContainer())
        for (int i = 0; i < container->childCount(); ++i)
            PlaceParticle(container->GetChild(i), _RemovableGradeParticles);
    if (CreaturePreview* preview = grades->Preview()) preview->PlayGradeLevelUpFx();
}

void BarrackPresenter::ActionOpeningBuilding() {
    // A reference to the service's own string, so clearing it below uses up the link for everyone.
    // The key is copied first because it is needed after that.
    std::string& pending = BuildingsService::Instance().ActionOpeningBuilding;
    if (pending.empty()) return;
    const std::string key = pending;
    // The known keys map to the path of their tab; another value gives null and ends in the
    // warning.
    const char* path = key == CHARACTERISTICS_LINK ? GRADES_TAB_PATH
                       : key == TALENTS_LINK       ? TALENTS_TAB_PATH
                                                   : nullptr;
    // Cleared before the tab turns on, so whatever the tab starts sees no pending link.
    pending.clear();
    // An unknown link has already been cleared, so it warns once and not at each opening.
    if (!path) {
        engine::Debug::LogWarning(CompositeFormat::Format(UNKNOWN_LINK_WARNING, {key}));
        return;
    }
    engine::Transform* tabObject = transform()->Find(path);
    engine::Toggle* tab = tabObject ? tabObject->GetComponent<engine::Toggle>() : nullptr;
    // Goes through the normal switch, so the tab's listeners show its part and mark its news as
    // they would for a tap.
    if (tab) tab->SetIsOn(true);
}

void BarrackPresenter::OnClickTuttorial() { TutorialSplashes::Show(); }

// --- actions ---

void BarrackPresenter::RunBatch(ServerRequestChain::MessageForm form, Queue queue,
                                std::function<void()> onBatch) {
    // While another batch runs, TryStart gives an empty handle and this request is dropped, not
    // queued. Otherwise the handle travels with the batch as its finishing step and frees the way
    // for the next one.
    const rx::Disposable end = _batch.TryStart();
    if (end.IsEmpty()) return;
    CreatureActionBatch::Run(*this, form, std::move(queue), std::move(onBatch), [end] { end.Dispose(); });
}

void BarrackPresenter::EvolutionPressedHandle(int index) {
    if (!_currentCreature || _batch.IsPending()) return;
    // Id and price are taken now, because the reply comes later, when _currentCreature may hold
    // another record.
    const std::string id = _currentCreature->Id;
    const std::optional<SubclassSpend> cost = _currentCreature->Evolution.Spend;
    const auto evolved = engine::WhileAlive(
        this, [cost, index](BarrackPresenter& me, const std::vector<SubclassCreaturesTownInfo>& records) {
            Barrack* view = me.View();
            if (view && view->CreatureGradesAndEvolutionsInfo() &&
                view->CreatureGradesAndEvolutionsInfo()->Preview())
                view->CreatureGradesAndEvolutionsInfo()->Preview()->PlayEvolutionLevelUpFx();
            // The cache has to be updated before UpdateCreatures, which reads the creature back
            // from it. The price is taken from the local inventory here as well, so the counts fit
            // the new record.
            CreaturesCacheService::Instance().SetOrAddNewCreatures(records);
            if (cost) InventoryService::Instance().SubSpendItem(*cost);
            me.UpdateCreatures(index);
        });
    RunBatch(
        ServerRequestChain::MessageForm::Warning,
        [id, evolved](rx::CompositeDisposable& replies) {
            // The evolve reply itself is ignored: the skill tree request queued behind it brings
            // the updated records and runs the handler above.
            replies.Add(
                ServerRequest::ProfileCreaturesCreatureEvolve(id).Subscribe([](const BaseResponse&) {}));
            CreatureActionBatch::SkillTree(replies, id, evolved);
        },
        nullptr);
}

void BarrackPresenter::GradePressedHandle(int index) {
    if (!_currentCreature || _batch.IsPending()) return;
    const std::string id = _currentCreature->Id;
    const auto upgraded = engine::WhileAlive(
        this, [index](BarrackPresenter& me, const std::vector<SubclassCreaturesTownInfo>& records) {
            // The effect is placed on the slots before the redraw. No price is taken here, unlike
            // in evolution.
            me.PlayGradeLevelUpFx();
            CreaturesCacheService::Instance().SetOrAddNewCreatures(records);
            me.UpdateCreatures(index);
        });
    RunBatch(
        ServerRequestChain::MessageForm::Warning,
        [id, upgraded](rx::CompositeDisposable& replies) {
            // As with evolution, this reply is ignored and the skill tree request that follows
            // delivers the new records.
            replies.Add(ServerRequest::ProfileCreaturesCreatureGradeUpgrade(id).Subscribe(
                [](const BaseResponse&) {}));
            CreatureActionBatch::SkillTree(replies, id, upgraded);
        },
        nullptr);
}

void BarrackPresenter::TalentSelectedHandle(int branch, int x, int y, int creatureIndex) {
    // Learn button and price observers of the former node end first; this method binds them again
    // for the new one.
    _selectedTalentDisposables.Clear();
    _currentNode.reset();
    // A position without a node leaves _currentNode empty. That is how a selection gets cleared:
    // the default text returns, the reset button hides and the method stops further down.
    if (_currentCreature)
        if (const SubclassNodeData* node = NodeAt(*_currentCreature, branch, x, y)) _currentNode = *node;
    IBarrackTalents* talents = Talents();
    if (!talents) return;
    talents->SetDefaultDescriptionVisible(!_currentNode);
    bool resettable = false;
    // Demand holds the positions of the nodes this one leads to. An active node can be reset only
    // while none of them is active: if it leads to (1, 1) and that node is learned, the reset
    // stays hidden.
    if (_currentNode && _currentNode->Active) {
        resettable = true;
        for (const auto& demand : _currentNode->Demand) {
            const SubclassNodeData* next =
                NodeAt(*_currentCreature, _currentNode->BranchPosition.Branch, demand.X, demand.Y);
            if (next && next->Active) resettable = false;
        }
    }
    talents->SetResetVisible(resettable);
    if (!_currentNode) return;
    const SubclassCreaturesTownInfo& creature = *_currentCreature;
    const SubclassNodeData& node = *_currentNode;
    const SubclassTalent& talent = creature.Talent;
    const LocalizationService& texts = LocalizationService::Instance();

    // For a node that is learned or can be learned, the general learning text is shown. The flag
    // is raised when the points are used up while the node could still rise, as with 10 of 10
    // points and level 1 of 3.
    if (node.Upgradeable || node.Active) {
        talents->SetConditionDescription(texts.GetDescriptions(talent.LearnDescription),
                                         talent.PointUsed == talent.PointMax && node.Level != node.LevelMax);
    } else {
        // For a locked node the text names the one to learn before it: the first node of the same
        // branch whose Demand contains this position. It reads as the warning, a dash and that
        // node's name.
        std::string before;
        for (const auto& other : creature.NodeData) {
            if (other.BranchPosition.Branch != node.BranchPosition.Branch) continue;
            const bool builds =
                std::any_of(other.Demand.begin(), other.Demand.end(), [&](const SubclassDemand& d) {
                    return d.X == node.BranchPosition.X && d.Y == node.BranchPosition.Y;
                });
            if (builds) {
                before = texts.GetValue(other.Name);
                break;
            }
        }
        // No node of the branch leads here: the warning alone.
        const std::string warning = texts.GetValue("barrack_talents_warn_prev_no_learn");
        talents->SetConditionDescription(before.empty() ? warning : warning + " - " + before, true);
    }
    talents->SetDescription(texts.GetValue(node.Description));
    // The second argument tells whether there is text at all, so a node without current or next
    // details shows no empty block.
    talents->SetCurrentDetails(texts.GetDescriptions(node.DetailsCurrent), !node.DetailsCurrent.empty());
    talents->SetNextDetails(texts.GetDescriptions(node.DetailsNext), !node.DetailsNext.empty());
    talents->SetName(texts.GetValue(node.Name));
    talents->SetIcon("tree/" + node.Id);
    const bool pointsLeft = talent.PointUsed < talent.PointMax;
    talents->SetPriceVisible(pointsLeft && node.Upgradeable);
    talents->SetPrice(talent.Spend);
    // Whether the button is shown depends on the node alone; whether it is enabled also depends on
    // points and money, worked out below.
    const bool learnShown = node.Level != node.LevelMax && node.Upgradeable;
    const bool upgradeable = node.Upgradeable;
    const int price = talent.Spend.Count;
    _selectedTalentDisposables.Add(InventoryService::Instance().ObserveItem(
        talent.Spend.Id, engine::WhileAlive(this, [pointsLeft, upgradeable, price, learnShown](
                                                      BarrackPresenter& me, int count) {
            IBarrackTalents* tree = me.Talents();
            if (!tree) return;
            // Worked out again whenever the item's count changes. With a price of 50, a count of
            // 49 gives the warning form and 50 the enabled one, provided points are left and the
            // node is upgradeable.
            const bool enabled = pointsLeft && upgradeable && count >= price;
            tree->SetLearnButton(learnShown, enabled, !enabled);
        })));
    // The disabled button still reacts, but to explain why: its press arrives as a warning,
    // separate from the real learn press below.
    _selectedTalentDisposables.Add(talents->OnLearnWarningPressed().Add(engine::WhileAlive(
        this, [creatureIndex](BarrackPresenter& me) { me.LearnTalentWarningPressedHandle(creatureIndex); })));
    _selectedTalentDisposables.Add(talents->OnLearnPressed().Add(engine::WhileAlive(
        this, [creatureIndex](BarrackPresenter& me) { me.LearnTalentButtonPressedHandle(creatureIndex); })));
}

void BarrackPresenter::LearnTalentWarningPressedHandle(int) {
    if (!_currentCreature) return;
    const SubclassTalent& talent = _currentCreature->Talent;
    const LocalizationService& texts = LocalizationService::Instance();
    VWarning* warning = VWarning::Instance();
    if (!warning) return;
    // With points left and too few of the price item, the message is about money: 3 of 10 points
    // used and 20 owned at a price of 50. In other cases the learning condition is shown.
    if (talent.PointUsed < talent.PointMax &&
        InventoryService::Instance().GetCountItem(talent.Spend.Id) < talent.Spend.Count) {
        warning->Show(texts.GetValue("err_msg_no_more_gold"));
    } else {
        warning->Show(texts.GetDescriptions(talent.LearnDescription));
    }
}

// Takes the current creature's new record from a reply and redraws tree and selected node. False
// means the creature is not in the reply and nothing was changed; true is also returned when there
// was no selected node or it has disappeared.
bool BarrackPresenter::TakeTalentReply(const std::vector<SubclassCreaturesTownInfo>& records,
                                       int creatureIndex, bool highlight) {
    if (!_currentCreature) return false;
    const SubclassCreaturesTownInfo* fresh = RecordWithId(records, _currentCreature->Id);
    if (!fresh) return false;
    _currentCreature = *fresh;
    ShowTalentTree(*_currentCreature, false);
    if (!_currentNode) return true;
    const SubclassNodeData* node = NodeById(*_currentCreature, _currentNode->Id);
    if (!node) {
        _currentNode.reset();
        return true;
    }
    // TalentSelectedHandle looks the node up again by position and resets _currentNode on the way,
    // so the position is copied out first.
    const SubclassBranchPosition at = node->BranchPosition;
    _currentNode = *node;
    TalentSelectedHandle(at.Branch, at.X, at.Y, creatureIndex);
    if (highlight)
        if (IBarrackTalents* talents = Talents()) talents->HighlightTalentNode(at.Branch, at.X, at.Y);
    return true;
}

void BarrackPresenter::LearnTalentButtonPressedHandle(int creatureIndex) {
    if (!_currentCreature || !_currentNode || _batch.IsPending()) return;
    // The price must be the one valid when the button was pressed; the fresh record in the reply
    // may already carry the next one.
    const SubclassSpend cost = _currentCreature->Talent.Spend;
    const std::string id = _currentCreature->Id;
    const std::string nodeId = _currentNode->Id;
    const auto learned = engine::WhileAlive(
        this,
        [cost, creatureIndex](BarrackPresenter& me, const std::vector<SubclassCreaturesTownInfo>& records) {
            // Listeners of OnTalentLearned may destroy this presenter. The guard notices that, and
            // no member is touched afterwards.
            const engine::AliveGuard alive(me);
            me.OnTalentLearned.Raise();
            if (!alive) return;
            // Paid and cached before the selection is looked at, so both happen even when
            // TakeTalentReply finds another creature on screen.
            InventoryService::Instance().SubSpendItem(cost);
            if (!records.empty()) CreaturesCacheService::Instance().SetOrAddNewCreature(records.front());
            const bool hadNode = me._currentNode.has_value();
            if (!me.TakeTalentReply(records, creatureIndex, true)) return;
            // The player is looking at this node, so news caused by learning it is marked as seen.
            // This is skipped when no node was selected or the reply removed it.
            if (hadNode && me._currentNode && me._news)
                me._news->SeeCreatureTalentsInBarrack(me._currentCreature->Id);
        });
    RunBatch(
        ServerRequestChain::MessageForm::MessageBox,
        [id, nodeId, learned](rx::CompositeDisposable& replies) {
            replies.Add(ServerRequest::ProfileCreaturesCreatureUpgradeTalentNode(id, nodeId)
                            .Subscribe([](const BaseResponse&) {}));
            CreatureActionBatch::SkillTree(replies, id, learned);
        },
        engine::WhileAlive(this, [](BarrackPresenter& me) {
            // Sounds and sparkle belong to the batch's own callback, separate from the skill tree
            // reply that updates the record.
            Play(AudioService::SOUND_LEARN);
            Play(AudioService::SOUND_PAY_MONEY);
            if (IBarrackTalents* talents = me.Talents())
                me.PlaceParticle(talents->SelectedTalentItemSlot(), me._RemovableTalentsParticles);
            // Shows _currentCreature as it stands at this moment, so the figures are new only if
            // the skill tree reply has been taken by then.
            me.UpdateCurrentCreatureCharacteristicsAndSkills();
        }));
}

void BarrackPresenter::ResetPressedHandle(int creatureIndex) {
    if (!_currentNode || !_currentCreature || _batch.IsPending()) return;
    MessageBoxYN* box = MessageBoxYN::Instance();
    // The reset cannot be confirmed without the dialog, so nothing is sent.
    if (!box) return;
    const LocalizationService& texts = LocalizationService::Instance();
    const SubclassCostReset& refund = _currentCreature->CostReset;
    // The message receives the node's name, the percentage returned and the refunded count, in
    // that order.
    const std::string text = CompositeFormat::Format(
        texts.GetValue("barrack_reset_talent_msg"),
        {texts.GetValue(_currentNode->Name), static_cast<std::int64_t>(refund.PercentReturn),
         static_cast<std::int64_t>(refund.One.Count)});
    box->Setup(text, MessageBoxBase::BUTTON_OK, MessageBoxBase::BUTTON_CANCEL)
        .Subscribe(engine::WhileAlive(this, [creatureIndex](BarrackPresenter& me, bool yes) {
            if (yes) me.ResetCurrentTalent(creatureIndex);
        }))
        .AddTo(*this);
}

void BarrackPresenter::ResetCurrentTalent(int creatureIndex) {
    // Checked again because creature, node or a running batch may have changed while the dialog
    // was open.
    if (!_currentCreature || !_currentNode || _batch.IsPending()) return;
    const std::string id = _currentCreature->Id;
    const std::string nodeId = _currentNode->Id;
    const auto reset = engine::WhileAlive(
        this, [creatureIndex](BarrackPresenter& me, const std::vector<SubclassCreaturesTownInfo>& records) {
            // The cache takes the reply even if another creature is on screen; only the redraw
            // below depends on the selection.
            if (!records.empty()) CreaturesCacheService::Instance().SetOrAddNewCreature(records.front());
            if (!me.TakeTalentReply(records, creatureIndex, true)) return;
            if (me._currentCreature) me.SetSkillHints(*me._currentCreature);
        });
    engine::Ref<BarrackPresenter> self(this);
    RunBatch(
        ServerRequestChain::MessageForm::MessageBox,
        [self, id, nodeId, reset](rx::CompositeDisposable& replies) {
            // The refund is the current record's, as shown when the reset was asked.
            const SubclassReward refund = self->_currentCreature->CostReset.One;
            // Here the first reply does matter: the refund enters the inventory when the reset
            // itself is answered, not with the skill tree.
            replies.Add(
                ServerRequest::ProfileCreaturesCreatureResetOne(id, nodeId)
                    .Subscribe(CreatureActionBatch::Guarded<BaseResponse>([refund](const BaseResponse&) {
                        InventoryService::Instance().AddRewardItem(refund);
                    })));
            CreatureActionBatch::SkillTree(replies, id, reset);
        },
        engine::WhileAlive(this, &BarrackPresenter::UpdateCurrentCreatureCharacteristicsAndSkills));
}

void BarrackPresenter::LearnAllPressedHandle() {
    if (!_currentCreature || _batch.IsPending()) return;
    const std::string id = _currentCreature->Id;
    // This event carries no position, so it is worked out from the current creature.
    const int creatureIndex = CurrentIndex();
    const auto learned = engine::WhileAlive(
        this,
        [id, creatureIndex](BarrackPresenter& me, const std::vector<SubclassCreaturesTownInfo>& records) {
            // Found by the id from the time of the press; a reply without that creature changes
            // nothing.
            const SubclassCreaturesTownInfo* fresh = RecordWithId(records, id);
            if (!fresh) return;
            me._currentCreature = *fresh;
            Play(AudioService::SOUND_LEARN);
            CreaturesCacheService::Instance().SetOrAddNewCreature(*fresh);
            me.ShowTalentTree(*me._currentCreature, false);
            me.SetSkillHints(*me._currentCreature);
            // Selecting no branch clears the node and its observers, so the details do not go on
            // showing a state from before.
            me.TalentSelectedHandle(IBarrackTalents::NO_SELECTION, 0, 0, creatureIndex);
        });
    RunBatch(
        ServerRequestChain::MessageForm::MessageBox,
        [id, learned](rx::CompositeDisposable& replies) {
            replies.Add(ServerRequest::ProfileCreaturesCreatureDebugUpgradeMax(id).Subscribe(
                [](const BaseResponse&) {}));
            CreatureActionBatch::SkillTree(replies, id, learned);
        },
        engine::WhileAlive(this, &BarrackPresenter::UpdateCurrentCreatureCharacteristicsAndSkills));
}

void BarrackPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // Just the three links given to Configure are reported. The view and the item window are found
    // or created at run time.
    visitor.Reference("_itemsCraftTemplate", _itemsCraftTemplate);
    visitor.Reference("_closeWindowButton", _closeWindowButton);
    visitor.Reference("_ParticleTemplate", _ParticleTemplate);
}
