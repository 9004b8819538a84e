/*
 * Draws the book from its stored scrolls, the filter and the page index. SetSpells, the filter
 * toggles and the page buttons change that state and then call UpdatePage, which filters, clamps
 * the page, cuts out the visible slice and binds it to the grid. The button subscriptions live in
 * one composite that is emptied and refilled on a redraw, so handlers of an earlier page do not
 * linger. A press on a usable scroll closes the window first and raises the scroll's id
 * afterwards.
 */
#include "battle_view/VSpellBook.h"

#include <algorithm>

#include "battle_view/SpellBookItem.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "rx/Disposable.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/items/ListItemCount.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

// The scroll's item in the world configuration; null when it has none.
const SubclassConsumableItems* ItemOf(const std::string& scrollId) {
    // ContainsKey is asked first, so an unknown id gives null without reaching Get.
    const auto& items = WorldConfigCacheService::Instance().ConsumableItems();
    return items.ContainsKey(scrollId) ? items.Get(scrollId) : nullptr;
}

}  // namespace

// The filter and the page index survive a new list. Pointers handed out earlier by ShownSpells
// point into the replaced vector and must not be used after this.
void VSpellBook::SetSpells(std::vector<SubclassBattleScrolls> spells) {
    _spells = std::move(spells);
    UpdatePage();
}

// The result points into _spells and owns nothing.
std::vector<const SubclassBattleScrolls*> VSpellBook::ShownSpells() const {
    std::vector<const SubclassBattleScrolls*> shown;
    for (const SubclassBattleScrolls& spell : _spells) {
        // A scroll with none left is dropped even when the filter shows everything.
        if (spell.Count <= 0) continue;
        if (!_filterAll) {
            // A scroll the configuration does not know has no type to match.
            const SubclassConsumableItems* item = ItemOf(spell.ScrollId);
            if (!item || std::find(item->Types.begin(), item->Types.end(), _damageTypeFilter) == item->Types.end())
                continue;
        }
        shown.push_back(&spell);
    }
    return shown;
}

// Rounds up: 12 scrolls give 17 / 6 = 2 pages, 13 give 18 / 6 = 3. An empty list still counts as
// one page, which keeps the clamp range in UpdatePage valid and the label at 1/1.
int VSpellBook::PagesFor(int shownCount) {
    return shownCount == 0 ? 1 : (shownCount + ITEMS_PER_PAGE - 1) / ITEMS_PER_PAGE;
}

int VSpellBook::PagesCount() const {
    return PagesFor(static_cast<int>(ShownSpells().size()));
}

std::shared_ptr<engine::Sprite> VSpellBook::CrystalOf(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    return sprites.size() > static_cast<std::size_t>(MANA_CRYSTAL_INDEX) ? sprites[MANA_CRYSTAL_INDEX] : nullptr;
}

void VSpellBook::UpdatePage() {
    const std::vector<const SubclassBattleScrolls*> shown = ShownSpells();
    const int n = static_cast<int>(shown.size());
    const int pages = PagesFor(n);
    // A list that shrank leaves the book on its last page.
    _currentPage = std::clamp(_currentPage, 0, pages - 1);

    std::vector<SubclassBattleScrolls> page;
    // With 14 scrolls on page index 2, first is 12 and last is min(18, 14) = 14, so two scrolls
    // are drawn.
    const int first = n > ITEMS_PER_PAGE ? _currentPage * ITEMS_PER_PAGE : 0;
    const int last = n > ITEMS_PER_PAGE ? std::min(first + ITEMS_PER_PAGE, n) : n;
    for (int i = first; i < last; ++i) page.push_back(*shown[static_cast<std::size_t>(i)]);

    if (_page)
        _page->SetText(std::to_string(_currentPage + 1) + "/" + std::to_string(pages));

    // Clear drops the old handlers but leaves the composite usable. It also drops the close
    // button's handler, so that one is subscribed again here, ahead of the grid check, and works
    // without a grid.
    _spellsSubscribes.Clear();
    ListenToCloseButton();
    if (!_grid) return;

    const LocalizationService& localization = LocalizationService::Instance();
    CollectionInstantiator<>::Update<SpellBookItem>(
        *_grid->transform(), page, [&](SpellBookItem* item, const SubclassBattleScrolls& spell) {
            if (ListItemCount* tile = item->ListItem()) {
                tile->SetIcon(ITEM_ICON_PREFIX + spell.ScrollId);
                tile->SetCountCompact(spell.Count);
            }
            item->SetDescription(localization.GetValue(spell.Description));
            item->SetMana(spell.Mana);
            const SubclassConsumableItems* wcItem = ItemOf(spell.ScrollId);
            item->SetName(wcItem ? localization.GetValue(wcItem->Name) : spell.ScrollId);
            item->SetManaSprite(CrystalOf(spell.Disable ? _disableMana : _enableMana));
            item->ToggleActive(!spell.Disable);
            // A disabled scroll is fully drawn but gets no press handler.
            if (spell.Disable || !item->Button()) return;
            // The id is copied because spell belongs to the local page vector, which is gone by
            // the time of a press.
            const std::string scrollId = spell.ScrollId;
            rx::Disposable pressed = item->Button()->OnClickAsObservable().Subscribe(
                engine::WhileAlive(this, [scrollId](VSpellBook& me, rx::Unit) {
                    // Closing may end this object's life, so the guard is taken beforehand and
                    // tested before the event member is touched.
                    const engine::AliveGuard alive(me);
                    me.ClosePressedHandle();
                    InterfaceSound::Play(CLOSE_SOUND);
                    if (alive) me._onSpellPressed.Raise(scrollId);
                }));
            _spellsSubscribes.Add(pressed);
            rx::AddTo(pressed, *this);
        });
}

void VSpellBook::ListenToCloseButton() {
    engine::Transform* close = transform()->Find(CLOSE_BUTTON_PATH);
    auto* button = close ? close->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    const auto closePressed = engine::WhileAlive(this, &VSpellBook::ClosePressedHandle);
    rx::Disposable pressed = button->OnClickAsObservable().Subscribe([closePressed](rx::Unit) {
        InterfaceSound::Play(CLOSE_SOUND);
        closePressed();
    });
    _spellsSubscribes.Add(pressed);
}

// A toggle that was switched off is ignored; the one now on decides the filter. The page returns
// to the first, since the old index belonged to another selection.
void VSpellBook::ChangeFilterHandle(engine::Toggle* toggle) {
    if (!toggle || !toggle->isOn()) return;
    const std::string& name = toggle->gameObject()->name();
    _filterAll = name == FILTER_ALL;
    if (!_filterAll) _damageTypeFilter = name;
    _currentPage = 0;
    UpdatePage();
}

// The index may overshoot by one; the clamp in UpdatePage brings it back, so on the last of 3
// pages 2 becomes 3 and then 2 again.
void VSpellBook::NextPage() {
    ++_currentPage;
    UpdatePage();
}

void VSpellBook::PrevPage() {
    --_currentPage;
    UpdatePage();
}

void VSpellBook::ClosePressedHandle() {
    if (auto* animation = gameObject()->GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

// Dispose is final, unlike the Clear used between redraws.
void VSpellBook::OnDestroy() {
    _spellsSubscribes.Dispose();
}

void VSpellBook::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_currentPage", _currentPage);
    visitor.Field("_damageTypeFilter", _damageTypeFilter);
    visitor.Field("_filterAll", _filterAll);
    visitor.Reference("_grid", _grid);
    visitor.Reference("_page", _page);
    visitor.Field("_enableMana", _enableMana);
    visitor.Field("_disableMana", _disableMana);
}
