/*
 * Passes level, name and notice state on to the parts of a building's header, skipping a part that
 * is not set. Values are not kept, so those given before Configure or Visit supplies the parts are
 * lost.
 */
#include "town/VBuildingHeader.h"

#include "engine/core/Visitor.h"

void VBuildingHeader::SetLevel(int level) {
    if (_level) _level->SetText(std::to_string(level));
}

void VBuildingHeader::SetName(const std::string& name) {
    if (_name) _name->SetText(name);
}

void VBuildingHeader::SetNoticeState(NotificationState state) {
    if (_notice) _notice->Setup(state);
}

void VBuildingHeader::Configure(engine::Text* level, engine::Text* name, UIWithNotice* notice) {
    _level = level;
    _name = name;
    _notice = notice;
}

void VBuildingHeader::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_level", _level);
    visitor.Reference("_name", _name);
    visitor.Reference("_notice", _notice);
}
