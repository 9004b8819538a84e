/*
 * Lets the player buy through a tile copied above the splash, by passing pointer releases on to
 * the real button. _DoAdditionalThingsPre makes the copy, silences its button, unhooks the splash
 * and subscribes Forward to the input module. Forward clicks the real button if the release hit a
 * price button, then gives the release to the splash. OnDisable ends the subscription and destroys
 * the copy.
 */
#include "tutorial/steps/BuyTileTutorial.h"

#include <vector>

#include "engine/core/WhileAlive.h"
#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/ui/Button.h"
#include "tutorial/steps/TutorCopy.h"
#include "ui/dialogs/VSplash.h"
#include "ui/input/KestromInputModule.h"

engine::GameObject* BuyTileTutorial::PriceButton() const {
    // Searched anew at each call. Tile paths bring their own leading slash, so only the button
    // path needs one: window, then "/Scroll/View/Contents/ContentPets/BuyCreature", then "/" and
    // the button.
    return engine::GameObject::Find(std::string(WINDOW_PATH) + _tile.Path + "/" + PRICE_BUTTON_PATH);
}

void BuyTileTutorial::_DoAdditionalThingsPre() {
    const std::string tilePath = std::string(WINDOW_PATH) + _tile.Path;
    engine::GameObject* tile = engine::GameObject::Find(tilePath);
    if (!tile) return EndStepForMissing(tilePath);
    engine::GameObject* window = engine::GameObject::Find(WINDOW_PATH);
    if (!window) return EndStepForMissing(WINDOW_PATH);
    engine::GameObject* copy = _tile.Placed
                                   ? TutorCopy::PlacedAt(tile, window->transform(), _tile.CopyName)
                                   : TutorCopy::KeepingPlace(tile, window->transform(), _tile.CopyName);
    _copy = engine::Ref<engine::GameObject>(copy);
    // Without a copy the splash keeps its own release hook and nothing is forwarded.
    if (!copy) return;
    if (_tile.CopiesBadge) TutorCopy::CopyBadge(tile, copy);
    if (engine::Transform* price = copy->transform()->Find(PRICE_BUTTON_PATH))
        if (auto* button = price->gameObject()->GetComponent<engine::Button>()) {
            button->onClick().RemoveAllListeners();
            // RemoveAllListeners takes away only listeners added by code. Those stored in the
            // asset stay in the list and have to be switched off one by one.
            if (_tile.DropsAssetListeners)
                for (int i = 0; i < button->onClick().GetPersistentEventCount(); ++i)
                    button->onClick().SetPersistentListenerState(i, false);
        }
    if (VSplash* splash = Splash()) splash->UnsubscribeToPointerUp();
    // Set even if no splash was found just now, so that Start tries again.
    _holdsSplashBack = true;
    // Ends the subscription of an earlier run first, or one release would be forwarded twice.
    _pointerUp.Dispose();
    if (auto* module = engine::Object::FindObjectOfType<KestromInputModule>())
        _pointerUp = module->OnPointerUp.Add(engine::WhileAlive(this, &BuyTileTutorial::Forward));
}

void BuyTileTutorial::Start() {
    // The splash hooks itself at its own start, which may come after this step was enabled.
    if (_holdsSplashBack)
        if (VSplash* splash = Splash()) splash->UnsubscribeToPointerUp();
}

void BuyTileTutorial::Forward(engine::PointerEventData& eventData) {
    const engine::AliveGuard alive(this);
    engine::GameObject* real = PriceButton();
    std::vector<engine::RaycastResult> hits;
    // With no event system the hits stay empty, and the release goes to the splash alone.
    if (engine::EventSystem* system = engine::EventSystem::current()) system->RaycastAll(eventData, hits);
    for (const engine::RaycastResult& hit : hits) {
        engine::GameObject* object = hit.gameObject.Get();
        // Hits with other names are passed over, even in front of the button. The first match
        // decides, and the break below keeps one release from clicking twice. A real button that
        // is missing or hidden is not clicked.
        if (!object || object->name() != PRICE_BUTTON) continue;
        if (real && real->activeInHierarchy())
            engine::ExecuteEvents::Execute(real, eventData, engine::ExecuteEvents::pointerClickHandler);
        break;
    }
    // The press may have closed the shop, and the splash with it.
    if (!alive) return;
    if (VSplash* splash = Splash()) splash->OnPointerUp(eventData);
}

void BuyTileTutorial::OnDisable() {
    _pointerUp.Dispose();
    _holdsSplashBack = false;
    ParticleTutorial::OnDisable();
    if (engine::GameObject* copy = _copy.Get()) engine::Object::Destroy(copy);
    _copy = nullptr;
}
