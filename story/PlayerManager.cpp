/*
 * Counts down the objects the player still has to collect and schedules the end of the level when
 * none remain. Awake binds GrabButtonPressed to the use action beneath the player, so each grab
 * destroys the object, plays a sound, updates the guidance arrow and tests for the end. The end is
 * delayed through Invoke and then raised as an event on UiManager, as is a failed level. The
 * switch button is separate: trigger contacts alone show and hide it.
 */
#include "story/PlayerManager.h"

#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"
#include "platform/fpkit/UseAction.h"
#include "platform/physics/Collider.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "story/DirectionArrow.h"

namespace {

// What the last collect of a level does, by level number; null: the level ends another way.
const char* CompletionLine(int32_t level) {
    // Levels 2 to 5 have a line. Level 1 and numbers above 5 reach the default, and for them
    // GrabButtonPressed schedules no end.
    switch (level) {
    case 2:
    case 4:
    case 5:
        return "LEVEL UP";
    case 3:
        return "magic key";
    default:
        return nullptr;
    }
}

// Without a GameManager the level counts as 1, which has no completion line, so running out of
// objects then ends nothing.
int32_t SelectedLevel() {
    const MainGame::GameManager* game = MainGame::GameManager::Instance.Get();
    return game ? game->SelectedLevel : 1;
}

void PlayGrab() {
    const AudioClipsSource* catalogue = AudioClipsSource::Instance.Get();
    if (!catalogue) {
        Engine::Debug::LogWarning("PlayerManager: no clip catalogue; 'grab' is not played");
        return;
    }
    if (Engine::Ref<SoundManager> sounds = Singleton<SoundManager>::Instance())
        sounds->PlayEffect(catalogue->grab);
}

} // namespace

void PlayerManager::Awake() {
    // A second live manager clears the registration rather than taking it over.
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        instance.Reset();
    // The kit's contract: its use action hands the taken object over before its own handling.
    if (auto* use = gameObject()->GetComponentInChildren<Engine::UseAction>(true); use && !use->grabHandler)
        use->grabHandler = Engine::Bind(this, &PlayerManager::GrabButtonPressed);
}

void PlayerManager::Start() {
    Engine::Debug::Log("TOtal objects to grab" + std::to_string(objectstoGrab));
}

void PlayerManager::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("directionalArrow", directionalArrow);
    fields.Need("switchBUtton", switchBUtton);
}

void PlayerManager::GrabButtonPressed(Engine::GameObject* obj) {
    if (obj) {
        // Lowered for a real object only. With 1 left in level 4, a grab gives 0: the arrow is
        // hidden, "LEVEL UP" is logged and the end is due 2 s later.
        --objectstoGrab;
        world().Destroy(obj); // at the end of the frame
        PlayGrab();
    }
    if (objectstoGrab > 0) {
        if (DirectionArrow* arrow = DirectionArrow::Instance.Get())
            arrow->nextObject();
        else
            Engine::Debug::LogWarning("PlayerManager: no guidance arrow registered; it is not moved on");
    } else if (directionalArrow) {
        directionalArrow->SetActive(false);
    }
    // Tested with <= because the count may drop below 0. The flag keeps later presses from
    // scheduling a second end, and ZombieHandlerScript::Update reads it to make the chaser stand,
    // so it is set only where an end is really coming.
    if (objectstoGrab <= 0 && !levelCompleteCheck) {
        if (const char* line = CompletionLine(SelectedLevel())) {
            levelCompleteCheck = true;
            Engine::Debug::Log(line);
            Invoke("LeveComplete", kCompleteSeconds, [this] { LeveComplete(); });
        }
    }
    Engine::Debug::Log("objects to grab remaining" + std::to_string(objectstoGrab));
}

void PlayerManager::LeveComplete() {
    // Looked up when the delay has run out, not when the end was scheduled.
    UiManager* flow = UiManager::Instance.Get();
    if (!flow) {
        Engine::Debug::LogWarning("PlayerManager: no UiManager in the scene; the level cannot end");
        return;
    }
    flow->OnLevelCompleted.Invoke();
}

void PlayerManager::GameOver() {
    if (UiManager* flow = UiManager::Instance.Get())
        flow->OnLevelFailed.Invoke();
    else
        Engine::Debug::LogWarning("PlayerManager: no UiManager in the scene; the level cannot fail");
    // Cleared even when no UiManager was there to take the failure.
    if (totalbeans) totalbeans->text.clear();
}

void PlayerManager::SetSwitchButton(bool on) {
    Engine::Debug::Log("openableobject");
    if (switchBUtton) switchBUtton->SetActive(on);
}

void PlayerManager::OnTriggerEnter(Engine::Collider* other) {
    if (other && other->gameObject()->tag == kButtonTag) SetSwitchButton(true);
}

void PlayerManager::OnTriggerExit(Engine::Collider* other) {
    if (other && other->gameObject()->tag == kButtonTag) SetSwitchButton(false);
}
