#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/events/BaseInputModule.h"
#include "engine/events/PointerEventData.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Touch;

// The default input module: touches and the mouse become pointer events (down, up,
// click with a click count, drag past the event system's threshold, drop, scroll, enter
// and exit), and the "Horizontal" and "Vertical" axes and the "Submit" and "Cancel"
// buttons move, submit and cancel on the selected object. Touches take precedence:
// while any touch exists the mouse is not processed; indirect touches are ignored. A game module may replace it (another BaseInputModule on the event
// system's object, this one disabled).
class StandaloneInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    void Process() override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void UpdateModule() override;
    bool IsPointerOverGameObject(int pointerId) const override;

    // The record of a pointer id, or null.
    PointerEventData* GetLastPointerEventData(int pointerId) const;

    float repeatDelay() const { return _repeatDelay; }
    void SetRepeatDelay(float seconds) { _repeatDelay = seconds; }
    float inputActionsPerSecond() const { return _inputActionsPerSecond; }
    void SetInputActionsPerSecond(float rate) { _inputActionsPerSecond = rate; }

private:
    using Record = std::shared_ptr<PointerEventData>;

    // Every step that runs handlers says whether the pass may go on: a handler may switch
    // the event system or this module off (deactivating clears the records, which the
    // pass therefore holds by a shared handle) and then the pass stops.
    Record GetPointerData(int id, bool& created);
    bool Live(std::uint64_t generation) const { return deactivations() == generation; }
    void ProcessTouches(std::uint64_t generation);
    bool ProcessTouchPress(PointerEventData& data, bool pressed, bool released, std::uint64_t generation);
    void ProcessMouse(std::uint64_t generation);
    bool ProcessMousePress(PointerEventData& data, bool pressed, bool released, std::uint64_t generation);
    bool ProcessMove(PointerEventData& data, std::uint64_t generation);
    bool ProcessDrag(PointerEventData& data, std::uint64_t generation);
    // A touch press also moves the entered object to what is under the finger.
    bool Press(PointerEventData& data, GameObject* current, bool updateEntered, std::uint64_t generation);
    bool Release(PointerEventData& data, GameObject* current, std::uint64_t generation);
    void HitTest(PointerEventData& data);
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject(std::uint64_t generation);
    void DeselectIfSelectionChanged(GameObject* current, BaseEventData& data);
    void ClearSelection();

    std::map<int, Record> _pointerData;
    float _repeatDelay = 0.5f;
    float _inputActionsPerSecond = 10.0f;
    float _prevActionTime = 0.0f;
    Vector2 _lastMoveVector;
    int _consecutiveMoveCount = 0;
    Vector2 _mousePosition;
    Vector2 _lastMousePosition;
};

}  // namespace engine
