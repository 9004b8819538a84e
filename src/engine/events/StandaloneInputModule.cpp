/*
 * Turns each frame's touches, mouse state and navigation axes into events sent through
 * ExecuteEvents. Process runs an update event for the selected object, then move, submit and
 * cancel, then either touches or the mouse. Each pointer has a record in _pointerData that carries
 * its press and drag from frame to frame; a hit test refreshes the record before the press,
 * release, move and drag steps act on it. Handlers can deactivate the module in mid-pass, so
 * Process takes the deactivation count first and later steps compare it through Live, ending the
 * pass when it differs.
 */
#include "engine/events/StandaloneInputModule.h"

#include <cmath>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/events/PointerEventData.h"

namespace engine {
namespace {

constexpr float DoubleClickSeconds = 0.3f;

Vector2 MousePosition() {
    const Vector3 p = Input::mousePosition();
    return Vector2(p.x, p.y);
}

bool ShouldStartDrag(Vector2 pressPosition, Vector2 currentPosition, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    // Both sides stay squared, which spares a square root. With a threshold of 10, a move of (6,
    // 8) gives 36 + 64 = 100 against 100, so a drag starts exactly at the threshold.
    return (pressPosition - currentPosition).sqrMagnitude() >= threshold * threshold;
}

constexpr const char* HorizontalAxis = "Horizontal";
constexpr const char* VerticalAxis = "Vertical";
constexpr const char* SubmitButton = "Submit";
constexpr const char* CancelButton = "Cancel";

// The raw navigation vector; an axis whose key went down this frame counts in full.
Vector2 RawMoveVector() {
    Vector2 move(Input::GetAxisRaw(HorizontalAxis), Input::GetAxisRaw(VerticalAxis));
    const auto snap = [](float& value) {
        if (value < 0.0f) value = -1.0f;
        if (value > 0.0f) value = 1.0f;
    };
    if (Input::GetButtonDown(HorizontalAxis)) snap(move.x);
    if (Input::GetButtonDown(VerticalAxis)) snap(move.y);
    return move;
}

bool MoveKeyDown() {
    return Input::GetButtonDown(HorizontalAxis) || Input::GetButtonDown(VerticalAxis);
}

}  // namespace

// The created flag tells the caller that the record holds no earlier position, so a delta must not
// be computed from the default one.
StandaloneInputModule::Record StandaloneInputModule::GetPointerData(int id, bool& created) {
    auto& slot = _pointerData[id];
    created = !slot;
    if (!slot) {
        slot = std::make_shared<PointerEventData>(eventSystem());
        slot->pointerId = id;
    }
    return slot;
}

PointerEventData* StandaloneInputModule::GetLastPointerEventData(int pointerId) const {
    const auto it = _pointerData.find(pointerId);
    return it == _pointerData.end() ? nullptr : it->second.get();
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

void StandaloneInputModule::HitTest(PointerEventData& data) {
    auto& hits = RaycastResultCache();
    if (EventSystem* system = eventSystem()) system->RaycastAll(data, hits);
    data.pointerCurrentRaycast = FindFirstRaycast(hits);
    hits.clear();
}

bool StandaloneInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    return Input::GetButtonDown(SubmitButton) || Input::GetButtonDown(CancelButton) ||
           RawMoveVector().sqrMagnitude() > 0.0f ||
           (_mousePosition - _lastMousePosition).sqrMagnitude() > 0.0f || Input::GetMouseButtonDown(0) ||
           Input::touchCount() > 0;
}

void StandaloneInputModule::UpdateModule() {
    _lastMousePosition = _mousePosition;
    _mousePosition = MousePosition();
}

void StandaloneInputModule::ActivateModule() {
    // Both positions start equal, so motion from before the activation does not count as new.
    _mousePosition = _lastMousePosition = MousePosition();
    EventSystem* system = eventSystem();
    if (!system) return;
    GameObject* toSelect = system->currentSelectedGameObject();
    if (!toSelect) toSelect = system->firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() {
    ClearSelection();
}

void StandaloneInputModule::ClearSelection() {
    // Taken out first: the exit handlers may deactivate the module again.
    const auto records = std::exchange(_pointerData, {});
    for (const auto& [id, data] : records) HandlePointerExitAndEnter(*data, nullptr);
    if (EventSystem* system = eventSystem()) system->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

void StandaloneInputModule::Process() {
    // A changed count also reveals a module that a handler switched off and on again, which a
    // plain active flag would miss.
    const std::uint64_t generation = deactivations();
    const bool usedEvent = SendUpdateEventToSelectedObject();
    if (!Live(generation)) return;
    EventSystem* system = eventSystem();
    // A used update event skips navigation, and a used move skips submit and cancel. Pointer input
    // is processed either way.
    if (system && system->sendNavigationEvents() && !usedEvent) {
        const bool usedMove = SendMoveEventToSelectedObject();
        if (!Live(generation)) return;
        if (!usedMove) SendSubmitEventToSelectedObject(generation);
        if (!Live(generation)) return;
    }
    if (Input::touchCount() > 0)
        ProcessTouches(generation);
    else if (Input::mousePresent())
        ProcessMouse(generation);
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* system = eventSystem();
    if (!system || !system->currentSelectedGameObject()) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::updateSelectedHandler);
    return data.used();
}

// Decides when a held direction may send again. A key going down this frame sends at once.
// Otherwise the second move in a direction waits for the repeat delay and later ones for the
// action rate: with 0.5 s and 10 per second, a first move at 1.0 s repeats after 1.5 s, then about
// every 0.1 s. A zero vector clears the count.
bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    const float time = Time::unscaledTime();
    const Vector2 move = RawMoveVector();
    if (move.sqrMagnitude() == 0.0f) {
        _consecutiveMoveCount = 0;
        return false;
    }
    bool allow = MoveKeyDown();
    // A positive dot product means less than 90 degrees between the moves: (1, 0) then (1, 1)
    // gives 1 and continues the run, while (1, 0) then (0, 1) gives 0 and starts a new one.
    const bool similar = Vector2::Dot(move, _lastMoveVector) > 0.0f;
    if (!allow) {
        if (similar && _consecutiveMoveCount == 1)
            allow = time > _prevActionTime + _repeatDelay;
        else
            allow = _inputActionsPerSecond > 0.0f && time > _prevActionTime + 1.0f / _inputActionsPerSecond;
    }
    if (!allow) return false;
    AxisEventData& axis = GetAxisEventData(move.x, move.y, 0.6f);
    if (axis.moveDir == MoveDirection::None) {
        _consecutiveMoveCount = 0;
        return axis.used();
    }
    if (EventSystem* system = eventSystem())
        ExecuteEvents::Execute(system->currentSelectedGameObject(), axis, ExecuteEvents::moveHandler);
    if (!similar) _consecutiveMoveCount = 0;
    ++_consecutiveMoveCount;
    _prevActionTime = time;
    _lastMoveVector = move;
    return axis.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject(std::uint64_t generation) {
    EventSystem* system = eventSystem();
    if (!system || !system->currentSelectedGameObject()) return false;
    // Submit and cancel share one data object, so the result is true when either handler used it.
    BaseEventData& data = GetBaseEventData();
    if (Input::GetButtonDown(SubmitButton))
        ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::submitHandler);
    if (!Live(generation)) return data.used();
    // The submit handler may have destroyed the event system or changed the selection.
    system = eventSystem();
    if (system && Input::GetButtonDown(CancelButton))
        ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::cancelHandler);
    return data.used();
}

