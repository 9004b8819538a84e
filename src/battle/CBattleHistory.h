#pragma once

#include <memory>
#include <optional>

#include "battle/MHistoryItem.h"
#include "battle/atoms/Base.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Disposable.h"
#include "rx/ReactiveCollection.h"
#include "rx/ReactiveProperty.h"

class CAnimationSystem;

// The battle scene's history log: turns the skill, scroll and turn-phase atoms that the
// atom player plays into entries, newest first.
class CBattleHistory : public engine::MonoBehaviour {
public:
    using ItemPtr = std::shared_ptr<MHistoryItem>;

    static constexpr int MaxHistoryItems = 1000;

    // The handler of the atom player's OnAtomPlayed. Atoms played before the player's own
    // team is known are not logged (with a warning): every entry needs it.
    void AtomPlayedHandle(const std::shared_ptr<Atoms::Base>& atom);
    // Puts the entry at the front; with MaxHistoryItems entries the oldest leaves first.
    void AddItem(ItemPtr item);
    // The strip's callback when the player picks an entry; an index outside the entries
    // changes nothing.
    void HoveredItemHandle(int index);

    // For the strip view: the entries, newest at position 0, and the entry shown in detail.
    const rx::ReactiveCollection<ItemPtr>& LastHistoryItems() const { return _lastHistoryItems; }
    const rx::ReactiveProperty<ItemPtr>& HoveredItem() const { return _hoveredItem; }

    // The player's own team id, from the battle view once the battle controller has set
    // it there; absent before.
    std::optional<int> YourTeamId();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LogTurnPhase(const Atoms::Base& phase, int yourTeamId);

    engine::Ref<CAnimationSystem> _player;
    rx::Disposable _atomPlayed;
    std::optional<int> _yourTeamId;
    rx::ReactiveCollection<ItemPtr> _lastHistoryItems;
    rx::ReactiveProperty<ItemPtr> _hoveredItem;
};
