#pragma once
// The kit's walker on the player: the death sequence a game binds to. Setting `dead` (a chaser's catch
// does) applies 100 damage on the walker's next frame and calls GameOver 2 s of game time later; a
// collision with an object tagged "hurt" (a body that hits the player, or scenery the player walks
// into) does the same after logging "hurt". GameOver raises `onGameOver`, where the game puts its
// level-failed flow.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace Engine {

class CharacterController;
class PlayerHealth;

class PlayerWalker : public Component {
public:
    static inline Ref<PlayerWalker> instance; // the live walker, set when created

    bool dead = false;
    float deathDamage = 100; // hit points
    float gameOverDelay = 2; // seconds of game time from the damage to GameOver
    Event onGameOver;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    void GameOver();

private:
    void Die();

    Ref<PlayerHealth> health_;
    Ref<CharacterController> controller_;
    std::vector<Ref<Collider>> touchingHurt_; // "hurt" scenery the controller touched last frame
};

} // namespace Engine
