#include "engine/events/BaseInputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/events/PointerEventData.h"

namespace engine {

BaseInputModule::BaseInputModule() = default;
BaseInputModule::~BaseInputModule() = default;

bool BaseInputModule::IsPointerOverGameObject(int) const {
    return false;
}

EventSystem* BaseInputModule::eventSystem() const {
    return GetComponent<EventSystem>();
}

void BaseInputModule::OnEnable() {
    if (EventSystem* system = eventSystem()) system->UpdateModules();
}

void BaseInputModule::OnDisable() {
    if (EventSystem* system = eventSystem()) system->UpdateModules();
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!_baseEventData || _baseEventData->eventSystem() != eventSystem())
        _baseEventData = std::make_unique<BaseEventData>(eventSystem());
    _baseEventData->Reset();
    return *_baseEventData;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    if (!_axisEventData || _axisEventData->eventSystem() != eventSystem())
        _axisEventData = std::make_unique<AxisEventData>(eventSystem());
    _axisEventData->Reset();
    _axisEventData->moveVector = Vector2(x, y);
    _axisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return *_axisEventData;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return ta->gameObject();
        }
    }
    return nullptr;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const RaycastResult& candidate : candidates) {
        if (candidate.gameObject) return candidate;
    }
    return RaycastResult{};
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& eventData, GameObject* newEnterTarget) {
    // Nothing entered before, or now over nothing: leave every hovered object.
    if (!newEnterTarget || !eventData.pointerEnter) {
        // Innermost first: up from the entered object, then whatever else is hovered.
        for (Transform* t = eventData.pointerEnter ? eventData.pointerEnter->transform() : nullptr; t;
             t = t->parent()) {
            const auto at = std::find(eventData.hovered.begin(), eventData.hovered.end(), t->gameObject());
            if (at == eventData.hovered.end()) continue;
            eventData.hovered.erase(at);
            ExecuteEvents::Execute(t->gameObject(), eventData, ExecuteEvents::pointerExitHandler);
        }
        const auto rest = eventData.hovered;
        eventData.hovered.clear();
        for (const Ref<GameObject>& object : rest)
            ExecuteEvents::Execute(object.Get(), eventData, ExecuteEvents::pointerExitHandler);
        if (!newEnterTarget) {
            eventData.pointerEnter = nullptr;
            return;
        }
    }
    if (eventData.pointerEnter.Get() == newEnterTarget) return;

    GameObject* commonRoot = FindCommonRoot(eventData.pointerEnter.Get(), newEnterTarget);
    if (GameObject* left = eventData.pointerEnter.Get()) {
        for (Transform* t = left->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            ExecuteEvents::Execute(t->gameObject(), eventData, ExecuteEvents::pointerExitHandler);
            std::erase_if(eventData.hovered,
                          [&](const Ref<GameObject>& h) { return !h || h.Get() == t->gameObject(); });
        }
    }
    eventData.pointerEnter = newEnterTarget;
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), eventData, ExecuteEvents::pointerEnterHandler);
        eventData.hovered.emplace_back(t->gameObject());
    }
}

}  // namespace engine
