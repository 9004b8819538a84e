/*
 * Each frame finds where the aim ends, samples a curve to that point and lays pooled copies of
 * _lineElement along it. Update runs the steps in a fixed order: FindEndPoint supplies the end,
 * BuildCurve turns it into _positions, and PlaceElements reads _positions. A set _target takes
 * precedence over the pointer's ray. When no end is found, the curve, the pool and the marker stay
 * as the last frame left them.
 */
#include "battle/ChoosingTarget.h"

#include <algorithm>
#include <span>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Touch.h"
#include "engine/core/Visitor.h"
#include "engine/physics/Physics.h"

const engine::Vector3 ChoosingTarget::_lineAddedV{-90.0f, 0.0f, 90.0f};
// Must stay below _lineAddedV: statics of one source file are initialised in the order of their
// definitions, and this one reads the other.
const engine::Quaternion ChoosingTarget::_lineAddedQ = engine::Quaternion::Euler(ChoosingTarget::_lineAddedV);

void ChoosingTarget::Awake() {
    _elementsPool.reserve(10);
}

engine::Vector3 ChoosingTarget::Bezier(const engine::Vector3& p0, const engine::Vector3& p1,
                                       const engine::Vector3& p2, float t) {
    const float u = 1.0f - t;
    // The three weights add up to 1, for example 0.25, 0.5 and 0.25 at t = 0.5, so t = 0 gives p0
    // and t = 1 gives p2, while p1 only pulls the curve.
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

engine::Vector2 ChoosingTarget::PointerPosition() {
    // A touch wins over the mouse, and only the first touch counts.
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
}

void ChoosingTarget::Update() {
    engine::Vector3 end;
    if (!FindEndPoint(end)) return;
    BuildCurve(end);
    PlaceElements();
    if (_targetMarker) _targetMarker->transform()->SetPosition(end);
}

bool ChoosingTarget::FindEndPoint(engine::Vector3& end) {
    const engine::Vector3 own = transform()->position();
    if (_target) {
        const engine::Vector3 at = _target->position();
        // Pulls the end back from the target toward the caster by RADIUS_OFFSET: a caster at x = 0
        // and a target at x = 5 give x = 4.8.
        end = at + (own - at).normalized() * RADIUS_OFFSET;
        if (_targetMarker) _targetMarker->gameObject()->SetActive(false);
        return true;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector2 pointer = PointerPosition();
    // The far clip plane bounds the ray's length and the mask limits it to the ground layer. The
    // fixed buffer keeps the cast from allocating, at the price of at most HIT_BUFFER_SIZE hits.
    const int hits = engine::Physics::RaycastNonAlloc(camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f}),
                                                      std::span<engine::RaycastHit>(hitsInfo),
                                                      camera->farClipPlane(), GROUND_LAYER_MASK);
    if (hits <= 0) return false;
    if (_targetMarker) _targetMarker->gameObject()->SetActive(true);
    // Only this cast's hits: the entries behind them still hold earlier frames' points.
    end = hitsInfo[0].point;
    // A hit on _planeCollider replaces the first entry wherever it stands in the buffer; without
    // one, the first entry remains the end.
    for (int i = 0; i < hits; ++i) {
        if (_planeCollider && hitsInfo[static_cast<std::size_t>(i)].collider.Get() == _planeCollider.Get()) {
            end = hitsInfo[static_cast<std::size_t>(i)].point;
            break;
        }
    }
    return true;
}

void ChoosingTarget::BuildCurve(const engine::Vector3& end) {
    const engine::Vector3 p0 = transform()->position();
    const engine::Vector3 delta = end - p0;
    const float length = delta.magnitude();
    const engine::Vector3 mid = (end + p0) * 0.5f;
    // The control point lies halfway along the chord, and its height is a world height. With K =
    // 0.25 a chord of 4 gives 1.1, so between two ends at height 0 the curve peaks at half of
    // that, 0.55.
    const engine::Vector3 p1{mid.x, length * K + CURVE_MIN_HEIGHT, mid.z};

    _positions.clear();
    // A chord shorter than one spacing (a zero one included) gives just its two ends.
    // A chord beyond MAX_POINTS spacings (an infinite one included) is drawn with MAX_POINTS
    // points, so the walk along t always ends.
    const float segments = std::min(length / POINT_SPACING, static_cast<float>(MAX_POINTS - 1));
    if (segments >= 1.0f) {
        const float step = 1.0f / segments;
        // A chord of 1 has 2.5 segments and a step of 0.4, so t takes 0, 0.4 and 0.8. The push
        // after the branch adds the exact end as a fourth point.
        for (float t = 0.0f; t <= 1.0f; t += step) _positions.push_back(Bezier(p0, p1, end, t));
    } else {
        _positions.push_back(p0);
    }
    _positions.push_back(Bezier(p0, p1, end, 1.0f));
}

void ChoosingTarget::PlaceElements() {
    const int n = static_cast<int>(_positions.size());
    // The pool only grows here. Without a _lineElement it stays shorter than the curve, which is
    // why the loops below also check against its size.
    while (static_cast<int>(_elementsPool.size()) < n && _lineElement)
        _elementsPool.emplace_back(engine::Object::Instantiate(_lineElement.Get(), transform(), false));
    const int pool = static_cast<int>(_elementsPool.size());

    // Stops one short of n, because each element needs a following point to face.
    for (int i = 0; i + 1 < n && i < pool; ++i) {
        engine::GameObject* element = _elementsPool[static_cast<std::size_t>(i)].Get();
        if (!element) continue;
        const engine::Vector3& from = _positions[static_cast<std::size_t>(i)];
        const engine::Vector3& to = _positions[static_cast<std::size_t>(i) + 1];
        element->transform()->SetPositionAndRotation(from, engine::Quaternion::LookRotation(to - from) * _lineAddedQ);
        element->SetActive(true);
    }
    // Hides what a longer curve of an earlier frame left active.
    for (int i = n; i < pool; ++i) {
        if (engine::GameObject* element = _elementsPool[static_cast<std::size_t>(i)].Get()) element->SetActive(false);
    }
    // None at the caster and none over the last segment.
    for (int i : {0, n - 1, n - 2}) {
        if (i < 0 || i >= pool) continue;
        if (engine::GameObject* element = _elementsPool[static_cast<std::size_t>(i)].Get()) element->SetActive(false);
    }
}

// The pool fills again from _lineElement the next time PlaceElements runs.
void ChoosingTarget::ClearCache() {
    _target = nullptr;
    _positions.clear();
    for (auto& element : _elementsPool)
        if (element) engine::Object::Destroy(element.Get());
    _elementsPool.clear();
}

engine::GameObject* ChoosingTarget::PoolElement(int index) const {
    if (index < 0 || index >= PoolSize()) return nullptr;
    return _elementsPool[static_cast<std::size_t>(index)].Get();
}

// Covers only the values set up from outside; the target, the pool and the points exist at run
// time only.
void ChoosingTarget::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("K", K);
    visitor.Reference("_lineElement", _lineElement);
    visitor.Reference("_targetMarker", _targetMarker);
    visitor.Reference("_planeCollider", _planeCollider);
}
