/*
 * Turns raw pointer input into records that last from frame to frame, and applies hover and drag
 * to them. A derived module first asks for the touch or mouse records, which finds or creates
 * them, works out the movement since the last call and hit-tests the position; it then does its
 * press handling and passes the record to ProcessMove and ProcessDrag. Press, click and drag state
 * lives in the record, so dropping one forgets the press in progress.
 */
#include "ui/input/KestromPointerInputModule.h"

#include <sstream>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/TypeName.h"
#include "engine/core/Touch.h"
#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"

using engine::InputButton;
using engine::PointerEventData;
using engine::Vector2;

namespace {

Vector2 MousePosition() {
    const engine::Vector3 p = engine::Input::mousePosition();
    return Vector2(p.x, p.y);
}

}  // namespace

KestromPointerInputModule::KestromPointerInputModule() = default;
KestromPointerInputModule::~KestromPointerInputModule() = default;

bool KestromPointerInputModule::MouseState::AnyPressesThisFrame() const {
    for (const ButtonState& state : m_TrackedButtons)
        if (state.eventData().PressedThisFrame()) return true;
    return false;
}

bool KestromPointerInputModule::MouseState::AnyReleasesThisFrame() const {
    for (const ButtonState& state : m_TrackedButtons)
        if (state.eventData().ReleasedThisFrame()) return true;
    return false;
}

// The returned reference lasts until another new button is appended, since growing the vector can
// move its entries.
KestromPointerInputModule::ButtonState& KestromPointerInputModule::MouseState::GetButtonState(InputButton button) {
    for (ButtonState& state : m_TrackedButtons)
        if (state.button() == button) return state;
    ButtonState& added = m_TrackedButtons.emplace_back();
    added.SetButton(button);
    return added;
}

void KestromPointerInputModule::MouseState::SetButtonState(InputButton button,
                                                           MouseButtonEventData::FramePressState stateForMouseButton,
                                                           std::shared_ptr<PointerEventData> data) {
    ButtonState& state = GetButtonState(button);
    state.eventData().buttonState = stateForMouseButton;
    state.eventData().buttonData = std::move(data);
}

bool KestromPointerInputModule::GetPointerData(int id, std::shared_ptr<PointerEventData>& data, bool create) {
    const auto found = m_PointerData.find(id);
    if (found != m_PointerData.end()) {
        data = found->second;
        return false;
    }
    if (!create) {
        data.reset();
        return false;
    }
    data = std::make_shared<PointerEventData>(eventSystem());
    data->pointerId = id;
    m_PointerData.emplace(id, data);
    return true;
}

void KestromPointerInputModule::RemovePointerData(const PointerEventData& data) {
    m_PointerData.erase(data.pointerId);
}

// The map owns the record behind this raw pointer; do not keep it across a call that may drop
// records.
PointerEventData* KestromPointerInputModule::GetLastPointerEventData(int id) const {
    const auto found = m_PointerData.find(id);
    return found == m_PointerData.end() ? nullptr : found->second.get();
}

// Uses the entered object stored in the record, not a new hit test, so the answer is as old as the
// last processing of that pointer.
bool KestromPointerInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

// The hit list is a cache reused between calls; it is emptied once the first hit is copied out, so
// no old hits reach a later test that runs without an event system.
void KestromPointerInputModule::HitTest(PointerEventData& data) {
    auto& hits = RaycastResultCache();
    if (engine::EventSystem* system = eventSystem()) system->RaycastAll(data, hits);
    data.pointerCurrentRaycast = FindFirstRaycast(hits);
    hits.clear();
}

std::shared_ptr<PointerEventData> KestromPointerInputModule::GetTouchPointerEventData(const engine::Touch& input,
                                                                                      bool& pressed, bool& released) {
    std::shared_ptr<PointerEventData> data;
    const bool created = GetPointerData(input.fingerId, data, true);
    data->Reset();
    // A record made just now counts as a press whatever the phase, so a finger already down when
    // the module took over still gets its press half.
    pressed = created || input.phase == engine::TouchPhase::Began;
    released = input.phase == engine::TouchPhase::Canceled || input.phase == engine::TouchPhase::Ended;
    if (created) data->position = input.position;
    // Must be taken before the position is overwritten: from (100, 200) to (110, 195) gives (10,
    // -5). A press has no movement, even if an older record for this finger id holds a distant
    // position.
    data->delta = pressed ? Vector2::zero : input.position - data->position;
    data->position = input.position;
    data->button = InputButton::Left;
    HitTest(*data);
    return data;
}

// Leaves out the button and the press, click and drag fields, so each mouse button keeps its own
// press while sharing the left record's position, hit and hover.
void KestromPointerInputModule::CopyFromTo(const PointerEventData& from, PointerEventData& to) {
    to.position = from.position;
    to.delta = from.delta;
    to.scrollDelta = from.scrollDelta;
    to.pointerCurrentRaycast = from.pointerCurrentRaycast;
    to.pointerEnter = from.pointerEnter;
}

KestromPointerInputModule::MouseButtonEventData::FramePressState KestromPointerInputModule::StateForMouseButton(
    int buttonId) {
    using State = MouseButtonEventData::FramePressState;
    const bool pressed = engine::Input::GetMouseButtonDown(buttonId);
    const bool released = engine::Input::GetMouseButtonUp(buttonId);
    // Both can be true in one frame; testing this first keeps the release from being lost.
    if (pressed && released) return State::PressedAndReleased;
    if (pressed) return State::Pressed;
    if (released) return State::Released;
    return State::NotChanged;
}

