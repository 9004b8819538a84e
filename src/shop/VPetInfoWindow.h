#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Event.h"
#include "ui/windows/VWindowAnimation.h"

// A creature's information card with a buy button for its shop offer.
class VPetInfoWindow : public engine::MonoBehaviour {
public:
    // Raises OnBuyCreature with the offer's id, then plays the effect again.
    void BuyClickedHandle();

    rx::Event<int> OnBuyCreature;

    int ShopId() const { return _shopId; }
    void SetShopId(int value) { _shopId = value; }

    void Visit(engine::Visitor& visitor) override;

private:
    int _shopId = 0;
    engine::Ref<engine::GameObject> _infoPanel;
    engine::Ref<VWindowAnimation> _animation;
    engine::Ref<engine::GameObject> _effect;
};
