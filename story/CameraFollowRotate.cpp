/*
 * Recomputes the rig's pose from the target's current transform, position before rotation, because
 * LookAt aims from wherever the rig stands.
 */
#include "story/CameraFollowRotate.h"

#include "platform/core/Debug.h"

void CameraFollowRotate::LateUpdate() {
    const Engine::GameObject* t = target.Get();
    if (!t) {
        Engine::Debug::LogWarning(kMissingTarget);
        return;
    }
    const Engine::Transform& node = t->transform();
    // Self swings the offset round as the target turns.
    if (offsetPositionSpace == Space::Self)
        transform().SetPosition(node.TransformPoint(offsetPosition));
    else
        transform().SetPosition(node.Position() + offsetPosition);
    if (lookAt)
        transform().LookAt(node.Position());
    else
        transform().SetRotation(node.Rotation());
}
