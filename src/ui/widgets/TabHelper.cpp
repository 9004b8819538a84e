/*
 * Finds the parts that draw a toggle at wake-up, then makes them transparent and the toggle
 * unresponsive while it is selected. HideInverseToggle works on what Awake stored and does nothing
 * while there is no toggle.
 */
#include "ui/widgets/TabHelper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

void TabHelper::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) {
        SetEnabled(false);
        return;
    }
    engine::Graphic* target = toggle->targetGraphic();
    // The drawn part may sit on another object than the toggle, so the target graphic's object is
    // searched first.
    engine::GameObject* imageObject = target ? target->gameObject() : toggle->gameObject();
    toggleImage = imageObject->GetComponent<engine::Image>();
    canvasGroup = imageObject->GetComponent<engine::CanvasGroup>();
}

void TabHelper::HideInverseToggle(bool isOnToggle) {
    if (!toggle) return;
    toggle->SetInteractable(!isOnToggle);
    const float alpha = isOnToggle ? 0.0f : 1.0f;
    // The group's alpha fades the children too, so it wins over the image, whose own colour fades
    // that image alone.
    if (canvasGroup) {
        canvasGroup->SetAlpha(alpha);
    } else if (toggleImage) {
        engine::Color colour = toggleImage->color();
        colour.a = alpha;
        toggleImage->SetColor(colour);
    }
}
