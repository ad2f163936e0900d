#pragma once
// The runner's camera: follows the shown shape along the lane, never its height, so a fall drops out
// of view.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/Vector3.h"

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
