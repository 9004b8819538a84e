#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"

// A price chip of the talent description: a count and an item icon.
class PriceItem : public engine::MonoBehaviour {
public:
    static constexpr const char* ITEM_ICON_PREFIX = "item/";

    void Count(int count);
    // Loads "item/" + the id.
    void Icon(const std::string& id);
    engine::TextBase* CountText() const { return _count.Get(); }

    void Configure(engine::TextBase* count, engine::Image* icon);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::TextBase> _count;
    engine::Ref<engine::Image> _icon;
};