KestromPointerInputModule::MouseState& KestromPointerInputModule::GetMousePointerEventData() {
    return GetMousePointerEventData(0);
}

// The id is not used. The left record does the measuring and the frame's one mouse hit test, so it
// must be complete before CopyFromTo passes its values to right and middle.
KestromPointerInputModule::MouseState& KestromPointerInputModule::GetMousePointerEventData(int) {
    std::shared_ptr<PointerEventData> left;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector2 position = MousePosition();
    if (created) left->position = position;
    left->delta = position - left->position;
    left->position = position;
    left->scrollDelta = engine::Input::mouseScrollDelta();
    left->button = InputButton::Left;
    HitTest(*left);

    std::shared_ptr<PointerEventData> right;
    GetPointerData(kMouseRightId, right, true);
    right->Reset();
    CopyFromTo(*left, *right);
    right->button = InputButton::Right;

    std::shared_ptr<PointerEventData> middle;
    GetPointerData(kMouseMiddleId, middle, true);
    middle->Reset();
    CopyFromTo(*left, *middle);
    middle->button = InputButton::Middle;

    m_MouseState.SetButtonState(InputButton::Left, StateForMouseButton(0), left);
    m_MouseState.SetButtonState(InputButton::Right, StateForMouseButton(1), right);
    m_MouseState.SetButtonState(InputButton::Middle, StateForMouseButton(2), middle);
    return m_MouseState;
}

// Squared lengths avoid a root, and the limit is inclusive: with a threshold of 15, a move of (9,
// 12) gives 225 against 225 and starts the drag.
bool KestromPointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                                bool useDragThreshold) {
    if (!useDragThreshold) return true;
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void KestromPointerInputModule::ProcessMove(PointerEventData& pointerEvent) {
    HandlePointerExitAndEnter(pointerEvent, pointerEvent.pointerCurrentRaycast.gameObject.Get());
}

// Needs movement in this frame and a drag target chosen at press time. The frame that reaches the
// threshold sends both begin-drag and drag; later moving frames send drag alone.
void KestromPointerInputModule::ProcessDrag(PointerEventData& pointerEvent) {
    if (!pointerEvent.IsPointerMoving() || !pointerEvent.pointerDrag) return;
    engine::EventSystem* system = eventSystem();
    const float threshold = system ? static_cast<float>(system->pixelDragThreshold()) : 0.0f;
    if (!pointerEvent.dragging && ShouldStartDrag(pointerEvent.pressPosition, pointerEvent.position, threshold,
                                                  pointerEvent.useDragThreshold)) {
        engine::ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent,
                                       engine::ExecuteEvents::beginDragHandler);
        pointerEvent.dragging = true;
    }
    // The begin-drag handler may have let go of the drag object.
    if (pointerEvent.dragging && pointerEvent.pointerDrag) {
        // When a parent such as a scroll list takes the drag from a pressed button, the button
        // gets its pointer-up now and loses its click, and Release later finds no pressed object.
        if (pointerEvent.pointerPress() != pointerEvent.pointerDrag.Get()) {
            engine::ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent,
                                           engine::ExecuteEvents::pointerUpHandler);
            pointerEvent.eligibleForClick = false;
            pointerEvent.SetPointerPress(nullptr);
            pointerEvent.rawPointerPress = nullptr;
        }
        engine::ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent,
                                       engine::ExecuteEvents::dragHandler);
    }
}

void KestromPointerInputModule::ClearSelection() {
    engine::BaseEventData& baseEventData = GetBaseEventData();
    // A copy: an exit handler may drop records.
    const auto records = m_PointerData;
    // Exits are sent while the map still holds the records; it is emptied only afterwards.
    for (const auto& [id, record] : records) HandlePointerExitAndEnter(*record, nullptr);
    m_PointerData.clear();
    if (engine::EventSystem* system = eventSystem()) system->SetSelectedGameObject(nullptr, &baseEventData);
}

// This only clears; selecting the new object is left to handlers. A press over empty space finds
// no select handler and so drops an existing selection, while a press on the selected object keeps
// it.
void KestromPointerInputModule::DeselectIfSelectionChanged(engine::GameObject* currentOverGo,
                                                           engine::BaseEventData& pointerEvent) {
    engine::EventSystem* system = eventSystem();
    if (!system) return;
    if (engine::ExecuteEvents::GetEventHandler<engine::ISelectHandler>(currentOverGo) !=
        system->currentSelectedGameObject())
        system->SetSelectedGameObject(nullptr, &pointerEvent);
}

// Records come out in id order, so the mouse buttons, with ids -3 to -1, precede touches with ids
// from 0.
std::string KestromPointerInputModule::ToString() const {
    std::ostringstream text;
    text << "<b>Pointer Input Module of type: </b>" << engine::TypeName(typeid(*this)) << "\n";
    for (const auto& [id, record] : m_PointerData) {
        text << "<B>Pointer:</b> " << id << "\n";
        text << record->ToString() << "\n";
    }
    return text.str();
}
