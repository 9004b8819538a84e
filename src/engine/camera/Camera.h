#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A view into the scene: perspective or orthographic, through its transform (looking
// down its +z), onto the part of the screen (or of its target texture) that its
// viewport rect covers.
//
// Viewport points run from (0, 0) at the lower left to (1, 1) at the upper right of the
// camera's rect; screen points are pixels of the screen (or target texture) from its
// lower left. The z of either is the distance in world units in front of the camera.
class Camera : public Behaviour {
public:
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, lowest depth first (drawn first).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    float fieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float orthographicSize() const { return _orthographicSize; }  // half the view's height
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }

    // The normalised viewport rect, kept inside 0..1.
    const Rect& rect() const { return _rect; }
    void SetRect(const Rect& rect);
    // The viewport rect in pixels of what the camera renders into.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rect; 1 for an empty rect.
    float aspect() const;

    RenderTexture* targetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture);

    // World to view space (the view looks down -z, as the projection expects).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (z ignored).
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Width and height in pixels of what the camera renders into.
    Vector2 TargetSize() const;

    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _depth = 0.0f;
    int _cullingMask = -1;
    Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<RenderTexture> _targetTexture;
};

}  // namespace engine
