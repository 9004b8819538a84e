/*
 * Turns mouse, touch, axis and button input into handler calls on scene objects. Process updates
 * the selected object first, then sends navigation, then handles touches, and turns to the mouse
 * only when no touch is reported. Touch and mouse meet in Press and Release, which keep the press,
 * click and drag fields of the pointer's record; the base class supplies the records and the move
 * and drag steps. Press, Release and Notify report whether the module still runs, and their
 * callers unwind when it does not.
 */
#include "ui/input/KestromInputModule.h"

#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Touch.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"

using engine::ExecuteEvents;
using engine::GameObject;
using engine::Input;
using engine::PointerEventData;
using engine::Vector2;

namespace {

constexpr float DoubleClickSeconds = 0.3f;
constexpr float MoveDeadZone = 0.6f;
// The tolerance of "zero" for axis values and squared lengths.
constexpr float Epsilon = 1e-5f;

bool IsZero(float value) {
    return std::fabs(value) <= Epsilon;
}

Vector2 MousePosition() {
    const engine::Vector3 p = Input::mousePosition();
    return Vector2(p.x, p.y);
}

}  // namespace

KestromInputModule::KestromInputModule() = default;

void KestromInputModule::Visit(engine::Visitor& visitor) {
    KestromPointerInputModule::Visit(visitor);
    visitor.Field("m_HorizontalAxis", m_HorizontalAxis);
    visitor.Field("m_VerticalAxis", m_VerticalAxis);
    visitor.Field("m_SubmitButton", m_SubmitButton);
    visitor.Field("m_CancelButton", m_CancelButton);
    visitor.Field("m_InputActionsPerSecond", m_InputActionsPerSecond);
    visitor.Field("m_RepeatDelay", m_RepeatDelay);
    visitor.Field("m_ForceModuleActive", m_ForceModuleActive);
}

// Reads members, so after a callback that may destroy the module an AliveGuard has to be tested
// first.
bool KestromInputModule::StillRunning() const {
    return isActiveAndEnabled() && eventSystem() && eventSystem()->currentInputModule() == this;
}

// The guard is tested before StillRunning because a watcher may have destroyed this object. A
// logged std::exception does not count as a stop; other exception types pass through to the
// caller.
bool KestromInputModule::Notify(const rx::Event<PointerEventData&>& notification, PointerEventData& pointerEvent) {
    const engine::AliveGuard alive(this);
    try {
        notification.Raise(pointerEvent);
    } catch (const std::exception& error) {
        // A failing watcher must not leave the pointer half processed.
        engine::Debug::LogException(error);
    }
    return alive && StillRunning();
}

