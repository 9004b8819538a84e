/*
 * Passes the group's texts to its widgets and reports its references to the engine's visitor; a
 * setter whose text reference is unset does nothing.
 */
#include "progress/VAchievementGroupNew.h"

#include "engine/core/Visitor.h"

void VAchievementGroupNew::SetDescription(const std::string& value) {
    if (_description) _description->SetText(value);
}

void VAchievementGroupNew::SetProgress(const std::string& value) {
    if (_progress) _progress->SetText(value);
}

void VAchievementGroupNew::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_expander", _expander);
    visitor.Reference("_container", _container);
    visitor.Reference("_description", _description);
    visitor.Reference("_progress", _progress);
}
