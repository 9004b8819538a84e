#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/api/SubclassBattleScrolls.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// The spell book window: the player's scrolls of the turn, filtered by damage type and paged
// six at a time. Choosing a usable scroll closes the book and reports the scroll's id.
class VSpellBook : public engine::MonoBehaviour {
public:
    static constexpr int ITEMS_PER_PAGE = 6;
    static constexpr int MANA_CRYSTAL_INDEX = 1;
    static constexpr const char* FILTER_ALL = "All";
    static constexpr const char* CLOSE_BUTTON_PATH = "Window/BigClose";
    static constexpr const char* CLOSE_SOUND = "KestromAudio / SpellBookClose";
    static constexpr const char* ITEM_ICON_PREFIX = "item/";

    // A usable scroll was chosen: its scroll id.
    const rx::Event<const std::string&>& OnSpellPressed() const { return _onSpellPressed; }

    const std::vector<SubclassBattleScrolls>& Spells() const { return _spells; }
    void SetSpells(std::vector<SubclassBattleScrolls> spells);

    void UpdatePage();
    // Bound to the filter toggles: "All" shows every type, another toggle its own name's.
    void ChangeFilterHandle(engine::Toggle* toggle);
    // One page on or back, kept within the pages there are, and redrawn.
    void NextPage();
    void PrevPage();
    void ClosePressedHandle();

    int CurrentPage() const { return _currentPage; }
    // The scrolls the filter lets through, in list order.
    std::vector<const SubclassBattleScrolls*> ShownSpells() const;
    int PagesCount() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    static int PagesFor(int shownCount);
    static std::shared_ptr<engine::Sprite> CrystalOf(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    void ListenToCloseButton();

    rx::CompositeDisposable _spellsSubscribes;
    int _currentPage = 0;
    std::string _damageTypeFilter;
    bool _filterAll = true;
    engine::Ref<engine::RectTransform> _grid;
    engine::Ref<engine::Text> _page;
    std::vector<std::shared_ptr<engine::Sprite>> _enableMana;
    std::vector<std::shared_ptr<engine::Sprite>> _disableMana;
    std::vector<SubclassBattleScrolls> _spells;
    rx::Event<const std::string&> _onSpellPressed;
};