// Keeps the last two mouse samples; ShouldActivateModule compares them, so a mouse at rest does
// not wake the module.
void KestromInputModule::UpdateModule() {
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

bool KestromInputModule::IsModuleSupported() const {
    return m_ForceModuleActive || Input::mousePresent() || Input::touchSupported();
}

// Once the base class agrees, a single sign of input below is enough to turn the result true.
bool KestromInputModule::ShouldActivateModule() const {
    if (!KestromPointerInputModule::ShouldActivateModule()) return false;
    bool shouldActivate = m_ForceModuleActive;
    shouldActivate |= Input::GetButtonDown(m_SubmitButton);
    shouldActivate |= Input::GetButtonDown(m_CancelButton);
    shouldActivate |= !IsZero(Input::GetAxisRaw(m_HorizontalAxis));
    shouldActivate |= !IsZero(Input::GetAxisRaw(m_VerticalAxis));
    shouldActivate |= (m_MousePosition - m_LastMousePosition).sqrMagnitude() > 0.0f;
    shouldActivate |= Input::GetMouseButtonDown(0);
    shouldActivate |= Input::touchCount() > 0;
    return shouldActivate;
}

void KestromInputModule::ActivateModule() {
    KestromPointerInputModule::ActivateModule();
    m_MousePosition = MousePosition();
    m_LastMousePosition = MousePosition();
    engine::EventSystem* system = eventSystem();
    if (!system) return;
    GameObject* toSelect = system->currentSelectedGameObject();
    if (!toSelect) toSelect = system->firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

// ClearSelection also drops the pointer records, so a finger still down is treated as a new press
// if the module takes over again.
void KestromInputModule::DeactivateModule() {
    KestromPointerInputModule::DeactivateModule();
    ClearSelection();
}

void KestromInputModule::Process() {
    const engine::AliveGuard alive(this);
    // Runs first so that a selected object that uses its update event, such as a text field being
    // edited, blocks navigation for this frame.
    const bool usedEvent = SendUpdateEventToSelectedObject();
    if (!alive) return;
    engine::EventSystem* system = eventSystem();
    if (system && system->sendNavigationEvents() && !usedEvent) {
        if (!SendMoveEventToSelectedObject() && alive) SendSubmitEventToSelectedObject();
    }
    if (!alive || !StillRunning()) return;
    // A reported touch suppresses the mouse for this frame, even an indirect one that the loop
    // skipped, because ProcessTouchEvents answers by touch count.
    if (!ProcessTouchEvents() && alive && StillRunning() && Input::mousePresent()) ProcessMouseEvent();
}

bool KestromInputModule::ProcessTouchEvents() {
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = Input::GetTouch(i);
        if (touch.type == engine::TouchType::Indirect) continue;
        bool released = false;
        bool pressed = false;
        // Held here: a watcher may drop the record from the map while it is processed.
        const std::shared_ptr<PointerEventData> pointer = GetTouchPointerEventData(touch, pressed, released);
        if (!ProcessTouchPress(*pointer, pressed, released)) return true;
        // A touch that began and ended within one frame has had both halves run by now; it gets no
        // move or drag step and its record is dropped.
        if (!released) {
            ProcessMove(*pointer);
            if (!StillRunning()) return true;
            ProcessDrag(*pointer);
            if (!StillRunning()) return true;
            if (!Notify(OnPointerDrag, *pointer)) return true;
        } else {
            RemovePointerData(*pointer);
        }
        if (!StillRunning()) return true;
    }
    return count > 0;
}

bool KestromInputModule::Press(PointerEventData& pointerEvent, GameObject* currentOverGo, bool updateEntered) {
    const engine::AliveGuard alive(this);
    const auto running = [&] { return alive && StillRunning(); };
    pointerEvent.eligibleForClick = true;
    pointerEvent.delta = Vector2::zero;
    pointerEvent.dragging = false;
    pointerEvent.useDragThreshold = true;
    pointerEvent.pressPosition = pointerEvent.position;
    pointerEvent.pointerPressRaycast = pointerEvent.pointerCurrentRaycast;

    // Comes before the pointer-down call, so a handler that selects its object there is not undone
    // by this step.
    DeselectIfSelectionChanged(currentOverGo, pointerEvent);
    if (!running()) return false;

    // Touch asks for this because a finger has no hover before it lands. For the left mouse
    // button, ProcessMove updates the entered object right after the press.
    if (updateEntered && pointerEvent.pointerEnter.Get() != currentOverGo) {
        HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        pointerEvent.pointerEnter = currentOverGo;
        if (!running()) return false;
    }

    GameObject* newPressed =
        ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::pointerDownHandler);
    if (!running()) return false;
    // An object that handles clicks but not pointer-down still becomes the pressed object;
    // otherwise Release would have nothing to match and would send no click.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(currentOverGo);

    const float time = engine::Time::unscaledTime();
    // Must be compared before SetPointerPress stores the new press. Mouse presses on one object at
    // 10.0, 10.2 and 10.6 s count 1, 2 and 1: the gaps, 0.2 and 0.4 s, run from the previous
    // press.
    if (newPressed && newPressed == pointerEvent.lastPress()) {
        const float diffTime = time - pointerEvent.clickTime;
        pointerEvent.clickCount = diffTime < DoubleClickSeconds ? pointerEvent.clickCount + 1 : 1;
        pointerEvent.clickTime = time;
    } else {
        pointerEvent.clickCount = 1;
    }

    pointerEvent.SetPointerPress(newPressed);
    pointerEvent.rawPointerPress = currentOverGo;
    pointerEvent.clickTime = time;

    // The drag target is fixed at press time and may differ from the pressed object; the drag
    // itself begins later, in ProcessDrag.
    pointerEvent.pointerDrag = ExecuteEvents::GetEventHandler<engine::IDragHandler>(currentOverGo);
    if (pointerEvent.pointerDrag)
        ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent, ExecuteEvents::initializePotentialDrag);
    return running();
}

