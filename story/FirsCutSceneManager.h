#pragma once
// On the walker of the opening cut scene: the volumes it meets switch the camera (tags containing
// "room") and, at the classroom (tags containing "class"), stop the chaser and open the objective
// dialogue. "room" is tested first, so a "classroom" volume only switches the camera.
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class FirsCutSceneManager : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> Cam1;
    Engine::Ref<Engine::Camera> Cam2;
    Engine::Ref<Engine::Animator> teacherAnims;

    void OnTriggerEnter(Engine::Collider* other) override;
};
