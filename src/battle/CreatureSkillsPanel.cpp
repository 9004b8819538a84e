/*
 * Passes the base class's fields to the visitor, then _grid.
 */
#include "battle/CreatureSkillsPanel.h"

#include "engine/core/Visitor.h"

void CreatureSkillsPanel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_grid", _grid);
}
