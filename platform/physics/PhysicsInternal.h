#pragma once
// Bullet-side state of the physics layer, shared by the platform/Physics*.cpp files only. No header that
// game code includes may include this one: Bullet stays out of sight of the components.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

struct PhysicsBodyRecord;
struct PhysicsColliderRecord;

// What a Bullet object's user pointer leads to.
struct PhysicsTag {
    enum class Kind : uint8_t { Body, Collider };
    explicit PhysicsTag(Kind k) : kind(k) {}
    Kind kind;
};

// Helpers with plain names live apart, so they cannot meet another engineer's Engine::IsFinite.
namespace PhysicsDetail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// A float as a log line shows it: "2.5", "-2", "nan".
std::string Num(float v);

bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);
// Exact, NaN-safe comparisons: "changed since last time" must not fire forever on a NaN field.
bool SameBits(float a, float b);
bool SameBits(const Vector3& a, const Vector3& b);
bool SameBits(const Quaternion& a, const Quaternion& b);

// A built Bullet shape and the data it points into.
struct ShapeHolder {
    std::unique_ptr<btTriangleMesh> triangles; // declared first: the shape reads it until it is gone
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0; // cubic metres, for sharing a body's mass among its colliders
    void Reset() {
        shape.reset();
        triangles.reset();
        volume = 0;
    }
};

// Problems found while building a shape; the caller logs each kind once per collider.
enum ShapeWarnBits : uint16_t {
    kShapeNegativeSize = 1,
    kShapeNotANumber = 2,
    kShapeDirection = 4,
    kShapeMeshMissing = 8,
    kShapeMeshIndices = 16,
    kShapeMeshTail = 32,
    kShapeMeshConcaveOnBody = 64,
    kShapeMeshEmpty = 128,
};
struct ShapeWarning {
    uint16_t bit;
    std::string text;
};

// Builds the shape for `desc` at world scale `scale`; `forBody` asks for a convex shape (a mesh uses
// its hull). Leaves `out` empty when the collider cannot take part in physics.
void BuildShape(const ColliderShape& desc, const Vector3& scale, bool forBody, ShapeHolder& out,
                std::vector<ShapeWarning>& warnings);

// Scaled offset of the collider's centre in its object's frame.
Vector3 ScaledCenter(const ColliderShape& desc, const Vector3& scale);

bool SameShape(const ColliderShape& a, const ColliderShape& b);

enum class ColliderRole : uint8_t {
    Static,   // own Bullet object, follows its transform
    Trigger,  // own Bullet object without contact response; rides on `body` when it has one
    BodyPart, // a child of `body`'s compound shape
};

// One touching collider pair (stored with `a` as found first, which fixes the message order).
struct ContactPair {
    Ref<Collider> a, b;
    uint64_t key = 0;
    bool trigger = false;
    struct Point {
        Vector3 point, normalOnB; // normal points from b towards a
        float separation;
        float impulse;
    };
    std::vector<Point> points;
};

// Pair key to a position in a pair list, by open addressing. Emptied every step without giving its
// storage back, so a steady run of contacts allocates nothing. A key is never 0 (object slot 0 is never
// issued), so 0 marks a free cell.
class PairIndex {
public:
    void clear() {
        if (used_ == 0) return;
        std::fill(keys_.begin(), keys_.end(), 0);
        used_ = 0;
    }
    // The position stored for `key`, storing `value` first when the key is new (then `second` is true).
    // The pointer holds until the next insertion.
    std::pair<size_t*, bool> try_emplace(uint64_t key, size_t value) {
        if ((used_ + 1) * 2 > keys_.size()) Grow();
        const size_t i = Cell(key);
        if (keys_[i] == key) return {&values_[i], false};
        keys_[i] = key;
        values_[i] = value;
        ++used_;
        return {&values_[i], true};
    }
    void assign(uint64_t key, size_t value) { *try_emplace(key, value).first = value; }
    const size_t* find(uint64_t key) const {
        if (used_ == 0) return nullptr;
        const size_t i = Cell(key);
        return keys_[i] == key ? &values_[i] : nullptr;
    }

private:
    size_t Cell(uint64_t key) const { // the key's cell, or the free one where it would go
        const size_t mask = keys_.size() - 1;
        uint64_t h = key ^ (key >> 33);
        h *= 0xff51afd7ed558ccdULL;
        size_t i = static_cast<size_t>(h ^ (h >> 33)) & mask;
        while (keys_[i] != 0 && keys_[i] != key)
            i = (i + 1) & mask;
        return i;
    }
    void Grow() {
        std::vector<uint64_t> keys(std::max<size_t>(64, keys_.size() * 2), 0);
        std::vector<size_t> values(keys.size());
        keys.swap(keys_);
        values.swap(values_);
        used_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) try_emplace(keys[i], values[i]);
    }
    std::vector<uint64_t> keys_;
    std::vector<size_t> values_;
    size_t used_ = 0;
};

} // namespace PhysicsDetail

