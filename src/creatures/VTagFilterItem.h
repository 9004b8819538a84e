#pragma once

#include <string>

#include "creatures/ETags.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

// One tag filter of the inventory and scroll crafting windows: a toggle with the tag's
// icon.
class VTagFilterItem : public engine::MonoBehaviour {
public:
    static constexpr const char* ICON_FORMAT = "Town/Inventory/filter_{0}";
    static constexpr const char* ALL_ICON = "all";

    bool IsChecked() const { return _toggle && _toggle->isOn(); }
    // The item tag of the filter; empty for all.
    std::string ItemTag() const { return TagName(_tag); }
    // A tag outside the table (and the empty one) gives the all filter; loads its icon.
    void SetItemTag(const std::string& tag);
    engine::Toggle* Toggle() const { return _toggle.Get(); }

    void Configure(engine::Toggle* toggle, engine::Image* image, ETags tag = ETags::All);
    void Visit(engine::Visitor& visitor) override;

private:
    ETags _tag = ETags::All;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Image> _image;
};
