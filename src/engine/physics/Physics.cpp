/*
 * Answers ray queries by testing the registered colliders one by one. The queries share
 * ForEachHit, which filters by trigger setting and layer and hands over hits in the order of the
 * collider list, so picking, sorting or limiting by distance is left to each query. The global
 * trigger setting lives in PhysicsWorld and is read once at the start of a query that uses it.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            // Leaves the switch so that the world's setting decides; the other two values override
            // it.
            break;
    }
    return PhysicsWorld::Instance().queriesHitTriggers;
}

// Calls onHit for every collider the query may hit and the ray does.
template <class OnHit>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                OnHit&& onHit) {
    // A ray without a direction hits nothing, so it stops before any collider is tested.
    if (ray.direction().sqrMagnitude() == 0.0f) return;
    const bool withTriggers = HitsTriggers(triggers);
    const LayerMask mask(layerMask);
    for (const Collider* collider : PhysicsWorld::Instance().colliders()) {
        if (collider->isTrigger() && !withTriggers) continue;
        // Contains is false for a layer outside 0 to 31, so an object on such a layer is passed
        // over even with AllLayers.
        if (!mask.Contains(collider->gameObject()->layer())) continue;
        RaycastHit hit;
        if (collider->Raycast(ray, hit, maxDistance)) onHit(hit);
    }
}

bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    bool found = false;
    ForEachHit(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) {
        // The found test comes first because hitInfo may still hold a distance from the caller. At
        // equal distance the earlier collider stays, and on a miss hitInfo is left untouched.
        if (!found || Nearer(hit, hitInfo)) hitInfo = hit;
        found = true;
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) { hits.push_back(hit); });
    // Stable, so hits at equal distance stay in the order of the collider list.
    std::stable_sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // With no room, the full-buffer test below would read results[count - 1] with count at 0.
    if (results.empty()) return 0;
    // Keeps the nearest hits sorted in place; a hit further than all of a full buffer is dropped.
    std::size_t count = 0;
    ForEachHit(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) {
        if (count == results.size() && !Nearer(hit, results[count - 1])) return;
        // A buffer with room grows by one; a full one gives up its last entry. With two slots and
        // distances 5, 3, 4 it holds [5], then [3, 5], then [3, 4].
        std::size_t at = count < results.size() ? count++ : count - 1;
        while (at > 0 && Nearer(hit, results[at - 1])) {
            results[at] = results[at - 1];
            --at;
        }
        results[at] = hit;
    });
    return static_cast<int>(count);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Instance().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Instance().queriesHitTriggers = value;
}

}  // namespace engine
