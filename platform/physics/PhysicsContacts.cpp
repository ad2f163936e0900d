// Contact messages: what Bullet's manifolds hold after a step, turned into collider pairs, compared with
// the pairs of the step before, and handed to components once Bullet is done with its own data.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"

namespace Engine {

namespace {

// Solid shapes this close count as touching: a body resting on the ground sits a hair above or below it
// from step to step, and a ball about to land this step is reported as it lands.
constexpr float kContactOffset = 0.01f;

enum Phase { kEnter = 0, kStay = 1, kExit = 2 };

const char* const kPhaseNames[2][3] = {
    {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
    {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"},
};

// Still in physics: a callback may have removed or disabled it since the step.
bool Live(const Collider* c) {
    return c && c->IsActiveAndEnabled();
}

} // namespace

Collider* PhysicsImpl::ColliderAt(const btCollisionObject* o, int childIndex) const {
    PhysicsTag* t = TagOf(o);
    if (!t) return nullptr;
    if (t->kind == PhysicsTag::Kind::Collider) return static_cast<PhysicsColliderRecord*>(t)->collider;
    auto* b = static_cast<PhysicsBodyRecord*>(t);
    if (childIndex >= 0 && childIndex < static_cast<int>(b->childOwners.size()))
        return b->childOwners[size_t(childIndex)]->collider;
    return b->childOwners.size() == 1 ? b->childOwners.front()->collider : nullptr;
}

void PhysicsImpl::DropPairsOf(ObjectId collider) {
    auto gone = [&](const ContactPair& p) { return p.a.Id() == collider || p.b.Id() == collider; };
    if (std::none_of(pairs.begin(), pairs.end(), gone)) return;
    std::erase_if(pairs, gone);
    pairIndex.clear();
    for (size_t i = 0; i < pairs.size(); ++i)
        pairIndex.assign(pairs[i].key, i);
}

void PhysicsImpl::GatherContacts(std::vector<ContactPair>& out) {
    for (ContactPair& p : out) { // their point lists are used again below
        p.points.clear();
        sparePoints.push_back(std::move(p.points));
    }
    out.clear();
    scratchIndex.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = SideOf(o0).trigger || SideOf(o1).trigger;
        const float limit = trigger ? 0.0f : kContactOffset;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            Collider* a = ColliderAt(o0, pt.m_index0);
            Collider* b = ColliderAt(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            const uint64_t key = PairKey(a->Id(), b->Id());
            auto [at, isNew] = scratchIndex.try_emplace(key, out.size());
            if (isNew) {
                ContactPair p;
                p.a = a;
                p.b = b;
                p.key = key;
                p.trigger = trigger;
                if (!sparePoints.empty()) {
                    p.points = std::move(sparePoints.back());
                    sparePoints.pop_back();
                }
                out.push_back(std::move(p));
            }
            if (trigger) continue;
            ContactPair& p = out[*at];
            Vector3 normal = FromBt(pt.m_normalWorldOnB); // from o1 towards o0
            if (p.a.Get() != a) normal = -normal;
            Vector3 mid = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            p.points.push_back({mid, normal, pt.getDistance(), pt.getAppliedImpulse()});
        }
    }
}

void PhysicsImpl::Deliver(World& w, std::vector<ContactPair>& current) {
    // A pair whose kind changed (a floor switched to a trigger under a resting ball) ends as the old
    // kind and begins as the new one.
    fresh.assign(current.size(), 0);
    for (size_t i = 0; i < current.size(); ++i) {
        const size_t* at = pairIndex.find(current[i].key);
        fresh[i] = !at || pairs[*at].trigger != current[i].trigger;
    }
    exits.clear();
    for (ContactPair& old : pairs) {
        const size_t* at = scratchIndex.find(old.key);
        if (!at || current[*at].trigger != old.trigger) exits.push_back(std::move(old));
    }

    // The new state is in place before any callback runs, so one that removes a collider drops its
    // pairs from it at once.
    pairs.clear();
    pairIndex.clear();
    for (size_t i = 0; i < current.size(); ++i) {
        ContactPair p;
        p.a = current[i].a;
        p.b = current[i].b;
        p.key = current[i].key;
        p.trigger = current[i].trigger;
        pairs.push_back(std::move(p));
        pairIndex.assign(current[i].key, i);
    }

    for (const ContactPair& e : exits)
        DeliverOne(w, e, kExit);
    for (size_t i = 0; i < current.size(); ++i)
        DeliverOne(w, current[i], fresh[i] ? kEnter : kStay);
}

void PhysicsImpl::DeliverOne(World& w, const ContactPair& p, int phase) {
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& selfRef = side == 0 ? p.a : p.b;
        const Ref<Collider>& otherRef = side == 0 ? p.b : p.a;
        // Resolved afresh before every call: the previous callback may have freed either collider.
        auto bothLive = [&] {
            const Collider* a = selfRef.Get();
            const Collider* b = otherRef.Get();
            return Live(a) && Live(b) && a->record_ && b->record_;
        };
        if (!bothLive()) return;
        Collider* self = selfRef.Get();
        Collider* other = otherRef.Get();

        Collision collision;
        // The contact list is lent from a buffer kept between steps and handed back on every way out.
        collision.contacts = std::move(contactBuffer);
        collision.contacts.clear();
        struct GiveBack {
            std::vector<ContactPoint>& home;
            std::vector<ContactPoint>& lent;
            ~GiveBack() { home = std::move(lent); }
        } giveBack{contactBuffer, collision.contacts};
        if (!p.trigger) {
            PhysicsBodyRecord* ownBody = self->record_->body;
            PhysicsBodyRecord* otherBody = other->record_->body;
            collision.collider = other;
            collision.rigidbody = otherBody ? otherBody->rb : nullptr;
            collision.gameObject = otherBody ? otherBody->rb->gameObject() : other->gameObject();
            Vector3 vSelf = ownBody ? ownBody->stepVelocity : Vector3{};
            Vector3 vOther = otherBody ? otherBody->stepVelocity : Vector3{};
            collision.relativeVelocity = vOther - vSelf;
            if (phase != kExit) {
                collision.contacts.reserve(p.points.size());
                for (const ContactPair::Point& pt : p.points) {
                    Vector3 normal = side == 0 ? pt.normalOnB : -pt.normalOnB;
                    collision.contacts.push_back({pt.point, normal, pt.separation, self, other});
                    collision.impulse += normal * pt.impulse;
                }
            }
        }

        GameObject* own = self->gameObject();
        GameObject* bodyObject = self->record_->body ? self->record_->body->rb->gameObject() : nullptr;
        Ref<GameObject> targets[2] = {own, bodyObject != own ? bodyObject : nullptr};
        const char* name = kPhaseNames[p.trigger ? 1 : 0][phase];
        for (const Ref<GameObject>& target : targets) {
            GameObject* go = target.Get();
            if (!go) continue;
            // A snapshot: callbacks may add or remove components of this very object.
            recipients.clear();
            for (auto& c : go->Components())
                recipients.emplace_back(c.get());
            for (size_t k = 0; k < recipients.size(); ++k) {
                Component* c = recipients[k].Get();
                if (!c || c->IsDestroying() || !c->gameObject()->ActiveInHierarchy()) continue;
                if (!bothLive()) return;
                w.Guard(c, name, [&] {
                    if (p.trigger) {
                        Collider* o = otherRef.Get();
                        if (phase == kEnter)
                            c->OnTriggerEnter(o);
                        else if (phase == kStay)
                            c->OnTriggerStay(o);
                        else
                            c->OnTriggerExit(o);
                    } else {
                        if (phase == kEnter)
                            c->OnCollisionEnter(collision);
                        else if (phase == kStay)
                            c->OnCollisionStay(collision);
                        else
                            c->OnCollisionExit(collision);
                    }
                });
            }
        }
    }
}

} // namespace Engine