// Handlers depend on the order: pointer-up, then click or drop, then the press fields are cleared,
// then end-drag, which sees no pressed object but still reads dragging as true.
bool KestromInputModule::Release(PointerEventData& pointerEvent, GameObject* currentOverGo) {
    const engine::AliveGuard alive(this);
    const auto running = [&] { return alive && StillRunning(); };
    ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerUpHandler);
    if (!running()) return false;

    // A click needs the same click handler under the pointer as was pressed, and eligibleForClick,
    // which ProcessDrag takes away when the drag target is another object. Failing that, an active
    // drag becomes a drop.
    GameObject* pointerUpHandler = ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(currentOverGo);
    if (pointerEvent.pointerPress() && pointerEvent.pointerPress() == pointerUpHandler &&
        pointerEvent.eligibleForClick) {
        ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerClickHandler);
    } else if (pointerEvent.pointerDrag && pointerEvent.dragging) {
        ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::dropHandler);
    }
    if (!running()) return false;

    pointerEvent.eligibleForClick = false;
    pointerEvent.SetPointerPress(nullptr);
    pointerEvent.rawPointerPress = nullptr;

    if (pointerEvent.pointerDrag && pointerEvent.dragging)
        ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent, ExecuteEvents::endDragHandler);
    pointerEvent.dragging = false;
    pointerEvent.pointerDrag = nullptr;
    return running();
}

bool KestromInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
    GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        if (!Press(pointerEvent, currentOverGo, true)) return false;
        if (!Notify(OnPointerDown, pointerEvent)) return false;
    }
    if (released) {
        if (!Notify(OnPointerUp, pointerEvent)) return false;
        // Read again: the watchers ran since the hit test.
        currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject.Get();
        if (!Release(pointerEvent, currentOverGo)) return false;
        // A lifted finger hovers over nothing, so the entered object is told of the exit and then
        // forgotten.
        ExecuteEvents::ExecuteHierarchy(pointerEvent.pointerEnter.Get(), pointerEvent,
                                        ExecuteEvents::pointerExitHandler);
        pointerEvent.pointerEnter = nullptr;
        return StillRunning();
    }
    return true;
}

void KestromInputModule::ProcessMouseEvent() {
    ProcessMouseEvent(0);
}

// The left record alone gets the move step, the drag notification and the scroll; right and middle
// get press and drag. A stop at one button skips those after it.
void KestromInputModule::ProcessMouseEvent(int id) {
    MouseState& mouseData = GetMousePointerEventData(id);
    // Copies: the state's entries are rewritten by the next frame only, but the records
    // must outlive a watcher that drops them.
    MouseButtonEventData left = mouseData.GetButtonState(engine::InputButton::Left).eventData();
    MouseButtonEventData right = mouseData.GetButtonState(engine::InputButton::Right).eventData();
    MouseButtonEventData middle = mouseData.GetButtonState(engine::InputButton::Middle).eventData();

    if (!ProcessMousePress(left)) return;
    ProcessMove(*left.buttonData);
    if (!StillRunning()) return;
    ProcessDrag(*left.buttonData);
    if (!StillRunning()) return;
    if (!Notify(OnPointerDrag, *left.buttonData)) return;

    if (!ProcessMousePress(right)) return;
    ProcessDrag(*right.buttonData);
    if (!StillRunning()) return;
    if (!ProcessMousePress(middle)) return;
    ProcessDrag(*middle.buttonData);
    if (!StillRunning()) return;

    PointerEventData& leftData = *left.buttonData;
    if (leftData.scrollDelta.sqrMagnitude() > Epsilon * Epsilon) {
        GameObject* scrollHandler = ExecuteEvents::GetEventHandler<engine::IScrollHandler>(
            leftData.pointerCurrentRaycast.gameObject.Get());
        ExecuteEvents::ExecuteHierarchy(scrollHandler, leftData, ExecuteEvents::scrollHandler);
    }
}

