/*
 * Stores the join tab's three controls and reports them to visitors; it attaches no listeners and
 * filters nothing, leaving that to code that takes the controls from the getters.
 */
#include "guild/VJoinTab.h"

#include "engine/core/Visitor.h"

void VJoinTab::Configure(engine::Dropdown* dropdownLang, engine::InputField* filterName,
                         engine::Transform* guildsListContent) {
    _dropdownLang = dropdownLang;
    _filterName = filterName;
    _guildsListContent = guildsListContent;
}

void VJoinTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_dropdownLang", _dropdownLang);
    visitor.Reference("_filterName", _filterName);
    visitor.Reference("_guildsListContent", _guildsListContent);
}
