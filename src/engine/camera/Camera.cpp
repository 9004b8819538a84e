/*
 * Converts points between world, viewport and screen space for one camera and builds its view and
 * projection matrices. The viewport rect and the size of the render target give the pixel rect,
 * which in turn gives the aspect and the viewport-to-screen mapping. World-to-screen conversions
 * and their inverses go through viewport space, carrying z as the distance in front of the camera.
 * No per-camera result is cached, so a call sees the current transform, rect and target. Cameras
 * sit in the shared registry between OnEnable and OnDisable, and the static lookups read it.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"

namespace engine {

namespace {

// Bridges the transform's forward +z and view space's forward -z. The flip is its own inverse, so
// both view matrices use the same one.
const Matrix4x4& FlipZ() {
    static const Matrix4x4 flip = Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
    return flip;
}

}  // namespace

Camera* Camera::main() {
    // The registry is in enable order, so among several tagged cameras the one enabled earliest
    // wins; depth plays no part.
    for (Camera* camera : CameraRegistry::Instance().cameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, which leaves the registry in the enable order main() relies on. The stable
    // sort keeps that order among cameras of equal depth.
    std::vector<Camera*> cameras = CameraRegistry::Instance().cameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
    return cameras;
}

int Camera::allCamerasCount() {
    return static_cast<int>(CameraRegistry::Instance().cameras().size());
}

void Camera::SetFieldOfView(float degrees) {
    // Kept where the tangent of half the angle is finite and positive.
    _fieldOfView = Mathf::Clamp(degrees, 0.00001f, 179.0f);
}

void Camera::SetRect(const Rect& rect) {
    // The edges are clamped, not the size, so a rect hanging over the border is cut off: x -0.25
    // with width 1 becomes x 0 with width 0.75.
    const float xMin = Mathf::Clamp01(rect.xMin());
    const float yMin = Mathf::Clamp01(rect.yMin());
    const float xMax = Mathf::Clamp01(rect.xMax());
    const float yMax = Mathf::Clamp01(rect.yMax());
    _rect = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector2 Camera::TargetSize() const {
    if (const RenderTexture* texture = _targetTexture.Get())
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    return {_rect.x * size.x, _rect.y * size.y, _rect.width * size.x, _rect.height * size.y};
}

int Camera::pixelWidth() const {
    // A fraction of a pixel is dropped: half of an 801-pixel target is 400.5, reported as 400.
    return Mathf::TruncateToInt(pixelRect().width);
}

int Camera::pixelHeight() const {
    return Mathf::TruncateToInt(pixelRect().height);
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    // The fallback also keeps the aspect above zero for WorldToViewportPoint, which divides by it.
    return pixels.height > 0.0f && pixels.width > 0.0f ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    _targetTexture = texture;
    if (texture && !texture->IsCreated()) texture->Create();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Applied right to left: move the camera to the origin, undo its rotation, then flip z. The
    // transform's scale is left out, so scaling the camera's object does not distort the view.
    return FlipZ() * Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) *
           Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // The exact reverse of worldToCameraMatrix, hence the unit scale here; the two have to change
    // together.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one) * FlipZ();
}

Matrix4x4 Camera::projectionMatrix() const {
    // A far plane on or before the near one would divide by zero.
    const float farPlane = Mathf::Max(_farClipPlane, _nearClipPlane + 0.001f);
    const float a = aspect();
    if (_orthographic) {
        return Matrix4x4::Ortho(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize,
                                _orthographicSize, _nearClipPlane, farPlane);
    }
    return Matrix4x4::Perspective(_fieldOfView, a, _nearClipPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    // The projection matrix reduced to what it does to x and y: the same result as
    // projectionMatrix() * worldToCameraMatrix(), without building either.
    const Transform* t = transform();
    // No z flip here: local.z is positive in front of the camera, and it is returned unchanged as
    // the distance.
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (position - t->position());
    const float a = aspect();
    if (_orthographic) {
        // A size of zero would divide by zero below.
        const float halfHeight = _orthographicSize != 0.0f ? _orthographicSize : 1e-7f;
        return {(local.x / (halfHeight * a) + 1.0f) * 0.5f, (local.y / halfHeight + 1.0f) * 0.5f, local.z};
    }
    // With a 90 degree field of view the cotangent is 1, so at aspect 1 a local point (1, 0, 2)
    // lands at x = (1/2 + 1) * 0.5 = 0.75, y = 0.5.
    const float cotangent = 1.0f / Mathf::Tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    // A point in the camera's own plane has no projection; keep the result finite.
    float w = local.z;
    if (Mathf::Abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    return {(cotangent / a * local.x / w + 1.0f) * 0.5f, (cotangent * local.y / w + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect pixels = pixelRect();
    // An empty rect has no position to measure, so the coordinate becomes 0 instead of a division
    // by zero.
    const float x = pixels.width != 0.0f ? (position.x - pixels.x) / pixels.width : 0.0f;
    const float y = pixels.height != 0.0f ? (position.y - pixels.y) / pixels.height : 0.0f;
    return {x, y, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    // Viewport 0..1 becomes -1..1 around the centre, so 0.75 becomes 0.5.
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    const float distance = position.z;
    Vector3 view;
    if (_orthographic) {
        // The distance is negated because view space looks down -z; cameraToWorldMatrix flips it
        // back.
        view = {ndcX * _orthographicSize * aspect(), ndcY * _orthographicSize, -distance};
    } else {
        // Half the view's height at this distance. At 90 degrees and distance 2 it is 2, so
        // viewport x 0.75 at aspect 1 gives 0.5 * 2 = 1, undoing the example in
        // WorldToViewportPoint.
        const float halfHeight = Mathf::Tan(_fieldOfView * Mathf::Deg2Rad * 0.5f) * distance;
        view = {ndcX * halfHeight * aspect(), ndcY * halfHeight, -distance};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, _nearClipPlane});
    // Orthographic rays are parallel; the point on the view moves only their origin.
    if (_orthographic) return Ray(origin, transform()->forward());
    // Through the point one unit out, so a near plane at zero distance still gives a direction.
    return Ray(origin, ViewportToWorldPoint({position.x, position.y, 1.0f}) - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::OnEnable() {
    CameraRegistry::Instance().Add(this);
}

void Camera::OnDisable() {
    // The registry holds plain pointers, so a camera has to leave it before it is destroyed.
    CameraRegistry::Instance().Remove(this);
}

void Camera::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("fieldOfView", _fieldOfView);
    visitor.Field("orthographic", _orthographic);
    visitor.Field("orthographicSize", _orthographicSize);
    visitor.Field("nearClipPlane", _nearClipPlane);
    visitor.Field("farClipPlane", _farClipPlane);
    visitor.Field("depth", _depth);
    visitor.Field("cullingMask", _cullingMask);
    visitor.Field("rect", _rect);
    visitor.Reference("targetTexture", _targetTexture);
}

}  // namespace engine
