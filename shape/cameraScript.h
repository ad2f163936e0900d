#pragma once
// The runner's camera: follows the shown shape along the lane, never its height, so a fall drops out
// of view.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

class cameraScript : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> target; // the object followed; its transform is the target
    Engine::Vector3 offset;

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void setup();

private:
    Engine::Vector3 oldPosition;
};
