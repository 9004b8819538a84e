/*
 * Fills the widgets of one creature's tab with values pushed in by a caller and turns slot clicks
 * into events. Configure stores the widgets, and the setters then write to them in place.
 * Evolution progress needs the cost first, because the count is divided by the stored
 * _maxEvolution to set the bar and choose between bar and evolve action. Grade slots are built in
 * bulk by SetGradeItems and updated singly by SetGradeItem, and both go through SetWearState for
 * their look. A click stores the pressed slot and then raises its position in the container.
 */
#include "creatures/CreatureGradesAndEvolutions.h"

#include "core/numbers/SaturatedInt.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Mathf.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/EvolutionStars.h"

// Packs the three answers into one flag set, so several can hold at once: held and craftable but
// not worn gives ExistsInInventory | CanCraft, and three times false gives None. Which flag
// decides the look is settled later, in SetWearState.
WearState CreatureGradesAndEvolutions::CombineState(bool equiped, bool existsInInventory, bool canCraft) {
    WearState state = WearState::None;
    if (equiped) state = state | WearState::Equiped;
    if (existsInInventory) state = state | WearState::ExistsInInventory;
    if (canCraft) state = state | WearState::CanCraft;
    return state;
}

// Overwrites the whole set of parts, so a part left out of a second call becomes null here rather
// than keeping its earlier value.
void CreatureGradesAndEvolutions::Configure(const Parts& parts) {
    _creaturePreview = parts.Preview;
    _evolutionButton = parts.EvolutionButton;
    _evolutionProgressBar = parts.EvolutionProgressBar;
    _evolutionProgressText = parts.EvolutionProgressText;
    _evolutionIcon = parts.EvolutionIcon;
    _evolutionProgress = parts.EvolutionProgress;
    _evolutionAction = parts.EvolutionAction;
    _evolutionStarsContainer = parts.EvolutionStarsContainer;
    _gradesButton = parts.GradesButton;
    _gradesItemsContainer = parts.GradesItemsContainer;
    _level = parts.Level;
    _name = parts.Name;
    _availableStatusEquip = parts.AvailableStatusEquip;
    _availableStatusCraft = parts.AvailableStatusCraft;
}

void CreatureGradesAndEvolutions::SetEvolutionIcon(const std::string& iconName) {
    InterfaceIcons::Load(_evolutionIcon.Get(), iconName);
}

void CreatureGradesAndEvolutions::SetGradeButtonAvaliable(bool value) {
    if (_gradesButton) _gradesButton->gameObject()->SetActive(value);
}

// The text is put together from localized pieces: level 3 at the maximum reads as the level label,
// " 3", a space and the maximum label.
void CreatureGradesAndEvolutions::SetLevelText(int levelVal, bool levelMax) {
    if (!_level) return;
    const LocalizationService& texts = LocalizationService::Instance();
    std::string text = texts.GetValue("level_label") + " " + std::to_string(levelVal);
    if (levelMax) text += " " + texts.GetValue("barrack_level_max");
    _level->SetText(std::move(text));
}

// Takes a localization key, not the text to show.
void CreatureGradesAndEvolutions::SetName(const std::string& key) {
    if (_name) _name->SetText(LocalizationService::Instance().GetValue(key));
}

void CreatureGradesAndEvolutions::SetProgressText(int held) {
    // The cost is kept as a float for the division in SetEvolutionProgress, so it is rounded back
    // to a whole number for display, as in "5/20".
    if (_evolutionProgressText)
        _evolutionProgressText->SetText(std::to_string(held) + "/" +
                                        std::to_string(SaturatedInt::Round(_maxEvolution)));
}

// Stores the divisor for later counts. The bar's fill and the evolve action are not recalculated
// here, so follow it with SetEvolutionProgress, which also rewrites the text.
void CreatureGradesAndEvolutions::SetEvolutionProgressMax(int cost) {
    _maxEvolution = static_cast<float>(cost);
    const float fill = _evolutionProgressBar ? _evolutionProgressBar->fillAmount() : 0.0f;
    SetProgressText(engine::Mathf::TruncateToInt(fill));
}

// With a cost of 20, a count of 5 shows "5/20", fills a quarter of the bar and keeps the progress
// view. A count of 20 gives exactly 1 and brings up the evolve action. The ratio is not capped
// here: 30 gives 1.5, which passes the same test.
void CreatureGradesAndEvolutions::SetEvolutionProgress(int count) {
    SetProgressText(count);
    // A cost of nothing is paid by any count; no division by it.
    const float fill = _maxEvolution > 0.0f ? static_cast<float>(count) / _maxEvolution : 1.0f;
    if (_evolutionProgressBar) _evolutionProgressBar->SetFillAmount(fill);
    SwitchEvolutionButton(fill >= 1.0f);
}

// The two objects take opposite states, so the action and the progress view replace each other.
void CreatureGradesAndEvolutions::SwitchEvolutionButton(bool evolutionEnable) {
    if (_evolutionAction) _evolutionAction->SetActive(evolutionEnable);
    if (_evolutionProgress) _evolutionProgress->SetActive(!evolutionEnable);
}

