// Ray casts and overlap tests against the current world. Both run on Bullet's own exact tests (a ray
// against each shape, a sphere contact test), with our layer and trigger rules in front of them.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace Engine {

namespace {

// A ray longer than this loses precision in its hit fraction (float), and no level is this big.
constexpr float kMaxRayLength = 1e4f;

// Each cause of a refused query has its own bit in `warned`, so a warning about one does not
// silence the others.
enum QueryWarnBits : uint16_t {
    kWarnRayInput = 1,
    kWarnRayDirection = 2,
    kWarnRayDistance = 4,
    kWarnOverlapInput = 8,
};

// -1 is tested first, so it admits even a layer outside 0 to 31. Under another mask such a layer
// is refused, which also keeps the shift within 32 bits. Mask 5 (binary 101) admits layers 0 and
// 2.
bool LayerAllowed(const Collider* c, int mask) {
    if (mask == -1) return true;
    int layer = c->gameObject()->layer;
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(mask) >> layer) & 1u;
}

// The tests both queries put in front of Bullet's.
struct QueryRules {
    const PhysicsImpl& impl;
    int mask;
    bool triggers;

    // Broadphase stage: a body's parts are tested one by one later (they may sit on different layers).
    bool Object(const btCollisionObject* o) const {
        PhysicsTag* t = TagOf(o);
        // Without a tag there is no collider to report, so the query skips the object.
        if (!t) return false;
        if (t->kind == PhysicsTag::Kind::Body) return true;
        auto* r = static_cast<const PhysicsColliderRecord*>(t);
        if (r->role == ColliderRole::Trigger && !triggers) return false;
        return LayerAllowed(r->collider, mask);
    }
    // Second stage, run once the exact test has named the part that was hit: it checks the layer
    // that Object() left open for bodies. Null means the hit is ignored.
    Collider* Accept(const btCollisionObject* o, int child) const {
        Collider* c = impl.ColliderAt(o, child);
        return c && LayerAllowed(c, mask) ? c : nullptr;
    }
};

struct Found {
    Collider* collider;
    // From 0 at the ray's origin to 1 at its end, after Ray() has capped the length.
    float fraction;
    Vector3 normal;
};

// In nearest mode each accepted hit lowers m_closestHitFraction, so Bullet can drop whatever lies
// beyond it. In all mode that fraction stays as it was, because lowering it would lose the farther
// colliders.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const QueryRules& rules, bool all) : rules_(rules), all_(all) {
        // Triangles struck from behind do not count, so a ray can leave a mesh through the back of
        // its faces.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return rules_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child number in m_triangleIndex; -1 stands for a
        // hit without shape information.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = rules_.Accept(r.m_collisionObject, child);
        // A refused hit leaves the closest fraction alone, so a collider on an excluded layer
        // cannot hide one behind it.
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal stays zero, as normalizing it would divide by zero.
        if (n.length2() > 0) n.normalize();
        if (all_) {
            // One hit per collider (a mesh may report several triangles): keep its nearest.
            auto it =
                std::find_if(found.begin(), found.end(), [c](const Found& f) { return f.collider == c; });
            if (it == found.end())
                found.push_back({c, r.m_hitFraction, FromBt(n)});
            else if (r.m_hitFraction < it->fraction)
                *it = {c, r.m_hitFraction, FromBt(n)};
            return m_closestHitFraction;
        }
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        nearest = {c, r.m_hitFraction, FromBt(n)};
        return r.m_hitFraction;
    }

    std::vector<Found> found; // every hit, for RaycastAll
    Found nearest{};          // the nearest hit, for Raycast: kept without a list, so a look ray per
                              // frame allocates nothing
    bool HasNearest() const { return nearest.collider != nullptr; }

private:
    // Held by reference: the rules must outlive the callback, as the locals in Ray() do.
    const QueryRules& rules_;
    bool all_;
};

// Turns Bullet's contact points against the probe sphere into a list of distinct colliders.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const QueryRules& rules, const btCollisionObject* probe, std::vector<Collider*>& out)
        : rules_(rules), probe_(probe), out_(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return rules_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0; // near, not touching
        // Bullet may hand over the pair in either order, so the probe is recognised by address and
        // the other side is the one reported.
        const bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int child = probeFirst ? index1 : index0;
        // Without an index on the contact itself, the wrapper's own index tells which child was
        // tested.
        if (child < 0) child = other->m_index;
        Collider* c = rules_.Accept(other->getCollisionObject(), child);
        if (c && std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
        return 0;
    }

private:
    const QueryRules& rules_;
    const btCollisionObject* probe_;
    std::vector<Collider*>& out_;
};

} // namespace

// Exactly one of `nearest` and `all` is expected: `all` selects the callback's mode, and a given
// `nearest` decides which result is read afterwards.
bool PhysicsImpl::Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    // Reset before the checks, so a refused ray does not leave an earlier hit in the caller's
    // struct.
    if (nearest) *nearest = RaycastHit{};
    if (!IsFinite(origin) || !IsFinite(direction)) {
        WarnOnce(warned, kWarnRayInput,
                 "Physics ray cast: the origin or direction is not a number; nothing is hit", true);
        return false;
    }
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3{}) {
        WarnOnce(warned, kWarnRayDirection, "Physics ray cast: the direction is zero; nothing is hit");
        return false;
    }
    // Infinity passes this test and is cut to kMaxRayLength below.
    if (std::isnan(maxDistance) || maxDistance < 0) {
        WarnOnce(warned, kWarnRayDistance,
                 "Physics ray cast: maxDistance " + Num(maxDistance) + " is not 0 or more; nothing is hit");
        return false;
    }
    if (maxDistance == 0) return false;
    // Picks up transforms changed since the last step. It passes stepping = false, so pending
    // forces and move targets stay queued.
    if (autoSync) Sync(false, lastDt);

    const float length = std::min(maxDistance, kMaxRayLength);
    QueryRules rules{*this, layerMask, HitTriggers(triggers)};
    RayCallback cb(rules, all != nullptr);
    world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);

    auto toHit = [&](const Found& f) {
        RaycastHit hit;
        hit.collider = f.collider;
        PhysicsColliderRecord* r = f.collider->record_;
        hit.rigidbody = r && r->body ? r->body->rb : nullptr;
        // The fraction refers to the capped length, not to maxDistance: 0.2 of a 50 unit ray gives
        // 10.
        hit.distance = f.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = f.normal;
        return hit;
    };
    if (nearest) {
        if (!cb.HasNearest()) return false;
        *nearest = toHit(cb.nearest);
        return true;
    }
    // Hits at the same fraction keep the order in which Bullet reported them.
    std::stable_sort(cb.found.begin(), cb.found.end(),
                     [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
    for (const Found& f : cb.found)
        all->push_back(toHit(f));
    return !cb.found.empty();
}

// The result is the size of the whole list, so `out` must come in empty, as OverlapSphereNonAlloc
// leaves it.
int PhysicsImpl::Overlap(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                         std::vector<Collider*>& out) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) {
        WarnOnce(warned, kWarnOverlapInput,
                 "Physics overlap sphere: the centre or radius (" + Num(radius) +
                     ") is not a number or negative; nothing is found",
                 true);
        return 0;
    }
    if (autoSync) Sync(false, lastDt);
    // Radius 0 is accepted and becomes a tiny sphere, in effect a point test. Shape and probe live
    // on the stack because contactTest does not add them to the world.
    btSphereShape sphere(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    QueryRules rules{*this, layerMask, HitTriggers(triggers)};
    OverlapCallback cb(rules, &probe, out);
    world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

} // namespace Engine
