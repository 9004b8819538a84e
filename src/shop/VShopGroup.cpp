/*
 * Turns a press into an event carrying the tile's category, so the listener needs no reference to
 * the tile, and forwards notice states to the badge if one is set.
 */
#include "shop/VShopGroup.h"

#include "engine/core/Visitor.h"

void VShopGroup::ClickHandle() {
    _onClicked.Raise(_category);
}

void VShopGroup::SetNotice(NotificationState state) {
    if (_notice) _notice->Setup(state);
}

void VShopGroup::Configure(ShopCategory category, engine::Image* icon, UIWithNotice* notice) {
    _category = category;
    _icon = icon;
    _notice = notice;
}

void VShopGroup::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_category", _category);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_notice", _notice);
}
