#include "engine/events/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/events/BaseInputModule.h"
#include "engine/events/BaseRaycaster.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/events/PointerEventData.h"

namespace engine {
namespace {

std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = Systems();
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    return systems.empty() ? nullptr : systems.front().Get();
}

void EventSystem::SetCurrent(EventSystem* system) {
    auto& systems = Systems();
    std::erase_if(systems, [system](const Ref<EventSystem>& s) { return !s || s.Get() == system; });
    if (system) systems.insert(systems.begin(), Ref<EventSystem>(system));
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.emplace_back(this);
    UpdateModules();
}

void EventSystem::OnDisable() {
    // Cleared first: the deactivation runs handlers that may come back here.
    if (BaseInputModule* module = std::exchange(_currentModule, nullptr).Get()) module->Deactivate();
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; });
}

void EventSystem::UpdateModules() {
    _modules.clear();
    for (BaseInputModule* module : GetComponents<BaseInputModule>()) {
        if (module->isActiveAndEnabled()) _modules.emplace_back(module);
    }
    // A module disabled while active must not keep processing: it is deactivated now.
    if (BaseInputModule* module = _currentModule.Get(); module && !module->isActiveAndEnabled()) {
        _currentModule = nullptr;
        module->Deactivate();
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object, BaseEventData* eventData) {
    if (_selecting) {
        Debug::LogError("Attempting to select while already selecting an object.");
        return;
    }
    if (_selected.Get() == object) return;
    BaseEventData fallback(this);
    BaseEventData& data = eventData ? *eventData : fallback;
    _selecting = true;
    ExecuteEvents::Execute(_selected.Get(), data, ExecuteEvents::deselectHandler);
    _selected = object;
    ExecuteEvents::Execute(object, data, ExecuteEvents::selectHandler);
    _selecting = false;
}

bool EventSystem::IsInFront(const RaycastResult& a, const RaycastResult& b) {
    const BaseRaycaster* ma = a.module.Get();
    const BaseRaycaster* mb = b.module.Get();
    if (ma != mb && ma && mb) {
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depths are draw orders within one root canvas; across roots they do not compare.
    const BaseRaycaster* ra = ma ? ma->rootRaycaster() : nullptr;
    const BaseRaycaster* rb = mb ? mb->rootRaycaster() : nullptr;
    if (a.depth != b.depth && ra == rb) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::All()) {
        if (raycaster->isActiveAndEnabled()) raycaster->Raycast(eventData, results);
    }
    std::stable_sort(results.begin(), results.end(), &EventSystem::IsInFront);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const BaseInputModule* module = _currentModule.Get();
    return module && module->IsPointerOverGameObject(pointerId);
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
    if (_currentModule.Get() == module) return;
    // The switch runs handlers (exit, deselect, select) that may switch this system or
    // the modules off: the new module becomes current only if all still hold, and before
    // its activation, so that a switch-off during it deactivates it again.
    const Ref<BaseInputModule> next(module);
    if (BaseInputModule* old = std::exchange(_currentModule, nullptr).Get()) old->Deactivate();
    if (!next || !isActiveAndEnabled() || !next->isActiveAndEnabled()) return;
    _currentModule = next;
    next->ActivateModule();
}

void EventSystem::Update() {
    if (current() != this) return;
    std::erase_if(_modules, [](const Ref<BaseInputModule>& m) { return !m || !m->isActiveAndEnabled(); });
    const auto modules = _modules;
    for (const auto& module : modules)
        if (module) module->UpdateModule();

    for (const auto& module : modules) {
        if (!module) continue;
        if (module->IsModuleSupported() && module->ShouldActivateModule()) {
            ChangeEventModule(module.Get());
            break;
        }
    }
    // No module asked to be active: take the first supported one.
    if (!_currentModule) {
        for (const auto& module : modules) {
            if (module && module->IsModuleSupported()) {
                ChangeEventModule(module.Get());
                break;
            }
        }
    }
    // A module activated this frame processes this frame too, so the input that woke it
    // is not lost.
    if (!isActiveAndEnabled() || current() != this) return;
    if (BaseInputModule* module = _currentModule.Get()) module->Process();
}

void EventSystem::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("firstSelected", _firstSelected);
    visitor.Field("sendNavigationEvents", _sendNavigationEvents);
    visitor.Field("pixelDragThreshold", _pixelDragThreshold);
}

}  // namespace engine
