#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/events/AxisEventData.h"
#include "engine/events/BaseEventData.h"
#include "engine/events/MoveDirection.h"
#include "engine/events/RaycastResult.h"

namespace engine {

class EventSystem;
class GameObject;
class PointerEventData;

// The base of the input modules an event system runs: once a frame the event system
// calls UpdateModule on every module, activates the first one that is supported and
// should be active, and calls Process on the active one. Derived modules turn device
// input into events with the helpers below.
class BaseInputModule : public MonoBehaviour {
public:
    virtual void Process() = 0;

    virtual bool IsModuleSupported() const { return true; }
    // The base test: the module is active and enabled.
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual void UpdateModule() {}
    // Whether the pointer of this id is over an interface object.
    virtual bool IsPointerOverGameObject(int pointerId) const;

    EventSystem* eventSystem() const;

    // Counts the deactivations. Any handler a module calls may switch the event system
    // or the module off; a pass compares this before and after and stops when it changed.
    std::uint64_t deactivations() const { return _deactivations; }

protected:
    BaseInputModule();
    ~BaseInputModule() override;

    void OnEnable() override;
    void OnDisable() override;

    // A fresh basic record (the same object, reset, each time).
    BaseEventData& GetBaseEventData();
    // A navigation record for a move vector and the direction it makes past the dead zone.
    AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);

    // Exits from the objects the pointer left and enters into those it entered, from
    // the innermost outwards, up to the common ancestor; a null target exits everything.
    // No enter is sent once an exit handler deactivated the module.
    void HandlePointerExitAndEnter(PointerEventData& eventData, GameObject* newEnterTarget);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
    // The first hit that has an object (an empty result when none has).
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);

    // The list reused for every hit test.
    std::vector<RaycastResult>& RaycastResultCache() { return _raycastResultCache; }

private:
    friend class EventSystem;
    // What the event system calls to switch the module off.
    void Deactivate() {
        ++_deactivations;
        DeactivateModule();
    }

    // The records are reused, never replaced: an outer handler may still hold one.
    std::unique_ptr<BaseEventData> _baseEventData;
    std::unique_ptr<AxisEventData> _axisEventData;
    std::vector<RaycastResult> _raycastResultCache;
    std::uint64_t _deactivations = 0;
};

}  // namespace engine
