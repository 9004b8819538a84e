/*
 * Sends the player to a town building, then closes the panel's window if the panel still exists.
 */
#include "progress/NewsDailyOrderQuests.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "town/BuildingsService.h"
#include "ui/hooks/ITownActions.h"
#include "ui/windows/VWindowAnimation.h"

void NewsDailyOrderQuests::OnClickGotoTownHallHandler() {
    // Stored before the town is called, because that call carries no argument.
    BuildingsService::Instance().ActionOpeningBuilding = DEEP_LINK;
    if (auto* town = engine::Object::FindObjectOfType<ITownActions>()) town->ActionOpeningBuilding();
    // The town's handler may have taken the panel down already.
    if (!IsAlive()) return;
    if (auto* window = gameObject()->GetComponent<VWindowAnimation>()) window->CloseHandle();
}