void StandaloneInputModule::DeselectIfSelectionChanged(GameObject* current, BaseEventData& data) {
    EventSystem* system = eventSystem();
    if (!system) return;
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(current) != system->currentSelectedGameObject())
        system->SetSelectedGameObject(nullptr, &data);
}

// Starts a press: resets the drag state, records where and on what it began, sends pointer down
// and picks the objects that Release and ProcessDrag work on later. False means that the pass must
// end.
bool StandaloneInputModule::Press(PointerEventData& data, GameObject* current, bool updateEntered,
                                  std::uint64_t generation) {
    const Ref<GameObject> hit(current);
    data.eligibleForClick = true;
    // With a zero delta, ProcessDrag does nothing in the frame of the press.
    data.delta = Vector2::zero;
    data.dragging = false;
    // Reset before initializePotentialDrag is sent, so a handler can switch the threshold off for
    // this press alone.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(current, data);
    if (!Live(generation)) return false;
    if (updateEntered && data.pointerEnter != hit) HandlePointerExitAndEnter(data, hit.Get());
    if (!Live(generation)) return false;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(hit.Get(), data, ExecuteEvents::pointerDownHandler);
    if (!Live(generation)) return false;
    // An object that handles clicks but not pointer down still becomes the pressed object;
    // otherwise Release would have nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    const float time = Time::unscaledTime();
    // This must come before SetPointerPress, which replaces the last press. Release has put the
    // earlier object there: presses on it at 1.0 s and 1.2 s give counts 1 and 2, and one at 1.6 s
    // comes 0.4 s later and starts again at 1. The null check keeps two presses on nothing from
    // counting as a pair.
    if (pressed && pressed == data.lastPress()) {
        data.clickCount = time - data.clickTime < DoubleClickSeconds ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    data.SetPointerPress(pressed);
    data.rawPointerPress = hit;
    data.clickTime = time;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
    if (data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::initializePotentialDrag);
    return Live(generation);
}

// Ends a press in a fixed order: pointer up, then click or drop, then end drag. pointerDrag and
// dragging are cleared last, so a drop handler can still read what is being dropped.
bool StandaloneInputModule::Release(PointerEventData& data, GameObject* current, std::uint64_t generation) {
    const Ref<GameObject> hit(current);
    ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
    if (!Live(generation)) return false;
    // A click needs the pressed object to be the click handler under the pointer now, so pressing
    // one button and letting go over another clicks neither. A drop is tried only when no click
    // was sent.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerClickHandler);
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy(hit.Get(), data, ExecuteEvents::dropHandler);
    }
    if (!Live(generation)) return false;
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::endDragHandler);
    data.dragging = false;
    data.pointerDrag = nullptr;
    return Live(generation);
}

