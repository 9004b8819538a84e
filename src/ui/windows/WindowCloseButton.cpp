/*
 * Binds the button's click to CloseHandle of the window animation found upwards from it; the Ref
 * check lets a press after the window's destruction do nothing.
 */
#include "ui/windows/WindowCloseButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/windows/VWindowAnimation.h"

void WindowCloseButton::Awake() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    const engine::Ref<VWindowAnimation> window(gameObject()->GetComponentInParent<VWindowAnimation>(true));
    if (!button || !window) return;
    button->onClick().AddListener([window] {
        if (window) window->CloseHandle();
    });
}
