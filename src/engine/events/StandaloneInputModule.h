#pragma once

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
    PointerEventData& GetPointerData(int id, bool& created);
    void ProcessTouches();
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMouse();
    void ProcessMousePress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    // A touch press also moves the entered object to what is under the finger.
    void Press(PointerEventData& data, GameObject* current, bool updateEntered);
    void Release(PointerEventData& data, GameObject* current);
    void HitTest(PointerEventData& data);
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    void DeselectIfSelectionChanged(GameObject* current, BaseEventData& data);
    void ClearSelection();

    std::map<int, std::unique_ptr<PointerEventData>> _pointerData;
    float _repeatDelay = 0.5f;
    float _inputActionsPerSecond = 10.0f;
    float _prevActionTime = 0.0f;
    Vector2 _lastMoveVector;
    int _consecutiveMoveCount = 0;
    Vector2 _mousePosition;
    Vector2 _lastMousePosition;
};

}  // namespace engine
