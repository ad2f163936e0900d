#pragma once
// The chaser's will: it patrols at walk speed (the waypoint mover steers), runs at the player while
// FOVDetection sees them, and catches them when in sight within the agent's stopping distance. The
// catch hides the HUD and the pause button at once, locks the player's view on
// `LookAtPointForGameOver` and marks the player walker dead 1 s of game time later; the walker fails
// the level 2 s after that.
//
// The waypoint mover on the same object takes its patrol path from the level being played (the path
// on the current level record's `wayPoint`), asked each time it starts moving.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Engine {
class Animator;
class Camera;
class MouseLook;
class NavMeshAgent;
class WaypointPath;
} // namespace Engine

class ZombieHandlerScript : public Engine::Component {
public:
    static inline Engine::Ref<ZombieHandlerScript> instance; // set by every new one

    static constexpr float kRunSpeed = 3;        // metres per second
    static constexpr float kWalkSpeed = 2;       // metres per second
    static constexpr double kApplyDeadDelay = 1; // seconds of game time from the catch
    // The agent comes to rest at its stopping distance by its own sums, which can leave it a rounding
    // error further off than the catch measures: within this much more it still catches.
    static constexpr float kCatchSlack = 1e-3f; // metres

    Engine::Ref<Engine::GameObject> target;  // the player's node
    Engine::Ref<Engine::NavMeshAgent> agent; // the agent on this object, taken when first enabled
    bool running = false;
    bool walking = true;
    Engine::Ref<Engine::GameObject> UI;          // the heads-up display, hidden at the catch
    Engine::Ref<Engine::GameObject> Pausebutton; // hidden at the catch
    Engine::Ref<Engine::GameObject> LookAtPointForGameOver;
    Engine::Ref<Engine::MouseLook> sml; // the player's look, switched off after the catch
    bool over = false;                  // the player has been caught

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void RequireFields(Engine::RequiredFields& fields) const override;

    // Sets the player walker's `dead`; scheduled by the catch.
    void ApplyDead();
    // Bound to content (animation events); no caller in code.
    void GameOver();
    void LevelComleted();

    // The patrol path of the level being played: the WaypointPath on the current level record's
    // `wayPoint`. Null (said once per cause) when there is no level, no record or no path there.
    static Engine::WaypointPath* LevelPath();
    static inline unsigned warnedPath = 0; // causes of a missing path already said, process-wide

private:
    void Catch();
    void Trigger(const char* name);
    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Engine::Camera> camera_; // the main camera, looked up again only once it is gone
    bool warnedAgent_ = false;
};
