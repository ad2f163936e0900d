#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f; // metres: motion below this is done

// The nearest solid surface a capsule sweep meets, skipping what a walking character passes through.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self_(self), dir_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        PhysicsTag* t = TagOf(o);
        if (!t) return false;
        if (t->kind == PhysicsTag::Kind::Body) return !static_cast<PhysicsBodyRecord*>(t)->kinematic;
        return static_cast<PhysicsColliderRecord*>(t)->role == ColliderRole::Static;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the capsule is leaving, or only grazing, does not stop it: sweeps start a skin
        // away from the last surface and must be free to move off it.
        if (n.dot(dir_) > -1e-4f) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    int childIndex = -1;

private:
    const btCollisionObject* self_;
    btVector3 dir_;
};

struct SweepHit {
    float distance = 0; // metres travelled before touching
    Vector3 normal;
    Vector3 point;
    const btCollisionObject* object = nullptr;
    int child = -1;
};

// The capsule's sweeps against one physics world.
struct Sweeper {
    PhysicsImpl& impl;
    btCapsuleShape& shape;
    const btCollisionObject* self;
    Vector3 offset; // from the feet to the capsule centre

    bool Sweep(const Vector3& feet, const Vector3& delta, SweepHit& out) const {
        const float len = delta.Magnitude();
        if (len < kTiny) return false;
        btTransform from(btQuaternion::getIdentity(), ToBt(feet + offset));
        btTransform to(btQuaternion::getIdentity(), ToBt(feet + offset + delta));
        SweepCallback cb(from.getOrigin(), to.getOrigin(), self);
        impl.world.convexSweepTest(&shape, from, to, cb, 0);
        if (!cb.hasHit()) return false;
        out.distance = cb.m_closestHitFraction * len;
        btVector3 n = cb.m_hitNormalWorld;
        out.normal = n.length2() > 0 ? FromBt(n.normalized()) : Vector3{0, 1, 0};
        out.point = FromBt(cb.m_hitPointWorld);
        out.object = cb.m_hitCollisionObject;
        out.child = cb.childIndex;
        return true;
    }

    // The normal of the surface right under a contact point. A capsule meeting a ledge's corner gets a
    // slanted normal from the sweep though the ledge's top, which lies away from the capsule's axis
    // (ahead going up a step, behind standing at the top of stairs), is flat.
    bool SurfaceBelow(const Vector3& point, const Vector3& awayFromAxis, Vector3& normal, float& y) const {
        const Vector3 from = point + awayFromAxis * 0.02f + Vector3{0, 0.05f, 0};
        const Vector3 to = from - Vector3{0, 0.1f, 0};
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
        } cb(ToBt(from), ToBt(to));
        cb.self = self;
        impl.world.rayTest(ToBt(from), ToBt(to), cb);
        if (!cb.hasHit()) return false;
        normal = FromBt(cb.m_hitNormalWorld.normalized());
        y = cb.m_hitPointWorld.y();
        return true;
    }
};

} // namespace

void CharacterController::Awake() {
    GameObject* go = gameObject();
    CapsuleCollider* c = go->GetComponent<CapsuleCollider>();
    if (!c) c = go->AddComponent<CapsuleCollider>();
    capsule_ = c;
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    if (!rb) rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    body_ = rb;
}

void CharacterController::OnEnable() {
    if (CapsuleCollider* c = capsule_.Get()) c->SetEnabled(true);
}

void CharacterController::OnDisable() {
    // A switched-off character is out of the world for sweeps, rays and triggers alike.
    if (CapsuleCollider* c = capsule_.Get()) c->SetEnabled(false);
    flags_ = 0;
    velocity_ = {};
}

