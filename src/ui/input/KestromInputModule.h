#pragma once

#include <string>

#include "engine/events/PointerEventData.h"
#include "engine/math/Vector2.h"
#include "rx/Event.h"
#include "ui/input/KestromPointerInputModule.h"

// The game's input module, placed on the scene's event system object instead of the
// engine's default one. Besides the usual pointer and navigation events it raises three
// notifications for every pointer, so that game code (touch effects, tutorials) sees all
// input without being the object under the pointer:
//  - OnPointerDown: touch, after the press handling; mouse, before it;
//  - OnPointerUp: before the release handling, touch and mouse alike;
//  - OnPointerDrag: for every touch still held, after its move and drag steps, and for the
//    mouse's left record every frame the mouse is processed.
// The event system processes a module in the frame it activates it, so Process first runs
// in the activation frame and the input that woke the module is handled at once.
// A watcher or a handler may disable or destroy the module: processing stops there.
class KestromInputModule : public KestromPointerInputModule {
public:
    enum class InputMode { Mouse = 0, Buttons = 1 };

    KestromInputModule();

    rx::Event<engine::PointerEventData&> OnPointerDown;
    rx::Event<engine::PointerEventData&> OnPointerUp;
    rx::Event<engine::PointerEventData&> OnPointerDrag;

    InputMode inputMode() const { return InputMode::Mouse; }
    bool forceModuleActive() const { return m_ForceModuleActive; }
    void SetForceModuleActive(bool value) { m_ForceModuleActive = value; }
    bool allowActivationOnMobileDevice() const { return m_ForceModuleActive; }
    void SetAllowActivationOnMobileDevice(bool value) { m_ForceModuleActive = value; }
    float inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void SetInputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    float repeatDelay() const { return m_RepeatDelay; }
    void SetRepeatDelay(float value) { m_RepeatDelay = value; }
    const std::string& horizontalAxis() const { return m_HorizontalAxis; }
    void SetHorizontalAxis(std::string value) { m_HorizontalAxis = std::move(value); }
    const std::string& verticalAxis() const { return m_VerticalAxis; }
    void SetVerticalAxis(std::string value) { m_VerticalAxis = std::move(value); }
    const std::string& submitButton() const { return m_SubmitButton; }
    void SetSubmitButton(std::string value) { m_SubmitButton = std::move(value); }
    const std::string& cancelButton() const { return m_CancelButton; }
    void SetCancelButton(std::string value) { m_CancelButton = std::move(value); }

    void ForceRemovePointerData(const engine::PointerEventData& data) { RemovePointerData(data); }

    void Process() override;
    bool ShouldActivateModule() const override;
    void DeactivateModule() override;
    void ActivateModule() override;
    void UpdateModule() override;
    bool IsModuleSupported() const override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void ProcessMouseEvent();
    void ProcessMouseEvent(int id);
    // False when a watcher stopped the module while it ran.
    bool ProcessMousePress(MouseButtonEventData& data);
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

private:
    bool ProcessTouchEvents();
    bool ProcessTouchPress(engine::PointerEventData& pointerEvent, bool pressed, bool released);
    engine::Vector2 GetRawMoveVector() const;

    // The press half shared by touch and mouse (the mouse leaves the entered object alone),
    // and the release half; false when a handler stopped the module.
    bool Press(engine::PointerEventData& pointerEvent, engine::GameObject* currentOverGo, bool updateEntered);
    bool Release(engine::PointerEventData& pointerEvent, engine::GameObject* currentOverGo);
    // Raises a notification; false when the module is gone or no longer active after it.
    bool Notify(const rx::Event<engine::PointerEventData&>& notification, engine::PointerEventData& pointerEvent);
    bool StillRunning() const;

    float m_PrevActionTime = 0.0f;
    engine::Vector2 m_LastMoveVector;
    int m_ConsecutiveMoveCount = 0;
    engine::Vector2 m_LastMousePosition;
    engine::Vector2 m_MousePosition;

    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    std::string m_SubmitButton = "Submit";
    std::string m_CancelButton = "Cancel";
    float m_InputActionsPerSecond = 10.0f;
    float m_RepeatDelay = 0.5f;
    bool m_ForceModuleActive = false;
};
