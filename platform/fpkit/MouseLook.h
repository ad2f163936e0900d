#pragma once
// Looking around with the mouse, a touch drag or the driver's `look`: yaw turns the player's own node
// about the vertical axis, pitch tilts the camera under it, within the pitch limits. Disabling it
// freezes the view (a game locks the camera on something after the player is caught).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Transform;

class MouseLook : public Component {
public:
    float sensitivity = 0.15f; // degrees per pixel of look movement
    float minimumPitch = -80;  // degrees, negative looks down
    float maximumPitch = 80;
    bool invertY = false;
    Ref<GameObject> cameraNode; // tilted for pitch; the player's node turns for yaw

    void Start() override;
    void Update() override;

    // Look movement from elsewhere this frame (the touch look area), in pixels like the mouse's.
    void AddLook(Vector2 pixels) { extra_ = extra_ + pixels; }

    float yaw() const { return yaw_; }     // degrees about +y, 0 faces +z
    float pitch() const { return pitch_; } // degrees, positive looks up
    // Points the view (degrees); pitch is kept within the limits.
    void SetView(float yawDegrees, float pitchDegrees);

private:
    void Apply();

    float yaw_ = 0, pitch_ = 0;
    Vector2 extra_;
};

} // namespace Engine
