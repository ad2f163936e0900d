/*
 * Chooses a world's camera and converts points between screen pixels, viewport fractions (0 to 1
 * across the view) and world space. The screen methods only scale by the current screen size and
 * hand over to the viewport ones. Both viewport directions take their lens from Frustum(), so they
 * agree with each other even when the designer fields are unusable.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace Engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? MainOf(*w) : nullptr;
}

// A tagged camera wins wherever it stands in the list; otherwise the first listed one serves, or
// null when there is none.
Camera* Camera::MainOf(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.Listed<Camera>()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// Corrects a copy and leaves the designer fields as they are. The near plane is settled before the
// far one, which is checked against the corrected value.
CameraFrustum Camera::Frustum() const {
    CameraFrustum f{fieldOfView, nearClipPlane, farClipPlane, 1};
    bool fixed = false;
    // The negated test also catches not-a-number, which fails every comparison: 200 becomes 179,
    // not-a-number becomes 60.
    if (!(f.fieldOfView >= 1 && f.fieldOfView <= 179)) {
        f.fieldOfView = std::isfinite(f.fieldOfView) ? std::clamp(f.fieldOfView, 1.0f, 179.0f) : 60.0f;
        fixed = true;
    }
    if (!(f.nearClip > 0 && std::isfinite(f.nearClip))) {
        f.nearClip = 0.3f;
        fixed = true;
    }
    if (!(f.farClip > f.nearClip && std::isfinite(f.farClip))) {
        // Doubling keeps far beyond a large near plane: near 600 with far 100 gives 1200.
        f.farClip = std::max(f.nearClip * 2, 1000.0f);
        fixed = true;
    }
    if (fixed && !warnedFrustum_) {
        warnedFrustum_ = true; // read every frame; one line is enough
        Debug::LogWarning("Camera '" + Name() + "': field of view " + std::to_string(fieldOfView) +
                          ", clip planes " + std::to_string(nearClipPlane) + ".." +
                          std::to_string(farClipPlane) + " are not usable; drawn with " +
                          std::to_string(f.fieldOfView) + ", " + std::to_string(f.nearClip) + ".." +
                          std::to_string(f.farClip));
    }
    ScreenSize s = InputSystem::ScreenOf(world());
    f.aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    return f;
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        Debug::LogWarning("Camera '" + Name() +
                          "': a ray through a point that is not a number; the centre is used");
        v = {0.5f, 0.5f, 0};
    }
    CameraFrustum f = Frustum();
    float t = std::tan(f.fieldOfView * kDegToRad * 0.5f);
    // The point on the near plane, in the camera's own axes.
    Vector3 local{(v.x * 2 - 1) * t * f.aspect * f.nearClip, (v.y * 2 - 1) * t * f.nearClip, f.nearClip};
    const Transform& tr = transform();
    Quaternion q = tr.Rotation();
    Vector3 onNear = tr.Position() + q * local;
    // The ray starts on the near plane, not at the camera, so anything nearer than that plane is
    // skipped.
    return {onNear, (q * local).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
    ScreenSize s = InputSystem::ScreenOf(world());
    return ViewportPointToRay({p.x / static_cast<float>(s.width), p.y / static_cast<float>(s.height), 0});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    CameraFrustum f = Frustum();
    const Transform& tr = transform();
    Vector3 local = tr.Rotation().Inverse() * (w - tr.Position());
    float t = std::tan(f.fieldOfView * kDegToRad * 0.5f);
    // Behind the camera the division flips the point, as a projection does; z tells the caller.
    float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    // With a 90 degree view and aspect 2, local (1, 0, 0.5) gives x = (1 / (0.5 * 1 * 2) + 1) / 2
    // = 1, the right edge. The returned z is the unclamped depth.
    return {(local.x / (z * t * f.aspect) + 1) * 0.5f, (local.y / (z * t) + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    ScreenSize s = InputSystem::ScreenOf(world());
    Vector3 v = WorldToViewportPoint(w);
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

} // namespace Engine
