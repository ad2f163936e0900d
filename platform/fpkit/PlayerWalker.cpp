#include "platform/fpkit/PlayerWalker.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/fpkit/PlayerHealth.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"

namespace Engine {

namespace {
constexpr const char* kHurtTag = "hurt";
}

void PlayerWalker::Awake() {
    instance = this;
    health_ = gameObject()->GetComponent<PlayerHealth>();
    if (!health_) health_ = gameObject()->AddComponent<PlayerHealth>();
    controller_ = gameObject()->GetComponent<CharacterController>();
}

void PlayerWalker::Update() {
    if (!dead) return;
    dead = false;
    Die();
}

void PlayerWalker::Die() {
    if (PlayerHealth* h = health_.Get()) h->Damage(deathDamage);
    // One level failure per death: a second catch or hurt within the delay does not raise another.
    if (!IsInvoking("GameOver")) Invoke("GameOver", gameOverDelay, [this] { GameOver(); });
}

void PlayerWalker::GameOver() {
    onGameOver.Invoke();
}

void PlayerWalker::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (!other || !other->CompareTag(kHurtTag)) return;
    Debug::Log("hurt");
    Die();
}

// Static scenery meets the walking capsule only through its sweeps: a newly touched "hurt" collider
// counts as a collision, one that stays touched does not count again.
void PlayerWalker::LateUpdate() {
    CharacterController* cc = controller_.Get();
    if (!cc) return;
    std::vector<Ref<Collider>> now;
    for (const ControllerHit& hit : cc->hits()) {
        Collider* c = hit.collider.Get();
        if (!c || !c->gameObject()->CompareTag(kHurtTag)) continue;
        if (std::find(now.begin(), now.end(), Ref<Collider>(c)) == now.end()) now.push_back(c);
    }
    for (const Ref<Collider>& c : now) {
        if (std::find(touchingHurt_.begin(), touchingHurt_.end(), c) != touchingHurt_.end()) continue;
        Debug::Log("hurt");
        Die();
    }
    touchingHurt_ = std::move(now);
}

} // namespace Engine
