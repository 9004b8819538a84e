#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

// What a stage played in front of a scene (a chest opening, a creature reveal) does to the
// scene's interface: it fades canvases out and gates them, and switches objects. Each call
// works on its own copy of the list, so an OnEnable or OnDisable it causes may change or
// destroy whoever called it; entries already destroyed are skipped.
class StageInterface {
public:
    using Groups = std::vector<engine::Ref<engine::CanvasGroup>>;
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    // Each group takes no taps (its object's graphic raycaster off, when it has one) and
    // shows nothing (alpha 0).
    static void FadeOut(Groups groups);
    // Each group shows (alpha 1) and takes taps again (its raycaster on).
    static void FadeIn(Groups groups);
    static void SetActive(Objects objects, bool active);

    // Content: the canvas group of a scene's canvas that stages fade, made when it has none
    // (each stage of the scene fades the same one).
    static engine::CanvasGroup* GroupOf(engine::GameObject* canvas);
    // Content: an interface object under `parent` stretched over it.
    static engine::GameObject* Stretched(const std::string& name, engine::Transform* parent);

    // Content: what every stage is laid out with. Its root far from the scene; the hidden
    // "Stage" with its "Stage Camera"; the overlay canvas (above the scene's) with the
    // "Click Area", whose hidden "Shade" lets taps through only while the stage shows, and
    // the hidden "Tap To Continue" label.
    struct Layout {
        engine::GameObject* Root = nullptr;
        engine::GameObject* Stage = nullptr;
        engine::GameObject* Ui = nullptr;
        engine::Canvas* UiCanvas = nullptr;
        engine::GameObject* ClickArea = nullptr;
        engine::GameObject* Shade = nullptr;
        engine::GameObject* TapLabel = nullptr;
    };
    static Layout MakeLayout(const std::string& rootName, const std::string& canvasName,
                             engine::Vector3 position, engine::Vector3 cameraPosition, int sortingOrder);
};