using namespace PhysicsDetail;

struct PhysicsColliderRecord : PhysicsTag {
    PhysicsColliderRecord() : PhysicsTag(Kind::Collider) {}
    // From a block pool: enabling a collider, as laid scenery does, makes no allocation of its own.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Collider* collider = nullptr;
    ObjectId colliderId;
    ColliderRole role = ColliderRole::Static;
    PhysicsBodyRecord* body = nullptr;
    std::unique_ptr<btCollisionObject> object; // Static and Trigger, once there is a shape
    bool inWorld = false;
    ShapeHolder shape;
    int childIndex = -1; // BodyPart: index in the body's compound, -1 while it has no shape

    // What the current shape was built from.
    ColliderShape desc;
    Vector3 builtScale;
    bool builtForBody = false;
    bool trigger = false;
    PhysicMaterial material;

    // The transform as last read (world pose and lossy scale).
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
    btTransform local = btTransform::getIdentity(); // BodyPart / riding Trigger: pose in the body's frame
    bool movedThisSync = false;
    uint16_t warned = 0;
};

struct PhysicsBodyRecord : PhysicsTag {
    PhysicsBodyRecord() : PhysicsTag(Kind::Body) {}

    Rigidbody* rb = nullptr;
    ObjectId rbId;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsColliderRecord*> parts;       // solid colliders
    std::vector<PhysicsColliderRecord*> childOwners; // parts by compound child index
    std::vector<PhysicsColliderRecord*> triggers;    // trigger colliders riding along
    bool inWorld = false;
    bool direct = false; // the body's shape is its one collider's, not the compound

    // Designer values as applied to Bullet.
    float mass = 1;
    float rawMass = 1; // as last read, so a bad value is logged once, not every step
    float rawDrag = 0, rawAngularDrag = 0.05f;
    float linearDamping = 0, angularDamping = 0; // Bullet's per-second factors for the last step length
    double dampingDt = 0;
    bool kinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    Vector3 appliedGravity;
    btVector3 inertia{0, 0, 0};

    // The transform as last read or written.
    Vector3 pos;
    Quaternion rot;

    // Queued until the next step.
    Vector3 force, acceleration, impulse, velocityChange;
    Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;

    bool movedByTarget = false; // a MovePosition / MoveRotation was applied in this step
    Vector3 stepVelocity;       // linear velocity as the step began, for relative velocities
    uint16_t warned = 0;
};

struct PhysicsImpl {
    PhysicsImpl();
    ~PhysicsImpl();

    // ---- registration
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    PhysicsBodyRecord* FindBodyFor(const Collider* c) const;
    void Attach(PhysicsColliderRecord& r, bool rebuildBody = true);
    void Detach(PhysicsColliderRecord& r, bool rebuildBody = true);
    void Reattach(PhysicsColliderRecord& r);
    void ReattachSubtree(GameObject* go, const Rigidbody* owner);
    void DropPairsOf(ObjectId collider);

