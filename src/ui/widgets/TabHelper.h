#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

// Hides the selected tab's toggle and makes it not react; bound to the toggle's change.
class TabHelper : public engine::MonoBehaviour {
public:
    void HideInverseToggle(bool isOnToggle);

    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> toggleImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;

protected:
    void Awake() override;
};
