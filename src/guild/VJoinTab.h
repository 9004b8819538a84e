#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

// The join tab: the language and name filters and the list of guilds found (child 0 of the
// list is the row template).
class VJoinTab : public engine::MonoBehaviour {
public:
    void Configure(engine::Dropdown* dropdownLang, engine::InputField* filterName,
                   engine::Transform* guildsListContent);

    engine::Dropdown* DropdownLang() const { return _dropdownLang.Get(); }
    engine::InputField* FilterName() const { return _filterName.Get(); }
    engine::Transform* GuildsListContent() const { return _guildsListContent.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Dropdown> _dropdownLang;
    engine::Ref<engine::InputField> _filterName;
    engine::Ref<engine::Transform> _guildsListContent;
};