// A button pressed and released within one frame passes through both blocks, press first, so a
// fast click is not lost.
bool KestromInputModule::ProcessMousePress(MouseButtonEventData& data) {
    PointerEventData& pointerEvent = *data.buttonData;
    if (data.PressedThisFrame()) {
        if (!Notify(OnPointerDown, pointerEvent)) return false;
        if (!Press(pointerEvent, pointerEvent.pointerCurrentRaycast.gameObject.Get(), false)) return false;
    }
    if (data.ReleasedThisFrame()) {
        if (!Notify(OnPointerUp, pointerEvent)) return false;
        GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject.Get();
        if (!Release(pointerEvent, currentOverGo)) return false;
        // When the object under the pointer is not the recorded entered one, the old hover is
        // ended first and the current object is then entered afresh.
        if (currentOverGo != pointerEvent.pointerEnter.Get()) {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
    }
    return StillRunning();
}

bool KestromInputModule::SendUpdateEventToSelectedObject() {
    engine::EventSystem* system = eventSystem();
    if (!system || !system->currentSelectedGameObject()) return false;
    engine::BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::updateSelectedHandler);
    return data.used();
}

Vector2 KestromInputModule::GetRawMoveVector() const {
    Vector2 move(Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis));
    if (Input::GetButtonDown(m_HorizontalAxis)) {
        if (move.x < 0.0f) move.x = -1.0f;
        if (move.x > 0.0f) move.x = 1.0f;
    }
    if (Input::GetButtonDown(m_VerticalAxis)) {
        if (move.y < 0.0f) move.y = -1.0f;
        if (move.y > 0.0f) move.y = 1.0f;
    }
    return move;
}

// Sends a move at once on a fresh press and repeats it while the axis is held. By default, a
// direction pressed at 0 s is sent then, again just after 0.5 s (the repeat delay), and from there
// a little over every 0.1 s (10 actions per second).
bool KestromInputModule::SendMoveEventToSelectedObject() {
    const float time = engine::Time::unscaledTime();
    const Vector2 movement = GetRawMoveVector();
    if (IsZero(movement.x) && IsZero(movement.y)) {
        m_ConsecutiveMoveCount = 0;
        return false;
    }

    bool allow = Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis);
    // A turn of less than 90 degrees counts as the same direction: right then up-right gives a
    // positive product, while right then up gives 0 and restarts the count.
    const bool similarDir = Vector2::Dot(movement, m_LastMoveVector) > 0.0f;
    if (!allow) {
        // The longer delay guards only the second move of a run; later repeats, and a change of
        // direction without a button press, wait for the rate.
        if (similarDir && m_ConsecutiveMoveCount == 1)
            allow = time > m_PrevActionTime + m_RepeatDelay;
        else
            // A rate of 0 or below never repeats (instead of dividing by zero).
            allow = m_InputActionsPerSecond > 0.0f && time > m_PrevActionTime + 1.0f / m_InputActionsPerSecond;
    }
    if (!allow) return false;

    engine::AxisEventData& axisEventData = GetAxisEventData(movement.x, movement.y, MoveDeadZone);
    if (axisEventData.moveDir == engine::MoveDirection::None) {
        m_ConsecutiveMoveCount = 0;
    } else {
        if (engine::EventSystem* system = eventSystem())
            ExecuteEvents::Execute(system->currentSelectedGameObject(), axisEventData, ExecuteEvents::moveHandler);
        if (!similarDir) m_ConsecutiveMoveCount = 0;
        ++m_ConsecutiveMoveCount;
        m_PrevActionTime = time;
        m_LastMoveVector = movement;
    }
    return axisEventData.used();
}

// Submit and cancel share one event object, so the result is true when either handler used it.
bool KestromInputModule::SendSubmitEventToSelectedObject() {
    engine::EventSystem* system = eventSystem();
    if (!system || !system->currentSelectedGameObject()) return false;
    engine::BaseEventData& data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::submitHandler);
    // The submit handler may have cleared the selection.
    if (Input::GetButtonDown(m_CancelButton) && system->currentSelectedGameObject())
        ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::cancelHandler);
    return data.used();
}