void CreatureGradesAndEvolutions::SetEvolutionLevel(int count) {
    EvolutionStars::Show(_evolutionStarsContainer.Get(), count);
}

// A true value means the last evolution is reached, so the flag is inverted to hide the button.
void CreatureGradesAndEvolutions::SetEvolutionMaxReach(bool value) {
    if (_evolutionButton) _evolutionButton->gameObject()->SetActive(!value);
}

// A null view is ignored, which SetGradeItem relies on when a child carries no ListItemWear.
void CreatureGradesAndEvolutions::SetWearState(ListItemWear* view, WearState state) {
    if (!view) return;
    std::shared_ptr<engine::Sprite> status;
    // The order of these tests is the priority, since a later one overwrites the sprite: an item
    // both held and craftable shows the equip mark, and a worn one shows no mark at all.
    if (HasFlag(state, WearState::CanCraft)) status = _availableStatusCraft;
    if (HasFlag(state, WearState::ExistsInInventory)) status = _availableStatusEquip;
    const bool equiped = HasFlag(state, WearState::Equiped);
    if (equiped) status = nullptr;
    view->SetAvailableStatusSprite(status);
    // Being worn is the one thing that lights a slot up; held or craftable items stay dark and
    // grey beneath their mark.
    view->SetIsDarknes(!equiped);
    view->SetIsGrayscaled(!equiped);
}

void CreatureGradesAndEvolutions::SetGradeItems(const std::vector<GradeItemInfo>& items) {
    if (!_gradesItemsContainer) return;
    CollectionInstantiator<>::Update<ListItemWear>(
        *_gradesItemsContainer, items, [this](ListItemWear* view, const GradeItemInfo& info) {
            if (ListItem* tile = view->ItemSlot()) {
                tile->SetIcon("item/" + info.Id);
                const auto& helper = InventoryService::Instance().GetItemHelper();
                const SubclassConsumableItems* item = InventoryService::FindTemplate(info.Id);
                // The border needs the helper, the item's template and a border image. If one is
                // missing, the icon is still set and the border sprite is left as it was.
                if (helper && item && tile->BorderImage())
                    tile->BorderImage()->SetSprite(helper->GetBorderSprite(item->Rarity));
            }
            SetWearState(view, info.State);
            engine::Button* button = view->Button();
            if (!button) return;
            // Without this, a view filled a second time would keep its earlier listener and raise
            // the event twice for one press.
            button->onClick().RemoveAllListeners();
            // The listener outlives this call, so it holds a Ref it can test at click time instead
            // of the raw view pointer.
            engine::Ref<ListItemWear> slot(view);
            button->onClick().AddListener(engine::WhileAlive(this, [slot](CreatureGradesAndEvolutions& me) {
                if (!slot) return;
                // Set before the event is raised, so a listener that asks for SelectedWearSlot()
                // already gets the slot just pressed.
                me._SelectedWearSlot = slot->gameObject();
                // The position is read at the moment of the click, so it follows any reordering of
                // the children. It is the same index SetGradeItem takes.
                me._onGradeItemPressed.Raise(slot->transform()->GetSiblingIndex());
            }));
        });
}

void CreatureGradesAndEvolutions::SetGradeItem(int index, bool existsInInventory, bool equiped,
                                               bool canCraft) {
    // An index outside the children is ignored: with 3 slots, 0 to 2 are accepted and 3 or -1 do
    // nothing.
    if (!_gradesItemsContainer || index < 0 || index >= _gradesItemsContainer->childCount()) return;
    SetWearState(_gradesItemsContainer->GetChild(index)->GetComponent<ListItemWear>(),
                 CombineState(equiped, existsInInventory, canCraft));
}

// The base class goes first, then the configured parts and the selected slot. The evolution cost
// and the two events are not visited.
void CreatureGradesAndEvolutions::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_creaturePreview", _creaturePreview);
    visitor.Reference("_evolutionButton", _evolutionButton);
    visitor.Reference("_evolutionProgressBar", _evolutionProgressBar);
    visitor.Reference("_evolutionProgressText", _evolutionProgressText);
    visitor.Reference("_evolutionIcon", _evolutionIcon);
    visitor.Reference("_evolutionProgress", _evolutionProgress);
    visitor.Reference("_evolutionAction", _evolutionAction);
    visitor.Reference("_evolutionStarsContainer", _evolutionStarsContainer);
    visitor.Reference("_gradesButton", _gradesButton);
    visitor.Reference("_gradesItemsContainer", _gradesItemsContainer);
    visitor.Reference("_level", _level);
    visitor.Reference("_name", _name);
    visitor.Field("_availableStatusEquip", _availableStatusEquip);
    visitor.Field("_availableStatusCraft", _availableStatusCraft);
    visitor.Reference("_SelectedWearSlot", _SelectedWearSlot);
}
