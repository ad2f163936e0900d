/*
 * Moves the ball along the lane and turns what it meets into points or the end of the run.
 * FixedUpdate moves the body and writes the same position to the marker "cube", from which
 * OnEnable places an object that is switched on again. Trigger passes are only counted in
 * pendingPoints_; ScorePending turns them into points later, unless a crash has set crashed_.
 * Start has to find the gameScript, since InGame() is false without it and nothing moves.
 */
#include "shape/playerController.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "shape/ShapeQuizManager.h"
#include "shape/SoundManagerBall.h"
#include "shape/gameScript.h"
#include "shape/jelly.h"

using Engine::Debug;

bool playerController::InGame() const {
    gameScript* g = gameScriptReference.Get();
    return g && g->inGame();
}

// The cached marker is looked up again when it is gone or inactive; the search may still give
// null, so callers check.
Engine::GameObject* playerController::Marker() {
    Engine::GameObject* marker = marker_.Get();
    if (!marker || !marker->ActiveInHierarchy()) {
        marker = world().Find("cube");
        marker_ = marker;
    }
    return marker;
}

void playerController::PlaceOnMarker() {
    Engine::GameObject* marker = Marker();
    if (!marker) return;
    const Engine::Vector3 at = marker->transform().Position();
    if (Engine::Rigidbody* rb = rigidBody.Get())
        rb->SetPosition(at);
    else
        transform().SetPosition(at);
}

void playerController::OnEnable() {
    // The first enable is skipped because Start has not yet fetched the body; Start does that
    // first placement itself.
    if (secondTimeEnable) PlaceOnMarker();
}

void playerController::Start() {
    rigidBody = GetComponent<Engine::Rigidbody>();
    fallingDown = false;
    if (Engine::GameObject* controller = world().Find("GameController"))
        gameScriptReference = controller->GetComponent<gameScript>();
    if (!gameScriptReference)
        Debug::LogError("playerController: no gameScript on \"GameController\"; the ball stays put");
    PlaceOnMarker();
    secondTimeEnable = true;
}

void playerController::Update() {
    ScorePending();
    if (!InGame()) return;
    gameScript& game = *gameScriptReference;
    const bool pressed = Engine::Input::GetKeyDown(Engine::KeyCode::Space) ||
                         (Engine::Input::GetMouseButtonDown(0) && !gameScript::PressOnUi());
    // A pad's A is a tap wherever the pointer was left: the pad has no place on the screen.
    const bool padTap = gameScript::PadTap();
    // A pointer press scores only left of the middle: with a width of 1080, x 539 counts and 540
    // does not.
    if (game.TakesTaps() &&
        (padTap || (pressed && Engine::Input::mousePosition().x < Engine::Screen::width() / 2)))
        game.addScore(1);

    const float y = transform().Position().y;
    if (y < kLostHeight) {
        // gameOver leaves the game state, so later updates return at the InGame() check and the
        // loss is counted once.
        game.gameOver();
        RemoveBall();
        return;
    }
    if (!fallingDown && y < kFallingCueHeight) {
        fallingDown = true;
        if (SoundManagerBall* s = soundManager()) {
            s->playFallingSound();
            s->PlayGameOverMusic();
        }
    }
}

void playerController::FixedUpdate() {
    ScorePending(); // the openings passed in the step before, now that it held no crash
    if (!InGame()) return;
    Engine::Rigidbody* rb = rigidBody.Get();
    if (!rb) return;
    // At speed 6, a step of 0.02 seconds moves the ball 0.12 units; addScore raises the speed
    // during the run.
    const Engine::Vector3 next = rb->position() + transform().Forward() * (Engine::Time::deltaTime() * speed);
    rb->MovePosition(next);
    if (Engine::GameObject* marker = Marker()) marker->transform().SetPosition(next);
}

void playerController::Sparkle() {
    if (sparkle) world().Instantiate(sparkle, transform().Position(), Engine::Quaternion::Identity());
}

void playerController::RemoveBall() {
    if (Engine::GameObject* ball = world().Find("Jelly")) world().Destroy(ball);
}

void playerController::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::GameObject* hit = collision.gameObject.Get();
    if (crashed_ || !hit || !hit->CompareTag("gameove")) return;
    // Set before the run is ended, so points still waiting are dropped and later contacts are
    // ignored.
    crashed_ = true;
    pendingPoints_ = 0;
    Debug::Log(hit->name);
    if (gameScript* g = gameScriptReference.Get()) g->gameOver();
    Sparkle();
    RemoveBall();
}

void playerController::OnTriggerEnter(Engine::Collider* other) {
    if (crashed_ || !other || !other->gameObject()->CompareTag("gameove")) return;
    // Counted once the step's contacts are all in: a wall met in the same step takes the point away.
    ++pendingPoints_;
}

// Runs first in both Update and FixedUpdate. If an opening and then a wall are met in one step,
// crashed_ is already set when this runs, so the point is lost.
void playerController::ScorePending() {
    if (crashed_) pendingPoints_ = 0;
    while (pendingPoints_ > 0) {
        --pendingPoints_;
        ScorePoint();
    }
}

void playerController::ScorePoint() {
    if (SoundManagerBall* s = soundManager()) s->playGemSound();
    gameScript* g = gameScriptReference.Get();
    if (g) g->addScore(1);
    ShapeQuizManager* quiz = ShapeQuizManager::Instance.Get();
    gameScript* shared = gameScript::Instance.Get();
    // The score is read after addScore, so the target check includes this point.
    if (quiz && shared)
        quiz->CheckComplete(shared->score);
    else
        Debug::LogWarning("playerController: no level checker or controller; the point is not checked");
    Sparkle();
}
