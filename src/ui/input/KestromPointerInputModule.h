#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/BaseInputModule.h"
#include "engine/events/InputButton.h"
#include "engine/events/PointerEventData.h"
#include "engine/math/Vector2.h"

namespace engine {
struct Touch;
}

// The pointer half of the game's input module: one record per pointer id kept from
// frame to frame (touches by finger id, the three mouse buttons by the ids below), the
// mouse's per-frame button states, the move and drag steps and the over-object query.
// Records are shared so that a handler that drops one (ForceRemovePointerData, a
// deactivation) while it is being processed never leaves the module holding a dead one.
class KestromPointerInputModule : public engine::BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    class MouseButtonEventData {
    public:
        enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

        FramePressState buttonState = FramePressState::NotChanged;
        std::shared_ptr<engine::PointerEventData> buttonData;

        bool PressedThisFrame() const {
            return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const {
            return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
        }
    };

    // Whether a record exists for the pointer and it is over an object.
    bool IsPointerOverGameObject(int pointerId) const override;

    std::string ToString() const;

protected:
    class ButtonState {
    public:
        engine::InputButton button() const { return m_Button; }
        void SetButton(engine::InputButton button) { m_Button = button; }
        MouseButtonEventData& eventData() { return m_EventData; }
        const MouseButtonEventData& eventData() const { return m_EventData; }

    private:
        engine::InputButton m_Button = engine::InputButton::Left;
        MouseButtonEventData m_EventData;
    };

    class MouseState {
    public:
        bool AnyPressesThisFrame() const;
        bool AnyReleasesThisFrame() const;
        // The button's entry, appended (in order of first use) when missing.
        ButtonState& GetButtonState(engine::InputButton button);
        void SetButtonState(engine::InputButton button, MouseButtonEventData::FramePressState stateForMouseButton,
                            std::shared_ptr<engine::PointerEventData> data);

    private:
        std::vector<ButtonState> m_TrackedButtons;
    };

    KestromPointerInputModule();
    ~KestromPointerInputModule() override;

    virtual MouseState& GetMousePointerEventData();
    virtual MouseState& GetMousePointerEventData(int id);
    virtual void ProcessMove(engine::PointerEventData& pointerEvent);
    virtual void ProcessDrag(engine::PointerEventData& pointerEvent);

    // The record of the id in `data`; true when it was made now (only with `create`).
    bool GetPointerData(int id, std::shared_ptr<engine::PointerEventData>& data, bool create);
    void RemovePointerData(const engine::PointerEventData& data);
    // The touch's record, reset and hit-tested; pressed for a new record or a touch that
    // began, released for one that ended or was cancelled.
    std::shared_ptr<engine::PointerEventData> GetTouchPointerEventData(const engine::Touch& input, bool& pressed,
                                                                       bool& released);
    static void CopyFromTo(const engine::PointerEventData& from, engine::PointerEventData& to);
    static MouseButtonEventData::FramePressState StateForMouseButton(int buttonId);
    engine::PointerEventData* GetLastPointerEventData(int id) const;
    void ClearSelection();
    void DeselectIfSelectionChanged(engine::GameObject* currentOverGo, engine::BaseEventData& pointerEvent);

    std::map<int, std::shared_ptr<engine::PointerEventData>> m_PointerData;

private:
    static bool ShouldStartDrag(engine::Vector2 pressPos, engine::Vector2 currentPos, float threshold,
                                bool useDragThreshold);
    void HitTest(engine::PointerEventData& data);

    MouseState m_MouseState;
};
