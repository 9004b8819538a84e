#pragma once

#include <vector>

#include "engine/events/BaseRaycaster.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class Graphic;

// Hit-tests the graphics of the canvas on its object: a graphic is hit when it is
// active and enabled, a raycast target, its rectangle holds the pointer's screen point
// and no canvas group above it stops raycasts. Hits come front to back (the graphic
// drawn last first). Graphics of nested canvases belong to those canvases (and their
// own raycasters); depths count in the root canvas's draw order, so nested canvases
// that keep their parent's sorting interleave correctly.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    const BaseRaycaster* rootRaycaster() const override;

    Canvas* canvas() const;

    // The graphics of `canvas` in draw order, with their depths in the root canvas.
    static void CollectGraphics(Canvas& canvas, std::vector<std::pair<Graphic*, int>>& out);

    struct Candidate {
        Graphic* graphic;
        int depth;
        bool inside;   // the screen point lies in its rectangle
        bool blocked;  // a canvas group above lets pointers through
    };
    // Where the pointer meets the canvas: on the screen (distance 0) for screen-space
    // canvases; for a world-space one where the camera's ray crosses its plane.
    struct Contact {
        bool valid = false;
        float distance = 0.0f;  // along the camera ray, as the 3D raycasters measure it
        Vector3 worldPosition;
        Vector3 worldNormal;
    };
    // One walk of the root canvas's tree; with a screen point, whether it lies in each
    // (and, when asked, where the point meets the canvas).
    static void Collect(Canvas& canvas, const Vector2* screenPoint, std::vector<Candidate>& out,
                        Contact* contact = nullptr);

private:
    std::vector<Candidate> _candidates;
};

}  // namespace engine