void StandaloneInputModule::ProcessTouches(std::uint64_t generation) {
    // By index: the frame's touches stay as they are until the next input phase, and
    // a copy of the list would allocate every frame.
    const int count = Input::touchCount();
    for (int index = 0; index < count; ++index) {
        const Touch touch = Input::GetTouch(index);
        if (touch.type == TouchType::Indirect) continue;
        bool created = false;
        const Record record = GetPointerData(touch.fingerId, created);
        PointerEventData& data = *record;
        data.Reset();
        // A finger without a record counts as pressed whatever its phase, so a touch first seen as
        // it ends still gets a press and a release in one pass.
        const bool pressed = created || touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (created) data.position = touch.position;
        data.delta = pressed ? Vector2::zero : touch.position - data.position;
        data.position = touch.position;
        data.button = InputButton::Left;
        HitTest(data);
        if (!ProcessTouchPress(data, pressed, released, generation)) return;
        // A lifted finger gets no move or drag step. Its record is removed, so the next touch with
        // this id begins as created.
        if (!released) {
            if (!ProcessMove(data, generation) || !ProcessDrag(data, generation)) return;
        } else if (const auto it = _pointerData.find(touch.fingerId);
                   it != _pointerData.end() && it->second == record) {
            _pointerData.erase(it);
        }
    }
}

bool StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released,
                                              std::uint64_t generation) {
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed && !Press(data, current, true, generation)) return false;
    if (released) {
        if (!Release(data, current, generation)) return false;
        ExecuteEvents::ExecuteHierarchy(data.pointerEnter.Get(), data, ExecuteEvents::pointerExitHandler);
        data.pointerEnter = nullptr;
    }
    return Live(generation);
}

