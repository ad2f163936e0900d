#pragma once
// A camera rig for scripted shots: it keeps a fixed offset from its target and either looks at it or
// turns with it. It moves last in the frame, after everything it could follow has moved.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class CameraFollowRotate : public Engine::Component {
public:
    enum class Space : int32_t { World = 0, Self = 1 };
    static constexpr const char* kMissingTarget = "Missing target ref !";

    Engine::Ref<Engine::GameObject> target; // the node followed
    Engine::Vector3 offsetPosition;         // metres, in the target's space (Self) or the world's
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true; // otherwise the rig copies the target's rotation

    // Without a target it warns every frame and stays where it is.
    void LateUpdate() override;
};
