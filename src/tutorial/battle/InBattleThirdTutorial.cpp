/*
 * Opens tutorial splashes in answer to battle events: a set turn, the spell book's activation
 * after a delay, and the choice of a scroll. Awake adds the hooks and _handlers collects them for
 * OnDestroy to drop, since the events are static and outlive this component.
 */
#include "tutorial/battle/InBattleThirdTutorial.h"

#include "battle_view/Battle.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/Rx.h"

void InBattleThirdTutorial::Awake() {
    if (_spellBookSplash) {
        const engine::Ref<engine::GameObject> splash = _spellBookSplash;
        rx::Disposable hook =
            Battle::OnSpellBookActivated.Add(engine::WhileAlive(this, [splash](InBattleThirdTutorial& me) {
                // The timer is tied to this component, and the splash is checked once more when it
                // fires, since either may go during the delay.
                rx::Timer(SPELL_BOOK_SPLASH_DELAY)
                    .Subscribe([splash](std::int64_t) {
                        if (splash) ShowOnce(*splash);
                    })
                    .AddTo(me);
            }));
        // Tied to the splash as well as to _handlers, so the hook ends with whichever goes first.
        hook.AddTo(*_spellBookSplash);
        _handlers.Add(hook);
    }
    if (_scrollChooseTargetSplash) {
        const engine::Ref<engine::GameObject> splash = _scrollChooseTargetSplash;
        rx::Disposable hook = Battle::OnScrollChoosed.Add([splash] {
            if (splash) ShowOnce(*splash);
        });
        hook.AddTo(*_scrollChooseTargetSplash);
        _handlers.Add(hook);
    }
    _handlers.Add(Battle::OnTutorialTurn.Add(
        engine::WhileAlive(this, [](InBattleThirdTutorial& me, int turn, const std::string&) {
            // This splash is only switched on, so hiding it does not destroy it as ShowOnce would.
            if (turn == OPEN_SPELL_BOOK_TURN && me._openSpellBookSplash)
                me._openSpellBookSplash->SetActive(true);
        })));
}

void InBattleThirdTutorial::OnDestroy() {
    _handlers.Dispose();
}

void InBattleThirdTutorial::ShowOnce(engine::GameObject& splash) {
    const engine::Ref<engine::GameObject> shown(&splash);
    splash.SetActive(true);
    // Switching the splash on may run code that destroys it.
    if (!shown) return;
    // Subscribed after the activation, so the first disable seen is the end of this showing; the
    // splash is then destroyed and later events find an empty Ref.
    engine::LifecycleTrigger::Of(splash)
        .OnDisableAsObservable()
        .First()
        .Subscribe([shown](rx::Unit) {
            if (shown) engine::Object::Destroy(shown.Get());
        })
        .AddTo(splash);
}

void InBattleThirdTutorial::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_openSpellBookSplash", _openSpellBookSplash);
    visitor.Reference("_spellBookSplash", _spellBookSplash);
    visitor.Reference("_scrollChooseTargetSplash", _scrollChooseTargetSplash);
}