// One hit test serves all three buttons: the left record is brought up to date, and its position,
// delta, scroll and hit are copied to the right and middle ones. Only the left record goes through
// the move step and the scroll at the end.
void StandaloneInputModule::ProcessMouse(std::uint64_t generation) {
    bool created = false;
    const Record leftRecord = GetPointerData(kMouseLeftId, created);
    PointerEventData& left = *leftRecord;
    left.Reset();
    const Vector2 position = MousePosition();
    if (created) left.position = position;
    left.delta = position - left.position;
    left.position = position;
    left.scrollDelta = Input::mouseScrollDelta();
    left.button = InputButton::Left;
    HitTest(left);

    const int ids[] = {kMouseRightId, kMouseMiddleId};
    const InputButton buttons[] = {InputButton::Right, InputButton::Middle};
    Record others[2];
    for (int i = 0; i < 2; ++i) {
        bool made = false;
        others[i] = GetPointerData(ids[i], made);
        PointerEventData& other = *others[i];
        other.Reset();
        other.position = left.position;
        other.delta = left.delta;
        other.scrollDelta = left.scrollDelta;
        other.pointerCurrentRaycast = left.pointerCurrentRaycast;
        other.pointerEnter = left.pointerEnter;
        other.button = buttons[i];
    }

    // In the frame a button goes up, Release has cleared pointerDrag before the drag step runs, so
    // no drag event follows the end of the drag.
    if (!ProcessMousePress(left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), generation)) return;
    if (!ProcessMove(left, generation) || !ProcessDrag(left, generation)) return;
    for (int i = 0; i < 2; ++i) {
        PointerEventData& other = *others[i];
        // The loop index ties the arrays to the mouse button numbers: 0 is right with button 1,
        // and 1 is middle with button 2, so both arrays must keep this order.
        if (!ProcessMousePress(other, Input::GetMouseButtonDown(i + 1), Input::GetMouseButtonUp(i + 1),
                               generation) ||
            !ProcessDrag(other, generation))
            return;
    }
    if (left.scrollDelta.sqrMagnitude() > 0.0f) {
        GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject.Get());
        ExecuteEvents::ExecuteHierarchy(scrollHandler, left, ExecuteEvents::scrollHandler);
    }
}

bool StandaloneInputModule::ProcessMousePress(PointerEventData& data, bool pressed, bool released,
                                              std::uint64_t generation) {
    const Ref<GameObject> hit(data.pointerCurrentRaycast.gameObject.Get());
    if (pressed && !Press(data, hit.Get(), false, generation)) return false;
    if (released) {
        if (!Release(data, hit.Get(), generation)) return false;
        if (hit != data.pointerEnter.Get()) {
            HandlePointerExitAndEnter(data, nullptr);
            if (!Live(generation)) return false;
            HandlePointerExitAndEnter(data, hit.Get());
        }
    }
    return Live(generation);
}

bool StandaloneInputModule::ProcessMove(PointerEventData& data, std::uint64_t generation) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
    return Live(generation);
}

// Sends begin drag once, then a drag event for each frame with movement. A still pointer returns
// true because no handler has run.
bool StandaloneInputModule::ProcessDrag(PointerEventData& data, std::uint64_t generation) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return true;
    EventSystem* system = eventSystem();
    const float threshold = system ? static_cast<float>(system->pixelDragThreshold()) : 0.0f;
    if (!data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::beginDragHandler);
        if (!Live(generation)) return false;
        data.dragging = true;
    }
    if (data.dragging && data.pointerDrag) {
        // A drag that belongs to another object takes the press away: a button pressed inside a
        // dragged list gets pointer up and loses its click. When both are the same object it stays
        // eligible, and Release may still click it.
        if (data.pointerPress() != data.pointerDrag.Get()) {
            ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
            if (!Live(generation)) return false;
            data.eligibleForClick = false;
            data.SetPointerPress(nullptr);
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::dragHandler);
    }
    return Live(generation);
}

}  // namespace engine
