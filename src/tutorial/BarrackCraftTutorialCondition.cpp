/*
 * Checks for the button once per enable, so one that appears later has no effect until the next
 * enable.
 */
#include "tutorial/BarrackCraftTutorialCondition.h"

#include "engine/core/GameObject.h"
#include "tutorial/QuestConditionManager.h"
#include "ui/windows/CanvasFinder.h"

void BarrackCraftTutorialCondition::OnEnable() {
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    engine::Transform* button = canvas ? canvas->transform()->Find(EQUIP_BUTTON_PATH) : nullptr;
    // activeInHierarchy also requires every parent of the button to be active.
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    if (auto* condition = GetComponent<QuestConditionManager>()) condition->SetEnabled(true);
}