    // ---- sync
    void Sync(bool stepping, double dt);
    void SyncBody(PhysicsBodyRecord& b, bool stepping, double dt);
    void SyncCollider(PhysicsColliderRecord& r);
    void ReadPose(PhysicsColliderRecord& r);
    void BuildInto(PhysicsColliderRecord& r, bool forBody);
    void RebuildBody(PhysicsBodyRecord& b);
    void RebuildColliderObject(PhysicsColliderRecord& r);
    btTransform OwnPose(const PhysicsColliderRecord& r) const;
    bool LocalPose(const PhysicsBodyRecord& b, const PhysicsColliderRecord& r, btTransform& out) const;
    void ApplyMassProps(PhysicsBodyRecord& b);
    void ApplyConstraints(PhysicsBodyRecord& b);
    void ApplyDetection(PhysicsBodyRecord& b);
    void AddBodyToWorld(PhysicsBodyRecord& b);
    void RemoveBodyFromWorld(PhysicsBodyRecord& b);
    void AddObjectToWorld(PhysicsColliderRecord& r);
    void RemoveObjectFromWorld(PhysicsColliderRecord& r);
    void PlaceRidingTriggers(PhysicsBodyRecord& b);
    void Teleport(PhysicsBodyRecord& b, const Vector3& p, const Quaternion& q);
    void WriteBack(PhysicsBodyRecord& b);
    void WakeTouching();
    void ClearTriggerManifolds();

    // ---- step and contacts
    void Step(World& w, double dt);
    void GatherContacts(std::vector<ContactPair>& out);
    void Deliver(World& w, std::vector<ContactPair>& current);
    void DeliverOne(World& w, const ContactPair& p, int phase);
    Collider* ColliderAt(const btCollisionObject* o, int childIndex) const;

    // ---- queries
    bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    int Overlap(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                std::vector<Collider*>& out);
    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && hitTriggers);
    }

    void WarnOnce(uint16_t& bits, uint16_t bit, const std::string& text, bool error = false);
    static std::string Describe(const Component* c);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;
    std::vector<std::unique_ptr<PhysicsColliderRecord>> colliders;
    Vector3 gravity{0, -9.81f, 0};
    bool hitTriggers = true;
    bool autoSync = true;
    bool anyStaticMoved = false;
    double lastDt = 0.02;

    // Touching pairs after the last step, in the order they were first found.
    std::vector<ContactPair> pairs;
    PairIndex pairIndex;
    // The step's buffers, kept between steps so that a steady stream of contacts allocates nothing.
    std::vector<ContactPair> scratch;
    PairIndex scratchIndex;
    std::vector<std::vector<ContactPair::Point>> sparePoints;
    std::vector<ContactPair> exits;
    std::vector<uint8_t> fresh;
    std::vector<ContactPoint> contactBuffer;
    std::vector<Ref<Component>> recipients;

    uint16_t warned = 0;
};

namespace PhysicsDetail {

// Pair key of two colliders, the same whichever comes first. Slot indices suffice: a collider's pairs
// are dropped when it leaves physics, before its slot can be reused.
inline uint64_t PairKey(ObjectId a, ObjectId b) {
    uint64_t x = a.index, y = b.index;
    return x < y ? (x << 32) | y : (y << 32) | x;
}

inline PhysicsTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsTag*>(o->getUserPointer()) : nullptr;
}

// How a Bullet object takes part in pairs: the body it belongs to (if any) and whether it is a trigger.
struct PhysicsSide {
    PhysicsBodyRecord* body = nullptr;
    bool trigger = false;
    bool known = false;
};
inline PhysicsSide SideOf(const btCollisionObject* o) {
    PhysicsTag* t = TagOf(o);
    if (!t) return {};
    if (t->kind == PhysicsTag::Kind::Body) return {static_cast<PhysicsBodyRecord*>(t), false, true};
    auto* r = static_cast<PhysicsColliderRecord*>(t);
    return {r->body, r->role == ColliderRole::Trigger, true};
}

} // namespace PhysicsDetail

} // namespace Engine
