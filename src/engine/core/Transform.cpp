/*
 * Keeps an object's place in the tree and converts between its local values and the world. Only
 * local position, rotation and scale are stored; world readings walk up the parents each time, so
 * nothing has to be refreshed when an ancestor moves, but the cost grows with depth. World setters
 * convert back through the parent. Objects are owned by their parent's child list or their scene's
 * root list, and SetParent moves that ownership before it runs the lifecycle steps.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Visitor.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/SceneData.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject()->_parent;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (self->_destroying) return;
    // Nothing changes when the parent is the same. An object with neither parent nor scene still
    // goes on, and is reported below if Detach finds no owner.
    if (target == self->_parent && (target || self->_scene)) return;
    if (target) {
        if (target->_destroying) {
            Debug::LogError("Cannot move '" + self->name() + "' under '" + target->name() +
                            "', which is being destroyed");
            return;
        }
        // IsChildOf counts the object itself, so this also refuses parenting to oneself. A cycle
        // would make every walk up the parents endless.
        if (newParent->IsChildOf(this)) {
            Debug::LogError("Cannot make '" + self->name() +
                            "' a child of itself or of one of its descendants");
            return;
        }
    }
    // Read before Detach and the new parent take effect, because these values are worked out
    // through the current parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    detail::SceneData* oldScene = self->_scene;
    // From here this local holds the ownership, so it has to end up in the new parent's children
    // or in a scene's roots.
    auto owned = self->Detach();
    if (!owned) {
        Debug::LogError("Cannot move '" + self->name() + "': it belongs to no scene and no parent");
        return;
    }
    if (target) {
        self->_parent = target;
        self->SetSceneRecursive(target->_scene);
        target->_children.push_back(std::move(owned));
    } else {
        // An object that has a scene becomes a root of that same scene; only one without a scene
        // goes to the current creation target.
        detail::SceneData* scene = oldScene ? oldScene : Engine::Current().Scenes().CreationTarget();
        self->SetSceneRecursive(scene);
        scene->roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        // Position and rotation come before the scale, because the lossyScale read below depends
        // on the new local rotation.
        SetPositionAndRotation(worldPosition, worldRotation);
        // The lossy scale is linear in the local scale, axis by axis: read it with a local scale of
        // one and divide, so the world scale comes out as it was, whatever turn lies in between.
        _localScale = Vector3::one;
        // For example, a world scale of 6 moved under an unturned parent of scale 2 reads a unit
        // of 2 here and gets a local scale of 3.
        const Vector3 unit = lossyScale();
        // An axis flattened to zero by the parents cannot be restored by any local scale, so it
        // gets 0 instead of a division by zero.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        _localScale = {divide(worldScale.x, unit.x), divide(worldScale.y, unit.y),
                       divide(worldScale.z, unit.z)};
    }
    // Runs last, when the owner, scene and local values are all in place, so the lifecycle steps
    // work on the finished move.
    detail::Lifecycle::Deactivate(*self);
    detail::Lifecycle::Activate(*self);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->_children.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->_children;
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index));
    return children[static_cast<std::size_t>(index)]->transform();
}

// A linear search through the owning list. An object with no owning list reports 0, the same as a
// first sibling.
int Transform::GetSiblingIndex() const {
    const GameObject* self = gameObject();
    const auto* list = self->OwningList();
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = gameObject()->OwningList();
    if (!list || list->empty()) return;
    const int last = static_cast<int>(list->size()) - 1;
    const int to = std::clamp(index, 0, last);
    const int from = GetSiblingIndex();
    if (from == to) return;
    auto begin = list->begin();
    // The rotation moves one entry and keeps the others in order. In A B C D, moving index 0 to 2
    // gives B C A D, and moving index 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
    auto* list = gameObject()->OwningList();
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Goes down one level per name and takes the first child that matches, without backtracking: if
// two children are called A and only the second holds B, "A/B" finds nothing. Empty names are
// skipped, so "/A//B/" equals "A/B", but a path with no names at all gives null rather than this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    std::size_t start = 0;
    bool any = false;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty()) {
            any = true;
            const Transform* next = nullptr;
            for (const auto& child : current->gameObject()->_children)
                if (child->name() == name) {
                    next = child->transform();
                    break;
                }
            if (!next) return nullptr;
            current = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return any ? const_cast<Transform*>(current) : nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    if (!other) return false;
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Each successful move takes the child out of the list, so index 0 is the next one. A refused
    // move, such as for a child being destroyed, leaves the count unchanged and ends the loop,
    // which would otherwise never finish.
    while (childCount() > 0) {
        const int before = childCount();
        GetChild(0)->SetParent(nullptr, true);
        if (childCount() == before) break;
    }
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    _localPosition = position;
    _localRotation = rotation;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    // The local position is given in the parent's frame, so this object's own rotation and scale
    // play no part.
    return p ? p->localToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* p = parent();
    _localPosition = p ? p->worldToLocalMatrix().MultiplyPoint3x4(position) : position;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* p = parent();
    // Solves parent * local = world for the local rotation, so the inverse has to stand on the
    // left. With a parent turned 30 degrees about an axis, a world turn of 90 about it is stored
    // as 60.
    _localRotation = p ? Quaternion::Inverse(p->rotation()) * rotation : rotation;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    if (!parent()) return _localScale;
    // The world rotation taken back out of the world rotation-and-scale matrix leaves the scale on
    // its diagonal (and any skew off it): entry i is the world rotation's axis i dotted with where
    // the matrix takes local axis i.
    const Matrix4x4 world = localToWorldMatrix();
    const Quaternion turn = rotation();
    Vector3 scale;
    for (int i = 0; i < 3; ++i) {
        Vector3 axis;
        axis[i] = 1.0f;
        scale[i] = Vector3::Dot(turn * axis, world.MultiplyVector(axis));
    }
    return scale;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    const Transform* p = parent();
    // The parent's matrix stands on the left, so a point passes through the local matrix first.
    // With an unturned parent at x = 10 and scale 2, a child at local x = 1 lands at 12.
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // TransformDirection leaves scale out, so a step of 1 along the object's own axes is one world
    // unit even when the object is scaled.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerAngles);
    // A turn multiplied on the right happens about the object's own axes, one on the left about
    // the world's. Swapping the order would swap the two meanings.
    if (relativeTo == Space::Self)
        _localRotation = _localRotation * turn;
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        _localRotation = _localRotation * Quaternion::AngleAxis(angle, axis);
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // Turns the arm from the pivot to the object: at x = 3 around a pivot at x = 1, half a turn
    // about the up axis gives x = -1. The same turn is then applied to the rotation, so the object
    // keeps the same side toward the pivot.
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // The squared length limit means a distance under a millionth of a unit, too short to give a
    // usable direction.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::Visit(Visitor& visitor) {
    Component::Visit(visitor);
    // Visitors that set fields by name depend on these strings, so renaming one breaks content
    // that uses it.
    visitor.Field("localPosition", _localPosition);
    visitor.Field("localRotation", _localRotation);
    visitor.Field("localScale", _localScale);
}

// Only the local values are taken over; parent and children are held by the game object.
void Transform::CopyFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
}

}  // namespace engine
