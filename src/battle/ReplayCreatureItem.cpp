/*
 * Shows a creature's level both as a number and as a row of stars.
 */
#include "battle/ReplayCreatureItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

void ReplayCreatureItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("Item", Item);
    visitor.Reference("LevelText", LevelText);
    visitor.Reference("StarsRow", StarsRow);
}

void ReplayCreatureItem::SetLevel(int level) {
    if (LevelText) LevelText->SetText(std::to_string(level));
    if (!StarsRow) return;
    // Star i is lit when i < level: level 3 in a row of 5 lights stars 0 to 2 and hides 3 and 4.
    for (int i = 0; i < StarsRow->childCount(); ++i) StarsRow->GetChild(i)->gameObject()->SetActive(i < level);
}
