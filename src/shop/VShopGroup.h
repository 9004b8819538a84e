#pragma once

#include "core/storage/NotificationState.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "rx/Event.h"
#include "shop/ShopCategory.h"
#include "ui/widgets/UIWithNotice.h"

// One group tile of the shop window's group page: its category (set in the scene), its
// icon and its notice badge. Its button calls ClickHandle.
class VShopGroup : public engine::MonoBehaviour {
public:
    const rx::Event<ShopCategory>& OnClicked() const { return _onClicked; }

    void ClickHandle();
    ShopCategory Category() const { return _category; }
    void SetNotice(NotificationState state);

    void Configure(ShopCategory category, engine::Image* icon, UIWithNotice* notice);
    void Visit(engine::Visitor& visitor) override;

private:
    ShopCategory _category = ShopCategory::Creature;
    engine::Ref<engine::Image> _icon;
    engine::Ref<UIWithNotice> _notice;
    rx::Event<ShopCategory> _onClicked;
};
