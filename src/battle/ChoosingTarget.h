#pragma once

#include <array>
#include <vector>

#include "battle/TargetMarker.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

// The aiming arc: pooled copies of one element along a quadratic Bezier curve from the
// arc's own position (the caster) to the ground under the pointer, or to just short of the
// creature under it. Rebuilt every frame while active, without allocating once the pool and
// the point list have grown to the longest curve drawn.
class ChoosingTarget : public engine::MonoBehaviour {
public:
    static constexpr float RADIUS_OFFSET = 0.2f;
    // The ground's layer (10).
    static constexpr int GROUND_LAYER_MASK = 1 << 10;
    static constexpr int HIT_BUFFER_SIZE = 5;
    // About one point every this many units along the chord.
    static constexpr float POINT_SPACING = 0.4f;
    static constexpr float CURVE_MIN_HEIGHT = 0.1f;
    static constexpr int MAX_POINTS = 1024;
    static const engine::Vector3 _lineAddedV;
    static const engine::Quaternion _lineAddedQ;

    float K = 0.25f;

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }

    // Forgets the target and the curve and destroys the pool.
    void ClearCache();

    const std::vector<engine::Vector3>& Positions() const { return _positions; }
    int PoolSize() const { return static_cast<int>(_elementsPool.size()); }
    engine::GameObject* PoolElement(int index) const;
    TargetMarker* Marker() const { return _targetMarker.Get(); }

    // The quadratic Bezier point at t.
    static engine::Vector3 Bezier(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                  float t);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // False when there is nothing to aim at this frame (the arc keeps its shape).
    bool FindEndPoint(engine::Vector3& end);
    void BuildCurve(const engine::Vector3& end);
    void PlaceElements();
    static engine::Vector2 PointerPosition();

    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::GameObject> _lineElement;
    std::vector<engine::Ref<engine::GameObject>> _elementsPool;
    std::vector<engine::Vector3> _positions;
    engine::Ref<TargetMarker> _targetMarker;
    engine::Ref<engine::Collider> _planeCollider;
    std::array<engine::RaycastHit, HIT_BUFFER_SIZE> hitsInfo{};
};
