/*
 * Supplies reusable event records, turns a raw move into a direction, and sends enter and exit
 * events as a pointer goes from one object to another. A record is made on first use and refilled
 * later, so the next call for the same kind overwrites what an earlier caller still refers to.
 * Hover handling keeps the pointer's entered object and hovered list in step with the events it
 * sends. Its handlers may destroy objects or switch the module off, so it holds handles and
 * compares the deactivation count.
 */
#include "engine/events/BaseInputModule.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    if (!_baseEventData) _baseEventData = std::make_unique<BaseEventData>(eventSystem());
    _baseEventData->SetEventSystem(eventSystem());
    _baseEventData->Reset();
    return *_baseEventData;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    if (!_axisEventData) _axisEventData = std::make_unique<AxisEventData>(eventSystem());
    _axisEventData->SetEventSystem(eventSystem());
    _axisEventData->Reset();
    // Reset clears only the used flag, so both move fields have to be written on each call.
    _axisEventData->moveVector = Vector2(x, y);
    _axisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return *_axisEventData;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    // Compares squares to spare the root: (0.3, 0.4) with a dead zone of 0.6 gives 0.25 < 0.36, so
    // None. A length equal to the dead zone counts as a move.
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    // The longer axis wins and a tie goes to the vertical one: (0.5, 0.5) is Up.
    if (std::fabs(x) > std::fabs(y)) return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

// Climbs from `a` and looks for each step among `b` and its parents, so the first match is the
// nearest shared one. It may be `a` or `b` itself; objects in separate trees give null.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return ta->gameObject();
        }
    }
    return nullptr;
}

// Takes the list's order as the ranking and passes over entries without an object. With no usable
// entry the result is a default one, whose object the caller must test.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const RaycastResult& candidate : candidates) {
        if (candidate.gameObject) return candidate;
    }
    return RaycastResult{};
}

namespace {

// `from` and its parents up to, not including, `stop` (all of them when `stop` is not
// one), as handles: the handlers called along the chain may destroy or move its objects.
std::vector<Ref<GameObject>> Chain(GameObject* from, GameObject* stop) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = from ? from->transform() : nullptr; t && t->gameObject() != stop; t = t->parent())
        chain.emplace_back(t->gameObject());
    return chain;
}

}  // namespace

// Only the parts of the two chains below the common root get events: going from one button to its
// sibling under a panel sends exit to the first and enter to the second, nothing to the panel.
// Both run from the innermost object outward.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& eventData, GameObject* newEnterTarget) {
    const std::uint64_t deactivationsAtStart = deactivations();
    const Ref<GameObject> target(newEnterTarget);
    // Nothing entered before, or now over nothing: leave every hovered object.
    if (!newEnterTarget || !eventData.pointerEnter) {
        // Innermost first: up from the entered object, then whatever else is hovered.
        for (const Ref<GameObject>& object : Chain(eventData.pointerEnter.Get(), nullptr)) {
            const auto at = std::find(eventData.hovered.begin(), eventData.hovered.end(), object);
            if (!object || at == eventData.hovered.end()) continue;
            // Taken off the list before the call, so a handler that leads back here doesn't send
            // the same object a second exit.
            eventData.hovered.erase(at);
            ExecuteEvents::Execute(object.Get(), eventData, ExecuteEvents::pointerExitHandler);
        }
        // The list is emptied first and the loop walks its own copy, which handlers can't change.
        const auto rest = std::exchange(eventData.hovered, {});
        for (const Ref<GameObject>& object : rest)
            ExecuteEvents::Execute(object.Get(), eventData, ExecuteEvents::pointerExitHandler);
        // Tests the handle, not the raw pointer: an exit handler may have destroyed the new
        // target, and then the pointer is over nothing.
        if (!target) {
            eventData.pointerEnter = nullptr;
            return;
        }
    }
    if (eventData.pointerEnter == target) return;

    // Only compared, never read: it may be destroyed on the way.
    GameObject* commonRoot = FindCommonRoot(eventData.pointerEnter.Get(), target.Get());
    for (const Ref<GameObject>& object : Chain(eventData.pointerEnter.Get(), commonRoot)) {
        ExecuteEvents::Execute(object.Get(), eventData, ExecuteEvents::pointerExitHandler);
        // Also drops handles of objects destroyed along the way.
        std::erase_if(eventData.hovered, [&](const Ref<GameObject>& h) { return !h || h == object; });
    }
    // A handler that switched the module off ended this pointer's hover for good.
    if (deactivations() != deactivationsAtStart || !target) return;
    // Set before the enter events, so their handlers already read the new target from the record.
    eventData.pointerEnter = target;
    for (const Ref<GameObject>& object : Chain(target.Get(), commonRoot)) {
        if (!object) continue;
        ExecuteEvents::Execute(object.Get(), eventData, ExecuteEvents::pointerEnterHandler);
        if (deactivations() != deactivationsAtStart) return;
        // Recorded only once the handler has returned with the module still on; otherwise an
        // object would join a hover that has already ended.
        eventData.hovered.push_back(object);
    }
}

}  // namespace engine
