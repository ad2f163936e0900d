/*
 * Copies the designer's lock flags and key references into the static door registry on Awake, then
 * on the first OnEnable sets the low-pass cutoff and logs the locked doors. The report reads the
 * registry and not the fields, so it needs Awake to have run first. Later unlocking changes the
 * registry entries only, and the house's own flags keep their values.
 */
#include "story/DovransHouse.h"

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "story/DoorStateChecker.h"
#include "story/Keys.h"

namespace Halvorn {

namespace {

// The look-and-press controller is found by its type name, so the house does not depend on it.
bool SceneHasInteractions(const Engine::World& world) {
    for (Engine::GameObject* go : world.AllObjects(true))
        for (const auto& c : go->Components()) {
            const std::string name = c->TypeName();
            // The suffix includes the colons, so "Halvorn::Interactions" matches while
            // "DoorInteractions" does not.
            if (name == "Interactions" || name.ends_with("::Interactions")) return true;
        }
    return false;
}

} // namespace

void DovransHouse::Awake() {
    FillRegistry();
}

void DovransHouse::FillRegistry() {
    using E = DovransEngine;
    // The vector is static and outlasts a scene. Without the clear, an earlier house's entries
    // would stay in front, and lookups that take the first match would read their old lock states.
    E::openable.clear();
    E::openable.emplace_back(E::Main, mainDoorLocked, mainDoorKey);
    E::openable.emplace_back(E::Room1, room1Locked, room1Key);
    E::openable.emplace_back(E::Room2, room2Locked, room2Key);
    E::openable.emplace_back(E::Room3, room3Locked, room3Key);
    E::openable.emplace_back(E::Bathroom, bathroomLocked, bathroomKey);
    // The glass doors share one key object but have separate lock flags, so one can start open
    // while the other is locked.
    E::openable.emplace_back(E::GlassDoor1, glassDoor1Locked, glassDoorKey);
    E::openable.emplace_back(E::GlassDoor2, glassDoor2Locked, glassDoorKey);
    E::openable.emplace_back(E::Back, backDoorLocked, backDoorKey);
    E::openable.emplace_back(E::GarageDoor, garagelocked, garageKey);
}

void DovransHouse::OnEnable() {
    if (reported_) return; // only when first enabled
    reported_ = true;
    alpf = world().FindObjectOfType<Engine::AudioLowPassFilter>();
    if (alpf) alpf->cutoffFrequency = DovransEngine::CORRIDOR_LOWPASS;
    WriteReport();
}

void DovransHouse::WriteReport() const {
    if (!SceneHasInteractions(world()))
        Engine::Debug::Log("Interactions class not found in scene. Proceeding without interactions..");
    const std::vector<Keys*> keys = world().FindObjectsOfType<Keys>(true);
    for (const DoorStateChecker& entry : DovransEngine::openable) {
        if (!entry.doorState) continue;
        const std::string door = DovransEngine::DoorTypeName(entry.doorType);
        Engine::GameObject* key = entry.doorKey.Get();
        if (!key) {
            Engine::Debug::Log(
                "<color=yellow>Closed door found but there's no key assigned to open it! Door: " + door +
                "Door will be closed in game..</color>");
            continue;
        }
        // A key object that carries no Keys component matches nothing here, so its locked door
        // gets no line in the report.
        for (Keys* k : keys)
            if (k->gameObject() == key)
                Engine::Debug::Log("<color=green>Closed door: " + door +
                                   " Marked door to open: " + key->name + " (" + key->TypeName() + ")" +
                                   " Assigned key object in scene: " + k->gameObject()->name + "</color>");
    }
}

Engine::ClipRef DovransHouse::DoorOpenClip() {
    if (doorOpen.empty()) {
        if (!warnedNoSound_) Engine::Debug::LogWarning(kNoDoorSoundWarning);
        warnedNoSound_ = true;
        return nullptr;
    }
    return doorOpen[Engine::Random::Range(0, static_cast<int>(doorOpen.size()))];
}

} // namespace Halvorn
