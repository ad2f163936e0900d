/*
 * Keeps a Bullet world in line with the scene's Rigidbody and Collider components and advances it
 * one fixed step at a time. Each component has a record holding the values last handed to Bullet;
 * Sync compares these with the live components and passes on the differences. A collider is a
 * static object, a part of the nearest body above it, or a trigger with an object of its own, and
 * Attach and Detach move it between these roles. Step runs Sync, the simulation, the write-back to
 * transforms and then contact delivery, in that order. Shapes belong to collider records while
 * bodies merely point at them, so a body must let go of a shape before it is freed.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/BlockPool.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"

namespace Engine {

namespace {

// Bullet's default sleep thresholds (0.8 m/s) would put a slowly rolling ball to sleep mid-lane.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Which pairs the broadphase keeps: a trigger needs a body on one side; solid contact needs a dynamic
// body on one side; a body never meets its own triggers.
class PairFilter : public btOverlapFilterCallback {
public:
    // Once installed, this replaces Bullet's group and mask test. A kinematic body over a static
    // floor is dropped, since neither side can be pushed, but the same body entering a static
    // trigger is kept. Bullet asks when a pair is first found, so a change of kind needs the
    // object taken out of the world and put back.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        PhysicsSide a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        PhysicsSide b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Objects without a known record are left to Bullet instead of being filtered out.
        if (!a.known || !b.known) return true;
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) return a.body || b.body;
        return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
    }
};

const PhysicMaterial* MaterialOf(const btCollisionObject* o) {
    PhysicsTag* t = TagOf(o);
    if (!t) return nullptr;
    if (t->kind == PhysicsTag::Kind::Collider) return &static_cast<PhysicsColliderRecord*>(t)->material;
    auto* b = static_cast<PhysicsBodyRecord*>(t);
    // The solver has one value per body: its first collider's material speaks for it.
    return b->childOwners.empty() ? nullptr : &b->childOwners.front()->material;
}

// When the two materials disagree, the mode with the larger enum value wins, so the order of the
// enumerators matters. With frictions 0.2 and 0.6, Average gives 0.4, Multiply 0.12 and Maximum
// 0.6.
float CombineValues(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Average:
        return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

btScalar CombinedFriction(const btCollisionObject* o0, const btCollisionObject* o1) {
    // Stands in for a side that has no material, such as a body without any usable collider.
    static const PhysicMaterial kDefault;
    const PhysicMaterial* a = MaterialOf(o0);
    const PhysicMaterial* b = MaterialOf(o1);
    if (!a) a = &kDefault;
    if (!b) b = &kDefault;
    return std::clamp(
        CombineValues(a->dynamicFriction, b->dynamicFriction, a->frictionCombine, b->frictionCombine), 0.0f,
        10.0f);
}

btScalar CombinedRestitution(const btCollisionObject* o0, const btCollisionObject* o1) {
    static const PhysicMaterial kDefault;
    const PhysicMaterial* a = MaterialOf(o0);
    const PhysicMaterial* b = MaterialOf(o1);
    if (!a) a = &kDefault;
    if (!b) b = &kDefault;
    return std::clamp(CombineValues(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine), 0.0f,
                      1.0f);
}

// Speed falls by 1 / (1 + drag × dt) per step; Bullet damps by (1 − d)^dt.
float DampingFor(float drag, double dt) {
    // Written as negated comparisons so that NaN also ends up as no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    double keep = 1.0 / (1.0 + drag * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(keep, 1.0 / dt), 0.0, 1.0));
}

// Compares without a tolerance. That works because LocalPose repeats the same arithmetic on the
// same local poses, so an offset that nobody touched comes out identical.
bool SameTransform(const btTransform& a, const btTransform& b) {
    const btVector3& pa = a.getOrigin();
    const btVector3& pb = b.getOrigin();
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return SameBits(pa.x(), pb.x()) && SameBits(pa.y(), pb.y()) && SameBits(pa.z(), pb.z()) &&
           SameBits(qa.x(), qb.x()) && SameBits(qa.y(), qb.y()) && SameBits(qa.z(), qb.z()) &&
           SameBits(qa.w(), qb.w());
}

// Keeps the order of the remaining elements, which matters for a body's parts: the first one with
// a shape supplies the material.
template <class T> void EraseValue(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

PhysicsImpl::PhysicsImpl() {
    filter = std::make_unique<PairFilter>();
    // The pair cache stores a bare pointer, so `filter` has to live as long as the world uses it.
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(btVector3(0, 0, 0)); // every body gets its own (useGravity)
    world.setForceUpdateAllAabbs(false);  // static scenery is updated when it moves, not every step
    // Sorted pairs and, below, an unshuffled solver order keep the result of a step from depending
    // on incidental ordering.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Process-wide hooks of Bullet; every world installs the same functions.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

// Components may outlive the system, so their back pointers are cleared. Everything leaves the
// world before the records go, and bodies are freed before the colliders whose shapes they point
// at.
PhysicsImpl::~PhysicsImpl() {
    for (auto& b : bodies) {
        RemoveBodyFromWorld(*b);
        b->rb->record_ = nullptr;
        b->rb->system_ = nullptr;
    }
    for (auto& r : colliders) {
        RemoveObjectFromWorld(*r);
        r->collider->record_ = nullptr;
        r->collider->system_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
}

std::string PhysicsImpl::Describe(const Component* c) {
    return c->TypeName() + " on '" + c->Name() + "'";
}

// `bits` belongs to whoever the warning is about, so a record that is created anew can warn again.
// The caller builds the text even when it is then dropped.
void PhysicsImpl::WarnOnce(uint16_t& bits, uint16_t bit, const std::string& text, bool error) {
    if (bits & bit) return;
    bits |= bit;
    if (error)
        Debug::LogError(text);
    else
        Debug::LogWarning(text);
}

// ---------------------------------------------------------------------------------------------
// Registration

static_assert(alignof(PhysicsColliderRecord) <= BlockPool::kGranule,
              "pool blocks are aligned to the granule");
void* PhysicsColliderRecord::operator new(std::size_t size) {
    return PoolOf<PhysicsColliderRecord>().Allocate(size);
}
void PhysicsColliderRecord::operator delete(void* p, std::size_t size) noexcept {
    PoolOf<PhysicsColliderRecord>().Release(p, size);
}

// Starts at the collider's own object and takes the first registered body on the way up. Bodies
// being destroyed, or whose record_ is already null, are passed over; RemoveBody relies on this to
// hand its colliders to a body further up.
PhysicsBodyRecord* PhysicsImpl::FindBodyFor(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->Parent())
        for (auto& comp : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_ && !rb->IsDestroying())
                return rb->record_;
    return nullptr;
}

// Stores the world pose that SyncCollider later compares with to notice movement.
void PhysicsImpl::ReadPose(PhysicsColliderRecord& r) {
    const Transform& t = r.collider->transform();
    r.pos = t.Position();
    r.rot = t.Rotation();
    r.scale = t.LossyScale();
}

void PhysicsImpl::BuildInto(PhysicsColliderRecord& r, bool forBody) {
    std::vector<ShapeWarning> warnings;
    BuildShape(r.desc, r.scale, forBody, r.shape, warnings);
    // Scale and purpose are remembered as the key of the built shape; Attach and
    // RebuildColliderObject build again when either differs.
    r.builtScale = r.scale;
    r.builtForBody = forBody;
    for (auto& w : warnings)
        WarnOnce(r.warned, w.bit, Describe(r.collider) + ": " + w.text,
                 w.bit == kShapeNotANumber || w.bit == kShapeMeshMissing || w.bit == kShapeMeshEmpty);
}

void PhysicsImpl::AddCollider(Collider* c) {
    // A second registration is ignored, so a collider has at most one record here.
    if (c->record_) return;
    auto owned = std::make_unique<PhysicsColliderRecord>();
    PhysicsColliderRecord& r = *owned;
    r.collider = c;
    r.colliderId = c->Id();
    r.desc = c->Describe();
    r.material = c->material;
    r.trigger = c->isTrigger;
    ReadPose(r);
    c->record_ = &r;
    // Records are held by pointer, so their addresses survive growth of the vector; components,
    // bodies and Bullet's user pointers all refer to them.
    colliders.push_back(std::move(owned));
    Attach(r);
}

// Detach comes first: it takes the shape out of the world, or rebuilds the body without it, while
// the record that owns the shape still exists.
void PhysicsImpl::RemoveCollider(Collider* c) {
    PhysicsColliderRecord* r = c->record_;
    if (!r) return;
    Detach(*r);
    DropPairsOf(r->colliderId);
    c->record_ = nullptr;
    auto it = std::find_if(colliders.begin(), colliders.end(), [r](auto& p) { return p.get() == r; });
    if (it != colliders.end()) colliders.erase(it);
}

// Expects a detached record with desc and scale up to date, and chooses its role. Pass rebuildBody
// = false when several parts are added in a row and the caller rebuilds the body once at the end.
void PhysicsImpl::Attach(PhysicsColliderRecord& r, bool rebuildBody) {
    PhysicsBodyRecord* b = FindBodyFor(r.collider);
    r.body = b;
    r.trigger = r.collider->isTrigger;
    const bool forBody = b != nullptr;
    // A shape is built differently for a body than for scenery, so a static collider that gains a
    // body gets a new one even at the same scale.
    if (!r.shape.shape || r.builtForBody != forBody || !SameBits(r.builtScale, r.scale))
        BuildInto(r, forBody);
    if (r.trigger) {
        r.role = ColliderRole::Trigger;
        if (b) {
            b->triggers.push_back(&r);
            // This cannot fail here, since FindBodyFor reached the body by the same walk up the
            // parents.
            LocalPose(*b, r, r.local);
        }
        RebuildColliderObject(r);
    } else if (b) {
        r.role = ColliderRole::BodyPart;
        b->parts.push_back(&r);
        if (rebuildBody) RebuildBody(*b);
    } else {
        r.role = ColliderRole::Static;
        RebuildColliderObject(r);
    }
}

// Undoes Attach whatever the role. Rebuilding the body replaces its compound, so that afterwards
// nothing in the body refers to this shape; RemoveBody skips that because the body itself is about
// to go.
void PhysicsImpl::Detach(PhysicsColliderRecord& r, bool rebuildBody) {
    RemoveObjectFromWorld(r);
    if (PhysicsBodyRecord* b = r.body) {
        if (r.role == ColliderRole::BodyPart) {
            EraseValue(b->parts, &r);
            if (rebuildBody) RebuildBody(*b);
        } else {
            EraseValue(b->triggers, &r);
        }
    }
    r.body = nullptr;
    r.childIndex = -1;
}

void PhysicsImpl::Reattach(PhysicsColliderRecord& r) {
    Detach(r);
    Attach(r);
}

// Colliders below `go` that now belong to `owner`: down to (not into) objects with a body of their own.
void PhysicsImpl::ReattachSubtree(GameObject* go, const Rigidbody* owner) {
    for (auto& comp : go->Components()) {
        // Checked before any collider is touched: another registered body on this object keeps its
        // own colliders and everything below it.
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb != owner && rb->record_) return;
    }
    for (auto& comp : go->Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->record_) {
            PhysicsColliderRecord& r = *c->record_;
            if (r.body == owner->record_) continue;
            // If the collider was part of a body further up, that body is rebuilt without it here.
            // The new owner is not rebuilt, as AddBody does it once after the walk.
            Detach(r);
            Attach(r, false);
        }
    for (Transform* child : go->transform().Children())
        ReattachSubtree(child->gameObject(), owner);
}

void PhysicsImpl::AddBody(Rigidbody* rb) {
    if (rb->record_) return;
    auto owned = std::make_unique<PhysicsBodyRecord>();
    PhysicsBodyRecord& b = *owned;
    b.rb = rb;
    b.rbId = rb->Id();
    const Transform& t = rb->transform();
    b.pos = t.Position();
    b.rot = t.Rotation();
    b.kinematic = rb->isKinematic;
    b.rawMass = rb->mass;
    // Bullet reads mass 0 as static, so zero, negative and non-finite masses must not reach it. A
    // mass of -3 becomes 1, and the comparison below then notices the replacement and warns.
    b.mass = std::isfinite(rb->mass) && rb->mass > 0 ? rb->mass : 1.0f;
    if (!SameBits(b.mass, rb->mass))
        WarnOnce(b.warned, 1, Describe(rb) + ": mass " + Num(rb->mass) + " is not positive; 1 is used");
    b.useGravity = rb->useGravity;
    b.constraints = rb->constraints;
    b.detection = rb->collisionDetectionMode;
    // An empty placeholder, as the Bullet body needs a shape to be constructed with; RebuildBody
    // replaces it.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    // The user pointer is untyped, so it has to be stored as PhysicsTag*, the type it is read back
    // as; the tag's kind then tells which record it is.
    b.body->setUserPointer(static_cast<PhysicsTag*>(&b));
    // Without this flag addRigidBody would overwrite the body's gravity with the world's, which is
    // zero.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    btTransform pose = MakeTransform(b.pos, b.rot);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // Velocities come from the component, where RemoveBody saves them, so a body that is removed
    // and added again goes on moving.
    b.body->setLinearVelocity(ToBt(rb->velocity_));
    b.body->setAngularVelocity(ToBt(rb->angularVelocity_));
    // Must be set before ReattachSubtree, because Attach finds the new body through record_.
    rb->record_ = &b;
    bodies.push_back(std::move(owned));

    ReattachSubtree(rb->gameObject(), rb);
    ApplyConstraints(b);
    RebuildBody(b);
}

// Takes the body out and gives its colliders a new role. Velocities are saved first, while the
// Bullet body still exists.
void PhysicsImpl::RemoveBody(Rigidbody* rb) {
    PhysicsBodyRecord* b = rb->record_;
    if (!b) return;
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    RemoveBodyFromWorld(*b);
    // A copy, because Detach erases from the very lists being walked.
    std::vector<PhysicsColliderRecord*> riders = b->parts;
    riders.insert(riders.end(), b->triggers.begin(), b->triggers.end());
    for (PhysicsColliderRecord* r : riders)
        Detach(*r, false);
    // Cleared before the colliders are attached again, otherwise FindBodyFor would return the
    // record that is being freed.
    rb->record_ = nullptr;
    auto it = std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; });
    if (it != bodies.end()) bodies.erase(it);
    // The colliders stay where the body left them: static, or on a body further up.
    for (PhysicsColliderRecord* r : riders) {
        // While riding, a collider's cached world pose is not refreshed, so it is read again
        // before the collider becomes scenery.
        ReadPose(*r);
        Attach(*r);
    }
}

// ---------------------------------------------------------------------------------------------
// Bullet objects

void PhysicsImpl::AddBodyToWorld(PhysicsBodyRecord& b) {
    if (b.inWorld) return;
    // The groups are placeholders: PairFilter decides which pairs are kept.
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A kinematic body must not fall asleep, or Bullet would stop following its moves. A dynamic
    // one enters awake with its sleep timer at zero.
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    b.inWorld = true;
}

void PhysicsImpl::RemoveBodyFromWorld(PhysicsBodyRecord& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsImpl::AddObjectToWorld(PhysicsColliderRecord& r) {
    // There is no object when the collider's shape could not be built.
    if (r.inWorld || !r.object) return;
    world.addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Scenery sleeps (its bounds are refreshed when it moves); triggers riding on a body stay awake.
    r.object->forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.inWorld = true;
}

void PhysicsImpl::RemoveObjectFromWorld(PhysicsColliderRecord& r) {
    if (!r.inWorld) return;
    world.removeCollisionObject(r.object.get());
    r.inWorld = false;
}

// A riding trigger follows the body's Bullet pose, which can be newer than its transform; scenery
// uses the cached pose with the scaled centre on top.
btTransform PhysicsImpl::OwnPose(const PhysicsColliderRecord& r) const {
    if (r.body) return r.body->body->getWorldTransform() * r.local;
    return MakeTransform(r.pos, r.rot) *
           btTransform(btQuaternion::getIdentity(), ToBt(ScaledCenter(r.desc, r.scale)));
}

void PhysicsImpl::RebuildColliderObject(PhysicsColliderRecord& r) {
    // Taken out first so that Bullet drops the pairs and bounds that belong to the old shape,
    // flags or role.
    RemoveObjectFromWorld(r);
    const bool forBody = r.body != nullptr;
    if (!r.shape.shape || r.builtForBody != forBody || !SameBits(r.builtScale, r.scale))
        BuildInto(r, forBody);
    if (!r.shape.shape) {
        // Without a shape the collider keeps its record but has no presence in the world; later
        // code tests `object` for this.
        r.object.reset();
        return;
    }
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.shape.get());
    r.object->setUserPointer(static_cast<PhysicsTag*>(&r));
    int flags = 0;
    // Overlaps are still reported, but the solver applies no push.
    if (r.role == ColliderRole::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body moves with it and so counts as kinematic; marked static, it would be
    // treated as scenery that stays put.
    flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    r.object->setWorldTransform(OwnPose(r));
    AddObjectToWorld(r);
}

// Gives the collider's pose in the body's frame, including the shape's centre. Returns false and
// leaves `out` untouched if the body is not among the collider's ancestors. r.scale must be
// current, as it scales the centre.
bool PhysicsImpl::LocalPose(const PhysicsBodyRecord& b, const PhysicsColliderRecord& r,
                            btTransform& out) const {
    const Transform& ct = r.collider->transform();
    const Transform& bt = b.rb->transform();
    const Vector3 center = ScaledCenter(r.desc, r.scale);
    if (&ct == &bt) {
        out = btTransform(btQuaternion::getIdentity(), ToBt(center));
        return true;
    }
    // Walk the local poses up to the body rather than differencing world poses: a moving body then
    // leaves its children's offsets bit-for-bit unchanged.
    Vector3 p = ct.localPosition;
    Quaternion q = ct.localRotation;
    const Transform* t = ct.Parent();
    while (t && t != &bt) {
        // Applies one ancestor's scale, rotation and offset. A collider at x = 3 under a parent at
        // x = 1 with scale 2 ends up at 2 × 3 + 1 = 7.
        p = t->localRotation * Vector3::Scale(t->localScale, p) + t->localPosition;
        q = t->localRotation * q;
        t = t->Parent();
    }
    if (!t) return false;
    // Bullet's body transform carries no scale, so the body's own is multiplied into the offset: 7
    // under a body of scale 0.5 becomes 3.5. The centre is scaled already and needs just the
    // rotation.
    p = Vector3::Scale(bt.LossyScale(), p);
    out = btTransform(ToBt(q), ToBt(p + q * center));
    return true;
}

// Builds the body's shape anew from its parts and puts it back in the world. Mass and detection
// depend on the shape, so both are applied after it is set and before the body returns.
void PhysicsImpl::RebuildBody(PhysicsBodyRecord& b) {
    RemoveBodyFromWorld(b);
    // The bounding tree is requested for more than 8 parts; with fewer, Bullet goes through the
    // children one after another.
    auto compound = std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
    b.childOwners.clear();
    for (PhysicsColliderRecord* r : b.parts) {
        r->childIndex = -1;
        if (!r->shape.shape) continue;
        if (!LocalPose(b, *r, r->local)) r->local.setIdentity();
        // The child is appended to the compound and its record to childOwners together, so
        // childOwners[i] owns child i. Parts without a shape keep -1 and take no slot.
        r->childIndex = compound->getNumChildShapes();
        compound->addChildShape(r->local, r->shape.shape.get());
        b.childOwners.push_back(r);
    }
    // One collider on the body's own object, centred: the body uses its shape directly. Cheaper, and
    // Bullet sweeps only convex shapes, so continuous detection needs it.
    b.direct = b.childOwners.size() == 1 && &b.childOwners[0]->collider->transform() == &b.rb->transform() &&
               b.childOwners[0]->desc.center == Vector3{};
    b.body->setCollisionShape(b.direct ? b.childOwners[0]->shape.shape.get() : compound.get());
    // The old compound is freed here, which is why the body is switched to its new shape first.
    b.compound = std::move(compound);
    ApplyMassProps(b);
    ApplyDetection(b);
    AddBodyToWorld(b);
}

void PhysicsImpl::ApplyMassProps(PhysicsBodyRecord& b) {
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags();
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Mass 0 marks a body static in Bullet; a kinematic one must stay movable.
        body.setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.updateInertiaTensor();
        return;
    }
    // Mass is shared among the colliders by volume; each adds its inertia about the body's origin.
    float volume = 0;
    for (PhysicsColliderRecord* r : b.childOwners)
        volume += r->shape.volume;
    const float n = static_cast<float>(b.childOwners.size());
    btVector3 inertia(0, 0, 0);
    if (b.childOwners.empty()) {
        float i = 0.4f * b.mass * 0.25f; // a half-metre ball's, for a body without colliders
        inertia.setValue(i, i, i);
    }
    for (PhysicsColliderRecord* r : b.childOwners) {
        // With mass 10 and volumes 1 and 3 the shares are 2.5 and 7.5. If no part has a volume,
        // all get the same share.
        float m = b.mass * (volume > 0 ? r->shape.volume / volume : 1.0f / n);
        btVector3 li(0, 0, 0);
        r->shape.shape->calculateLocalInertia(m, li);
        const btMatrix3x3& rot = r->local.getBasis();
        const btVector3& d = r->local.getOrigin();
        for (int j = 0; j < 3; ++j) {
            // The diagonal of the part's inertia turned into the body's axes. Bullet stores three
            // inertia values per body, so the off-diagonal terms are not carried over.
            btScalar diag = rot[j][0] * rot[j][0] * li.x() + rot[j][1] * rot[j][1] * li.y() +
                            rot[j][2] * rot[j][2] * li.z();
            // Parallel axis term: the share times the squared distance from axis j. A share of 3
            // at offset (0, 2, 0) adds 12 about x and z and nothing about y.
            inertia[j] += diag + m * (d.length2() - d[j] * d[j]);
        }
    }
    // Bullet takes an inertia of 0 as unable to turn about that axis, so each one is kept above
    // zero.
    for (int j = 0; j < 3; ++j)
        inertia[j] = std::max(inertia[j], btScalar(1e-6f) * b.mass);
    b.inertia = inertia;
    body.setCollisionFlags(flags &
                           ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    body.setMassProps(b.mass, inertia);
    body.updateInertiaTensor();
}

void PhysicsImpl::ApplyConstraints(PhysicsBodyRecord& b) {
    auto axis = [&](RigidbodyConstraints f) { return HasFlag(b.constraints, f) ? btScalar(0) : btScalar(1); };
    btVector3 lin(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                  axis(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                  axis(RigidbodyConstraints::FreezeRotationZ));
    b.body->setLinearFactor(lin);
    b.body->setAngularFactor(ang);
    // The factors limit changes of velocity, not the velocity already there, so motion along a
    // newly frozen axis has to be removed by hand.
    b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
}

void PhysicsImpl::ApplyDetection(PhysicsBodyRecord& b) {
    // A motion threshold of 0 switches Bullet's sweep off.
    if (b.detection != CollisionDetectionMode::Continuous || b.childOwners.empty()) {
        b.body->setCcdMotionThreshold(0);
        b.body->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    btScalar smallest = std::min({e.x(), e.y(), e.z()});
    // The sweep starts once a step moves the body by more than half its thinnest side. For a ball
    // 0.2 across that is 0.1, and the swept sphere of radius 0.08 stays inside the ball.
    b.body->setCcdMotionThreshold(smallest * 0.5f);
    b.body->setCcdSweptSphereRadius(smallest * 0.4f);
}

// Triggers are separate objects that Bullet does not move along with the body, so they are placed
// again after each Sync and after the simulation.
void PhysicsImpl::PlaceRidingTriggers(PhysicsBodyRecord& b) {
    for (PhysicsColliderRecord* r : b.triggers) {
        if (!r->object) continue;
        r->object->setWorldTransform(b.body->getWorldTransform() * r->local);
        if (r->inWorld) world.updateSingleAabb(r->object.get());
    }
}

void PhysicsImpl::Teleport(PhysicsBodyRecord& b, const Vector3& p, const Quaternion& q) {
    btTransform pose = MakeTransform(p, q);
    b.body->setWorldTransform(pose);
    // Same pose as "where it was", so a kinematic body gets no velocity from a jump.
    b.body->setInterpolationWorldTransform(pose);
    if (!b.kinematic) b.body->activate(true);
    // Bounds are otherwise refreshed during a step, and a query made before then would look for
    // the body at its old place.
    if (b.inWorld) world.updateSingleAabb(b.body.get());
}

void PhysicsImpl::WriteBack(PhysicsBodyRecord& b) {
    if (!b.inWorld) return;
    // A kinematic body's transform is the source of its pose, so it is written just when a move
    // target set it. A sleeping dynamic body has not moved, unless a target placed it.
    if (b.kinematic ? !b.movedByTarget : (!b.body->isActive() && !b.movedByTarget)) return;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rb->transform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    // Cache what the transform reads back, so rounding through a parent is not taken for a teleport.
    b.pos = t.Position();
    b.rot = t.Rotation();
}

// ---------------------------------------------------------------------------------------------
// Transforms and designer edits -> Bullet

void PhysicsImpl::SyncCollider(PhysicsColliderRecord& r) {
    Collider* c = r.collider;
    ColliderShape d = c->Describe();
    // Copied on each sync, so friction and bounce edits reach the combine callbacks without a
    // rebuild.
    r.material = c->material;
    const Transform& t = c->transform();
    const Vector3 s = t.LossyScale();
    const bool shapeChanged = !SameShape(d, r.desc) || !SameBits(s, r.scale);
    if (c->isTrigger != r.trigger) {
        Detach(r);
        r.desc = std::move(d);
        ReadPose(r);
        // Emptying the shape makes Attach build it again from the new description. Detach has
        // already released it from the world and the body.
        r.shape.Reset();
        Attach(r);
        return;
    }
    if (!r.body) {
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        const bool moved = !SameBits(p, r.pos) || !SameBits(q, r.rot);
        r.pos = p;
        r.rot = q;
        if (shapeChanged) {
            RemoveObjectFromWorld(r); // nothing may point at the old shape once it goes
            r.desc = std::move(d);
            r.scale = s;
            r.shape.Reset();
            RebuildColliderObject(r);
        } else if (moved && r.object) {
            r.object->setWorldTransform(OwnPose(r));
            if (r.inWorld) world.updateSingleAabb(r.object.get());
        } else {
            return;
        }
        // Lets WakeTouching find the bodies that rest on this collider.
        r.movedThisSync = true;
        anyStaticMoved = true;
        return;
    }
    if (shapeChanged) {
        r.desc = std::move(d);
        r.scale = s;
        RemoveObjectFromWorld(r); // nothing may point at the old shape once it goes
        // The body's shape points at this part, so the body leaves the world until RebuildBody has
        // replaced it.
        if (r.role == ColliderRole::BodyPart) RemoveBodyFromWorld(*r.body);
        r.shape.Reset();
        BuildInto(r, true);
        if (r.role == ColliderRole::BodyPart) {
            RebuildBody(*r.body);
            return;
        }
        LocalPose(*r.body, r, r.local);
        RebuildColliderObject(r);
        return;
    }
    if (&t == &r.body->rb->transform()) return; // on the body's own object: nothing moves relative to it
    btTransform local;
    if (!LocalPose(*r.body, r, local)) { // moved out from under its body
        ReadPose(r);
        Reattach(r);
        return;
    }
    if (SameTransform(local, r.local)) return;
    // For a trigger this is enough: Sync calls PlaceRidingTriggers after the bodies are done.
    r.local = local;
    if (r.role == ColliderRole::BodyPart && r.childIndex >= 0) {
        r.body->compound->updateChildTransform(r.childIndex, local, true);
        if (r.body->inWorld) world.updateSingleAabb(r.body->body.get());
    }
}

// The first half passes on edits and teleports and runs for queries too. The second half, when
// stepping, uses up move targets and forces, so a query between two steps must not reach it.
void PhysicsImpl::SyncBody(PhysicsBodyRecord& b, bool stepping, double dt) {
    Rigidbody& rb = *b.rb;
    // Designer values.
    if (!SameBits(rb.mass, b.rawMass)) {
        // Remembers the raw value even when it is refused, so a bad mass is looked at once and not
        // on each sync. Going from 5 to -2 keeps 5 in use.
        b.rawMass = rb.mass;
        if (std::isfinite(rb.mass) && rb.mass > 0) {
            b.mass = rb.mass;
            // A kinematic body has mass 0 in Bullet; the new mass is applied when it turns
            // dynamic.
            if (!b.kinematic) ApplyMassProps(b);
        } else {
            WarnOnce(b.warned, 1,
                     Describe(&rb) + ": mass " + Num(rb.mass) + " is not positive; " + Num(b.mass) +
                         " is kept");
        }
    }
    if (rb.isKinematic != b.kinematic) {
        // Leaving and re-entering the world makes PairFilter judge the body's pairs again under
        // its new kind.
        RemoveBodyFromWorld(b);
        b.kinematic = rb.isKinematic;
        // Earlier and current pose are made equal, so Bullet does not derive a velocity from an
        // old difference between them.
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        ApplyMassProps(b);
        if (!b.kinematic)
            b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
        AddBodyToWorld(b);
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        ApplyConstraints(b);
    }
    if (rb.collisionDetectionMode != b.detection) {
        b.detection = rb.collisionDetectionMode;
        ApplyDetection(b);
    }
    const Vector3 g = rb.useGravity ? gravity : Vector3{};
    if (!SameBits(g, b.appliedGravity) || rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        b.appliedGravity = g;
        b.body->setGravity(ToBt(g));
    }

    // Code or a parent moved the object: the body jumps there.
    const Transform& t = rb.transform();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    // b.pos and b.rot hold what WriteBack last read from the transform, so the body's simulated
    // motion does not show up as a difference here.
    if (!SameBits(p, b.pos) || !SameBits(q, b.rot)) {
        b.pos = p;
        b.rot = q;
        Teleport(b, p, q);
    }
    if (!stepping) return;

    b.movedByTarget = false;
    // The velocity as it was before the simulation changes it; a kinematic body with a target gets
    // its value below.
    b.stepVelocity = b.kinematic ? Vector3{} : FromBt(b.body->getLinearVelocity());
    if (b.hasMovePosition || b.hasMoveRotation) {
        const btTransform& now = b.body->getWorldTransform();
        Vector3 from = FromBt(now.getOrigin());
        // A target may set just one half of the pose; the other half stays as the body has it.
        Vector3 to = b.hasMovePosition ? b.movePosition : from;
        Quaternion rot = b.hasMoveRotation ? b.moveRotation : FromBt(now.getRotation());
        b.hasMovePosition = b.hasMoveRotation = false;
        b.movedByTarget = true;
        if (b.kinematic) {
            // Only the target: Bullet takes the velocity from where the body was to here.
            b.body->setWorldTransform(MakeTransform(to, rot));
            // Distance over time: a target 0.1 away with dt 0.02 gives a speed of 5.
            b.stepVelocity = (to - from) / static_cast<float>(dt);
        } else {
            Teleport(b, to, rot);
        }
    }

    if (!b.kinematic) {
        btRigidBody& body = *b.body;
        const bool pushed =
            !(b.force == Vector3{} && b.acceleration == Vector3{} && b.impulse == Vector3{} &&
              b.velocityChange == Vector3{} && b.torque == Vector3{} && b.angularAcceleration == Vector3{} &&
              b.angularImpulse == Vector3{} && b.angularVelocityChange == Vector3{});
        // Skipped when nothing was requested, since activating the body each step would keep it
        // from ever falling asleep.
        if (pushed) {
            body.activate(true);
            // An acceleration becomes a force by way of the mass, so heavy and light bodies speed
            // up alike.
            body.applyCentralForce(ToBt(b.force + b.acceleration * b.mass));
            body.applyTorque(ToBt(b.torque));
            body.applyCentralImpulse(ToBt(b.impulse));
            // Bullet's force and impulse calls apply the frozen axes themselves, but setting a
            // velocity bypasses them, hence the factor here and for the angular part.
            body.setLinearVelocity(body.getLinearVelocity() +
                                   ToBt(b.velocityChange) * body.getLinearFactor());
            body.applyTorqueImpulse(ToBt(b.angularImpulse));
            body.setAngularVelocity(
                body.getAngularVelocity() +
                ToBt(b.angularVelocityChange + b.angularAcceleration * static_cast<float>(dt)) *
                    body.getAngularFactor());
        }
        float drag = rb.drag, angularDrag = rb.angularDrag;
        // The negated form catches NaN as well as negative values. The two drags are replaced
        // separately, so a valid one stays in force.
        if (!(drag >= 0) || !(angularDrag >= 0)) {
            WarnOnce(b.warned, 2, Describe(&rb) + ": drag and angularDrag must be 0 or more; 0 is used");
            if (!(drag >= 0)) drag = 0;
            if (!(angularDrag >= 0)) angularDrag = 0;
        }
        // The damping value depends on dt as well as on drag, so a change of step length also
        // calls for a new one.
        if (!SameBits(drag, b.rawDrag) || !SameBits(angularDrag, b.rawAngularDrag) || dt != b.dampingDt) {
            b.rawDrag = drag;
            b.rawAngularDrag = angularDrag;
            b.dampingDt = dt;
            body.setDamping(DampingFor(drag, dt), DampingFor(angularDrag, dt));
        }
    }
    // Forces on a kinematic body do nothing, as its motion is given.
    b.force = b.acceleration = b.impulse = b.velocityChange = Vector3{};
    b.torque = b.angularAcceleration = b.angularImpulse = b.angularVelocityChange = Vector3{};
}

// Colliders go first, so that bodies have their current shapes before they are moved. Triggers
// follow once the body poses are settled, and waking comes last, when all moved scenery is marked.
void PhysicsImpl::Sync(bool stepping, double dt) {
    // By index: a change of trigger flag re-attaches, which may not add or remove records but keeps
    // this loop honest if it ever does.
    for (size_t i = 0; i < colliders.size(); ++i)
        SyncCollider(*colliders[i]);
    for (size_t i = 0; i < bodies.size(); ++i)
        SyncBody(*bodies[i], stepping, dt);
    for (auto& b : bodies)
        PlaceRidingTriggers(*b);
    WakeTouching();
}

// A body resting on scenery that code moved (a tile dropping away) must not float on in its sleep.
void PhysicsImpl::WakeTouching() {
    // Skips the walk over the contact pairs when no scenery has moved.
    if (!anyStaticMoved) return;
    anyStaticMoved = false;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* objs[2] = {m->getBody0(), m->getBody1()};
        for (int k = 0; k < 2; ++k) {
            PhysicsTag* t = TagOf(objs[k]);
            if (!t || t->kind != PhysicsTag::Kind::Collider) continue;
            if (!static_cast<PhysicsColliderRecord*>(t)->movedThisSync) continue;
            // Either side of a pair may be the scenery, so both are tried; upcast gives null when
            // the other side is not a rigid body.
            if (auto* other = const_cast<btRigidBody*>(btRigidBody::upcast(objs[1 - k])))
                if (!other->isStaticOrKinematicObject()) other->activate(true);
        }
    }
    for (auto& r : colliders)
        r->movedThisSync = false;
}

// Trigger overlaps are not solved, so nothing is lost by forgetting last step's points; without this a
// stale point deep inside a trigger would keep a pair "inside" after the body has passed through.
void PhysicsImpl::ClearTriggerManifolds() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!SideOf(m->getBody0()).trigger && !SideOf(m->getBody1()).trigger) continue;
        // A pair Bullet will not look at this step (both asleep) keeps its points: it has not changed.
        if (dispatcher.needsCollision(m->getBody0(), m->getBody1())) m->clearManifold();
    }
}

// One fixed step. Transforms are written before contacts are gathered and delivered, so whoever
// receives them sees the poses after the step.
void PhysicsImpl::Step(World& w, double dt) {
    // Refuses zero, negative and NaN; SyncBody divides by dt.
    if (!(dt > 0)) return;
    // Kept for the syncs that queries make between steps.
    lastDt = dt;
    Sync(true, dt);
    // Has to follow Sync, because whether Bullet will look at a pair depends on which bodies Sync
    // has woken.
    ClearTriggerManifolds();
    // With 0 substeps Bullet advances by exactly dt in one go, without saving up time or
    // interpolating.
    world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    for (auto& b : bodies)
        WriteBack(*b);
    for (auto& b : bodies)
        PlaceRidingTriggers(*b);
    GatherContacts(scratch);
    Deliver(w, scratch);
}

// ---------------------------------------------------------------------------------------------
// The system

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<PhysicsImpl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

// Creates the system the first time a world is asked for it.
PhysicsSystem& PhysicsSystem::Of(World& world) {
    return world.GetOrAddSystem<PhysicsSystem>();
}

void PhysicsSystem::OnFixedStep(World& world, double dt) {
    impl_->Step(world, dt);
}

Vector3 PhysicsSystem::gravity() const {
    return impl_->gravity;
}

// Bodies take up the new value at their next sync, where SyncBody sees that it differs from the
// gravity last applied. A refused value leaves the old one in force.
void PhysicsSystem::SetGravity(const Vector3& value) {
    if (!IsFinite(value)) {
        Debug::LogError("Physics gravity must be a number in every axis; it stays as it was");
        return;
    }
    impl_->gravity = value;
}

// Lets code that has autoSyncTransforms off bring the world up to date by hand. Queued forces and
// move targets stay for the next step.
void PhysicsSystem::SyncTransforms() {
    impl_->Sync(false, impl_->lastDt);
}

int PhysicsSystem::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsSystem::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsSystem::ContactPairCount() const {
    return static_cast<int>(impl_->pairs.size());
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    // The public settings are copied before each query, so changing them takes effect on the very
    // next call.
    impl_->hitTriggers = queriesHitTriggers;
    impl_->autoSync = autoSyncTransforms;
    return impl_->Ray(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    impl_->hitTriggers = queriesHitTriggers;
    impl_->autoSync = autoSyncTransforms;
    std::vector<RaycastHit> out;
    // Passing a list and no single hit makes Ray collect one hit per collider, sorted from near to
    // far.
    impl_->Ray(origin, direction, maxDistance, layerMask, triggers, nullptr, &out);
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, layerMask, triggers);
    return out;
}

int PhysicsSystem::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                         int layerMask, QueryTriggerInteraction triggers) {
    impl_->hitTriggers = queriesHitTriggers;
    impl_->autoSync = autoSyncTransforms;
    // Clearing keeps the vector's capacity, so a caller that reuses its list avoids new
    // allocations. It also makes the returned count right, as Overlap counts the whole list.
    results.clear();
    return impl_->Overlap(center, radius, layerMask, triggers, results);
}

} // namespace Engine
