/*
 * Moves the camera by the x and z change of the shape that jelly shows. Update picks the target
 * and LateUpdate applies the change since oldPosition, which setup() records first.
 */
#include "shape/cameraScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "shape/jelly.h"

void cameraScript::OnEnable() {
    setup();
}

void cameraScript::setup() {
    if (!target) {
        target = world().Find("cube");
        if (!target) return; // no ball yet: the camera stays where it is
    }
    oldPosition = target->transform().Position();
}

void cameraScript::Update() {
    if (!target) return;
    jelly* switcher = jelly::Instance.Get();
    if (!switcher || switcher->shapes.empty()) return;
    const size_t index = static_cast<size_t>(switcher->num) % switcher->shapes.size();
    if (Engine::GameObject* shown = switcher->shapes[index].Get()) target = shown;
}

void cameraScript::LateUpdate() {
    if (!target) return;
    const Engine::Vector3 p = target->transform().Position() + offset;
    const Engine::Vector3 d = oldPosition - p;
    // If the followed point goes from z 10 to 10.12, d.z is -0.12 and the camera moves 0.12
    // forward.
    transform().SetPosition(transform().Position() + Engine::Vector3{-d.x, 0, -d.z});
    oldPosition = p;
}
