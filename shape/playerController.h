#pragma once
// One shape of the ball: runs straight along the lane, scores through openings, ends the run when it
// hits a hurdle or falls off.
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "shape/ManagerBase.h"

class gameScript;

class playerController : public ManagerBase {
public:
    static inline float speed = 6; // shared by every shape of every ball

    Engine::Template sparkle;
    Engine::Ref<Engine::Rigidbody> rigidBody;
    bool fallingDown = false;
    bool secondTimeEnable = false;
    Engine::Ref<gameScript> gameScriptReference;

    static constexpr float kFallingCueHeight = -0.3f;
    static constexpr float kLostHeight = -10;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider* other) override;

private:
    bool InGame() const;
    void PlaceOnMarker();
    // The first active "cube", kept between steps; looked up again only once it is gone or hidden.
    Engine::GameObject* Marker();
    void Sparkle();
    void RemoveBall();
    void ScorePending();
    void ScorePoint();

    // Set by a crash: the ball is on its way out and its remaining contacts of that step count for nothing.
    bool crashed_ = false;
    Engine::Ref<Engine::GameObject> marker_;
    // Openings entered in the last physics step, scored only once that step is known to hold no crash.
    int pendingPoints_ = 0;
};
