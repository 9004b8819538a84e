#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/PointerEventData.h"
#include "rx/Disposable.h"
#include "tutorial/ParticleTutorial.h"

// A shop tile copied over the splash: the copy's price button is inert, and a release on it
// clicks the real tile's price button under the splash; every release then goes to the
// splash, whose own release hook the step holds back while it is shown.
class BuyTileTutorial : public ParticleTutorial {
public:
    static constexpr const char* WINDOW_PATH = "Canvas/Windows Container/Shop/Window/Window";
    static constexpr const char* PRICE_BUTTON = "TemplateButtonWithPrice";
    static constexpr const char* PRICE_BUTTON_PATH = "BuyButtonContainer/TemplateButtonWithPrice";

    struct Tile {
        // Below the window.
        const char* Path;
        const char* CopyName;
        // Placed at a fixed spot (else where the tile shows).
        bool Placed;
        // Drops the listeners the asset set up on the copy's button too.
        bool DropsAssetListeners;
        bool CopiesBadge;
    };

    explicit BuyTileTutorial(const Tile& tile) : _tile(tile) {}

    engine::GameObject* Copy() const { return _copy.Get(); }
    bool IsForwarding() const { return !_pointerUp.IsEmpty() && !_pointerUp.IsDisposed(); }
    // The real tile's price button.
    engine::GameObject* PriceButton() const;

protected:
    void _DoAdditionalThingsPre() override;
    void Start() override;
    void OnDisable() override;

private:
    void Forward(engine::PointerEventData& eventData);

    const Tile& _tile;
    engine::Ref<engine::GameObject> _copy;
    rx::Disposable _pointerUp;
    bool _holdsSplashBack = false;
};

class BuyChestTutorial : public BuyTileTutorial {
public:
    static constexpr Tile TILE{"/Scroll/View/Contents/ContentChests/BuyChest", "BuyChestTutor", false, false,
                               true};
    BuyChestTutorial() : BuyTileTutorial(TILE) {}
};

class BuyPetTutorial : public BuyTileTutorial {
public:
    static constexpr Tile TILE{"/Scroll/View/Contents/ContentPets/BuyCreature", "BuyCreatureTutor", true,
                               true, false};
    BuyPetTutorial() : BuyTileTutorial(TILE) {}
};

class OpenChestTutorial : public BuyTileTutorial {
public:
    static constexpr Tile TILE{"/Scroll/View/Contents/ContentChests/BuyChest", "ChestTutor", false, false,
                               false};
    OpenChestTutorial() : BuyTileTutorial(TILE) {}
};
