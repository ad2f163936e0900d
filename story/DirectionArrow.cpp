#include "story/DirectionArrow.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Quaternion.h"
#include "story/StorModeManager.h"

void DirectionArrow::Awake() {
    // A second arrow clears the registration rather than taking it over.
    if (!Instance)
        Instance = this;
    else if (Instance.Get() != this)
        Instance.Reset();
}

void DirectionArrow::OnEnable() {
    if (!started_) Setup(false);
}

void DirectionArrow::Start() {
    // Built before the level controller in the same scene: it is there by now.
    if (!started_) Setup(true);
}

void DirectionArrow::Setup(bool lastChance) {
    const StorModeManager* manager = StorModeManager::instance.Get();
    const LevelSetting* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) {
        if (lastChance)
            Engine::Debug::LogWarning(
                "DirectionArrow: no level record to point into; the arrow stays as it is");
        return;
    }
    started_ = true;
    totalObjects = static_cast<int32_t>(level->Objects.size());
    PointAtCurrent();
}

void DirectionArrow::PointAtCurrent() {
    const StorModeManager* manager = StorModeManager::instance.Get();
    const LevelSetting* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level || currentObjectNumber < 0 ||
        static_cast<size_t>(currentObjectNumber) >= level->Objects.size())
        return;
    target = level->Objects[static_cast<size_t>(currentObjectNumber)];
}

void DirectionArrow::nextObject() {
    ++currentObjectNumber;
    if (currentObjectNumber < totalObjects) PointAtCurrent(); // past the end: stays on the last one
}

void DirectionArrow::Update() {
    const Engine::GameObject* t = target.Get();
    if (!t) return; // collected (gone): the arrow keeps its last orientation
    const Engine::Vector3 to = t->transform().Position() - transform().Position();
    const float length = to.Magnitude();
    if (!(length > 1e-6f)) return; // standing on it: no direction to look in
    const Engine::Vector3 f = to * (1.0f / length);
    constexpr float toDeg = 180.0f / 3.14159265358979f;
    // Yaw about world up, then pitch about the arrow's own right axis: no roll, world up stays up.
    const float yaw = std::atan2(f.x, f.z) * toDeg;
    const float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) * toDeg;
    transform().SetRotation(Engine::Quaternion::Euler(pitch, yaw, 0));
}
