#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"

// The spell-book lesson of the third mission's tutorial: the open-the-book step at the
// second own turn, the book's step 300 ms after the book opens and the target step when a
// scroll is picked. The last two are shown once per battle: each goes at its first hide, and
// its trigger with it.
class InBattleThirdTutorial : public engine::MonoBehaviour {
public:
    static constexpr double SPELL_BOOK_SPLASH_DELAY = 0.3;
    static constexpr int OPEN_SPELL_BOOK_TURN = 1;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Shows the step and destroys it at its next hide.
    static void ShowOnce(engine::GameObject& splash);

    engine::Ref<engine::GameObject> _openSpellBookSplash;
    engine::Ref<engine::GameObject> _spellBookSplash;
    engine::Ref<engine::GameObject> _scrollChooseTargetSplash;
    rx::CompositeDisposable _handlers;
};
