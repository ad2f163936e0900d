#include "platform/fpkit/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace Engine {

namespace {

float Limit(float v, float lo, float hi) {
    if (!(lo <= hi)) return 0; // broken limits: look straight ahead rather than anywhere
    return std::clamp(v, lo, hi);
}

} // namespace

void MouseLook::Start() {
    // Take the view content placed: yaw from the player's facing, pitch starts level.
    const Vector3 f = transform().Forward();
    yaw_ = std::atan2(f.x, f.z) * 180 / 3.14159265f;
    pitch_ = 0;
    Apply();
}

void MouseLook::Update() {
    Vector2 d = Input::LookDelta() + extra_;
    extra_ = {};
    const float s = std::isfinite(sensitivity) ? sensitivity : 0;
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    yaw_ = std::fmod(yaw_ + d.x * s, 360.0f);
    pitch_ += (invertY ? -d.y : d.y) * s;
    Apply();
}

void MouseLook::SetView(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    yaw_ = yawDegrees;
    pitch_ = pitchDegrees;
    Apply();
}

void MouseLook::Apply() {
    pitch_ = Limit(pitch_, minimumPitch, maximumPitch);
    transform().localRotation = Quaternion::Euler(0, yaw_, 0);
    // Positive pitch looks up, which is a negative turn about the camera's x axis.
    if (GameObject* cam = cameraNode.Get()) cam->transform().localRotation = Quaternion::Euler(-pitch_, 0, 0);
}

} // namespace Engine
