#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Space.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Place in the hierarchy and in space. Every game object has exactly one; it cannot be
// destroyed on its own.
class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const;
    // Moves this object under `parent` (null: to the root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept; otherwise the
    // local ones. Moving under a descendant of itself is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;

    int childCount() const;
    // Throws std::out_of_range for an index outside [0, childCount).
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Clamped into the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // A descendant by name or path of names ("Child/Grandchild"), inactive ones included.
    Transform* Find(std::string_view path) const;
    // This or an ancestor is `parent`.
    bool IsChildOf(const Transform* parent) const;
    // Every child becomes a root of this object's scene.
    void DetachChildren();

    // Values relative to the parent.
    const Vector3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    const Quaternion& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { _localRotation = rotation; }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& angles) { _localRotation = Quaternion::Euler(angles); }
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // Values in the world.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // The world scale: the world matrix with the world rotation taken out, read on its diagonal
    // (the skew a turned child of an unevenly scaled parent gets is left out).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Directions turn only; vectors also scale.
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    // Turns the forward axis toward the target (nothing when the target is here).
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    void Visit(Visitor& visitor) override;

protected:
    friend class GameObject;
    // Taking over from the transform it replaces (a RectTransform on a plain object).
    virtual void CopyFrom(const Transform& other);

private:
    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale = Vector3::one;
};

}  // namespace engine
