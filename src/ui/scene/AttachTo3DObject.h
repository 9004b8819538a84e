#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

// Keeps an interface element over the screen position of a 3D object, after every frame's
// updates (or once, without IsChaseAttach).
class AttachTo3DObject : public engine::MonoBehaviour {
public:
    void SetPoint(engine::Transform* point) { Target = point; }
    bool IsAttached() const { return _isAttached; }

    engine::Ref<engine::Transform> Target;
    bool IsChaseAttach = true;
    engine::Vector2 Offset{0.0f, 0.0f};  // in canvas units

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::RectTransform> _trans;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::RectTransform> _canvasTransform;
    bool _isAttached = false;
    engine::Vector2 _sizeDeltaKoef;
};
