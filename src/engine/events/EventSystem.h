#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/RaycastResult.h"

namespace engine {

class BaseEventData;
class BaseInputModule;
class GameObject;
class PointerEventData;

// The scene's hub of interface input: the selected object, the input modules on its
// object (one of them active), and the hit test over every raycaster. Each frame, in
// its Update, it ticks every module, switches to the first module that is supported
// and should be active, and lets the active module process (in the frame it was
// activated too). The first enabled event system is `current`.
class EventSystem : public MonoBehaviour {
public:
    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    GameObject* firstSelectedGameObject() const { return _firstSelected.Get(); }
    void SetFirstSelectedGameObject(GameObject* object) { _firstSelected = object; }
    // Deselects the old object and selects the new one (either may be null); a select
    // from inside a select or deselect handler is refused with an error.
    void SetSelectedGameObject(GameObject* object, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return _selecting; }

    bool sendNavigationEvents() const { return _sendNavigationEvents; }
    void SetSendNavigationEvents(bool send) { _sendNavigationEvents = send; }
    // How far, in whole pixels, a pointer must move before a drag begins.
    int pixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels < 0 ? 0 : pixels; }

    // Every hit of every active raycaster under the pointer, front to back.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (of the active module) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    BaseInputModule* currentInputModule() const { return _currentModule.Get(); }
    // Re-reads the input modules on this object (they call it when enabled or disabled).
    void UpdateModules();
    void SetSelectedGameObjectWithoutEvents(GameObject* object) { _selected = object; }

    // The order RaycastAll sorts hits in: true when `a` is in front of `b`.
    static bool IsInFront(const RaycastResult& a, const RaycastResult& b);

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ChangeEventModule(BaseInputModule* module);

    std::vector<Ref<BaseInputModule>> _modules;
    Ref<BaseInputModule> _currentModule;
    Ref<GameObject> _selected;
    Ref<GameObject> _firstSelected;
    bool _sendNavigationEvents = true;
    int _pixelDragThreshold = 10;
    bool _selecting = false;
};

}  // namespace engine