void CharacterController::Warp(const Vector3& position) {
    if (!PhysicsDetail::IsFinite(position)) {
        Debug::LogError("CharacterController on '" + gameObject()->name +
                        "': warp to a position that is not a number was ignored");
        return;
    }
    transform().SetPosition(position);
    velocity_ = {};
    flags_ = 0;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    hits_.clear();
    if (!PhysicsDetail::IsFinite(motion)) {
        // Once until the next good move: a broken input every frame must not flood the log.
        if (!warnedInput_)
            Debug::LogError("CharacterController on '" + gameObject()->name +
                            "': a move that is not a number (" + Num(motion.x) + ", " + Num(motion.y) + ", " +
                            Num(motion.z) + ") was ignored");
        warnedInput_ = true;
        return collisionFlags();
    }
    warnedInput_ = false;
    if (!IsActiveAndEnabled() || motion.Magnitude() < minMoveDistance) return collisionFlags();

    float r = radius, h = height, skin = skinWidth, step = stepOffset;
    if (!(r > 0) || !std::isfinite(r) || !(h >= 2 * r) || !std::isfinite(h) || !(skin > 0) || !(step >= 0) ||
        !PhysicsDetail::IsFinite(center)) {
        if (!warnedShape_)
            Debug::LogWarning("CharacterController on '" + gameObject()->name + "': radius " + Num(radius) +
                              ", height " + Num(height) + ", skin " + Num(skinWidth) +
                              " do not make a capsule; using 0.3, 1.8, 0.02");
        warnedShape_ = true;
        r = 0.3f, h = 1.8f, skin = 0.02f, step = std::max(0.0f, std::isfinite(step) ? step : 0.35f);
    }
    // The collider rays and triggers see is the same capsule.
    if (CapsuleCollider* c = capsule_.Get()) {
        c->radius = r;
        c->height = h;
        c->direction = 1;
        c->center = center;
    }

    PhysicsSystem& sys = PhysicsSystem::Of(world());
    PhysicsImpl& impl = *sys.impl_;
    if (sys.autoSyncTransforms) impl.Sync(false, impl.lastDt);
    Rigidbody* rb = body_.Get();
    const btCollisionObject* self =
        rb && rb->record_ && rb->record_->body ? rb->record_->body.get() : nullptr;

    btCapsuleShape shape(r, h - 2 * r);
    Transform& t = transform();
    Sweeper sw{impl, shape, self, PhysicsDetail::IsFinite(center) ? center : Vector3{0, h / 2, 0}};
    const float minGroundY = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * std::numbers::pi_v<float> / 180);

    const Vector3 start = t.Position();
    const bool wasGrounded = isGrounded();
    uint8_t flags = 0;
    Vector3 ground{0, 1, 0};

    auto note = [&](const SweepHit& hit, const Vector3& dir, float left) {
        ControllerHit ch;
        ch.collider = impl.ColliderAt(hit.object, hit.child);
        ch.point = hit.point;
        ch.normal = hit.normal;
        ch.moveDirection = dir;
        ch.moveLength = left;
        hits_.push_back(ch);
    };
    auto walkable = [&](const Vector3& n) { return n.y >= minGroundY - 1e-4f; };
    // Whether a downward contact can be stood on, and the ground's normal there.
    auto supports = [&](const SweepHit& hit, const Vector3& feet, Vector3& normal, float& surfaceY) {
        normal = hit.normal;
        surfaceY = hit.point.y;
        if (walkable(normal)) return true;
        if (hit.point.y > feet.y + r) return false; // not under the lower hemisphere
        Vector3 away{hit.point.x - feet.x, 0, hit.point.z - feet.z};
        return sw.SurfaceBelow(hit.point, away.Normalized(), normal, surfaceY) && walkable(normal);
    };

    // Collide and slide: move until blocked, keep a skin away, go on along the surface. A steep slope
    // is a wall for a walker: its upward part is dropped so it cannot be climbed by sliding.
    // `wallsOnly`: every surface stops the climb (the raised pass of a step, which must not go higher
    // by riding the capsule's round bottom over an edge).
    auto slide = [&](Vector3 pos, Vector3 delta, bool horizontal, uint8_t& hitFlags, bool wallsOnly = false) {
        Vector3 firstNormal;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = delta.Magnitude();
            if (len < kTiny) break;
            const Vector3 dir = delta / len;
            SweepHit hit;
            if (!sw.Sweep(pos, dir * (len + skin), hit)) {
                pos += delta;
                break;
            }
            const float travel = std::max(0.0f, hit.distance - skin);
            pos += dir * std::min(travel, len);
            note(hit, dir, len - travel);
            Vector3 n = hit.normal;
            if (n.y < -0.1f)
                hitFlags |= kCollidedAbove;
            else if (walkable(n))
                hitFlags |= kCollidedBelow;
            else
                hitFlags |= kCollidedSides;
            if (horizontal && (wallsOnly || !walkable(n))) {
                n.y = 0;
                n = n.Normalized();
                if (n == Vector3{}) break;
            }
            Vector3 rest = dir * std::max(0.0f, len - travel);
            rest -= n * Vector3::Dot(rest, n);
            // In a corner of two planes, follow their crease instead of bouncing between them.
            if (i > 0 && Vector3::Dot(rest, firstNormal) < 0) {
                Vector3 crease = Vector3::Cross(firstNormal, n).Normalized();
                rest = crease * Vector3::Dot(rest, crease);
            }
            if (i == 0) firstNormal = n;
            // Never slide back against the request (jitter in tight corners).
            if (Vector3::Dot(rest, delta) <= 0) break;
            delta = rest;
        }
        return pos;
    };

    const Vector3 lateral{motion.x, 0, motion.z};
    const float up = std::max(0.0f, motion.y);
    const float down = std::max(0.0f, -motion.y);
    Vector3 pos = start;

    if (up > 0) pos = slide(pos, {0, up, 0}, false, flags);

    // Horizontal part, first at the current height.
    uint8_t sideFlags = 0;
    const size_t before = hits_.size();
    Vector3 flat = slide(pos, lateral, true, sideFlags);
    Vector3 moved = flat;
    uint8_t movedFlags = sideFlags;

    // Blocked by something on the ground: try to climb it. Raise by the step height (less if a ceiling
    // is in the way), move, then come down onto the top; keep it when it got further and landed on
    // walkable ground no higher than the step.
    if ((sideFlags & kCollidedSides) && step > 0 && wasGrounded && up == 0 &&
        lateral.SqrMagnitude() > kTiny * kTiny) {
        const std::vector<ControllerHit> flatHits(hits_.begin() + static_cast<std::ptrdiff_t>(before),
                                                  hits_.end());
        hits_.resize(before);
        SweepHit hit;
        float rise = step;
        if (sw.Sweep(pos, {0, step + skin, 0}, hit)) rise = std::max(0.0f, hit.distance - skin);
        uint8_t stepFlags = 0;
        Vector3 high = slide(pos + Vector3{0, rise, 0}, lateral, true, stepFlags, true);
        SweepHit land;
        const float drop = rise + skin;
        Vector3 landNormal;
        float landY = 0;
        // Landed on walkable ground whose top is within the step height (the capsule may first sit
        // on the step's edge, lower than its top).
        bool landed = sw.Sweep(high, {0, -(drop + skin), 0}, land) &&
                      supports(land, high - Vector3{0, land.distance, 0}, landNormal, landY) &&
                      landY <= pos.y + step + skin;
        auto gain = [&](const Vector3& p) {
            Vector3 d = p - pos;
            d.y = 0;
            return Vector3::Dot(d, lateral.Normalized());
        };
        if (landed && gain(high) > gain(flat) + 1e-4f) {
            moved = high + Vector3{0, -std::max(0.0f, land.distance - skin), 0};
            movedFlags = stepFlags | kCollidedBelow;
            ground = landNormal;
        } else {
            hits_.resize(before);
            hits_.insert(hits_.end(), flatHits.begin(), flatHits.end());
        }
    }
    pos = moved;
    flags |= movedFlags & (kCollidedSides | kCollidedAbove);

    // Vertical part: fall by the requested amount; a walker that stood on the ground and walks down
    // stairs or a gentle slope is kept on it ("stick to the floor") up to the step height.
    float fall = down;
    if (wasGrounded && up == 0) fall = std::max(fall, down + step);
    if (fall > 0 || up == 0) {
        SweepHit hit;
        const float probe = std::max(fall, skin) + skin;
        bool fell = true;
        if (sw.Sweep(pos, {0, -probe, 0}, hit)) {
            const float travel = std::max(0.0f, hit.distance - skin);
            Vector3 n;
            float surfaceY = 0;
            const bool standable = supports(hit, pos - Vector3{0, hit.distance, 0}, n, surfaceY);
            if (standable && travel <= fall + skin) {
                pos.y -= travel;
                flags |= kCollidedBelow;
                ground = n;
                note(hit, {0, -1, 0}, std::max(0.0f, down - travel));
                fell = false;
            } else if (!standable && travel <= down + skin) {
                // Steep ground: slide down it instead of standing on it.
                uint8_t steep = 0;
                pos = slide(pos, {0, -down, 0}, false, steep);
                flags |= steep | kCollidedSides;
                fell = false;
            }
        }
        if (fell) pos.y -= down; // nothing to stand on within reach: fall freely
    }

    t.SetPosition(pos);
    flags_ = flags;
    groundNormal_ = (flags & kCollidedBelow) ? ground : Vector3{0, 1, 0};
    const float dt = static_cast<float>(world().time().deltaTime);
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3{};
    return collisionFlags();
}

} // namespace Engine
