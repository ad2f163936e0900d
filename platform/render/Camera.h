#pragma once
// The viewpoint of the 3D view: a perspective camera looking along its object's forward axis (+z), x to
// the right and y up. The UI is drawn over whatever it shows.
//
// Screen points are pixels with a bottom-left origin, as Input::mousePosition gives them; viewport
// points are 0..1 over the whole screen. The renderer and the rays below use the same projection, so a
// ray through the pointer meets what is drawn under it.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class World;

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The projection values as drawn: sanitized, with the aspect of the current screen.
struct CameraFrustum {
    float fieldOfView; // degrees, vertical
    float nearClip;    // metres
    float farClip;     // metres
    float aspect;      // width / height
};

class Camera : public Component {
public:
    using ListedAs = Camera; // the world keeps a live list of these (World::Listed)
    Color backgroundColor = Color::Rgb255(135, 190, 230); // a soft daytime sky
    float fieldOfView = 60;                               // degrees, vertical; kept within 1..179
    float nearClipPlane = 0.3f;                           // metres
    float farClipPlane = 1000;                            // metres

    // Indoors, through a player's eyes: a near plane close enough that a wall at arm's length is not
    // cut open, and a moderate field of view (wide ones make walking through rooms queasy).
    static constexpr float kFirstPersonNearClip = 0.05f; // metres
    static constexpr float kFirstPersonFieldOfView = 65; // degrees, vertical
    static constexpr float kFirstPersonFarClip = 200;    // metres: a house and its garden
    void SetFirstPersonView() {
        nearClipPlane = kFirstPersonNearClip;
        fieldOfView = kFirstPersonFieldOfView;
        farClipPlane = kFirstPersonFarClip;
    }

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled camera
    // at all; null when the scene has none.
    static Camera* main();
    static Camera* MainOf(const World& world);

    CameraFrustum Frustum() const;
    // From the near plane through a screen point (bottom-left pixels) into the scene. A point that is
    // not a number is logged and read as the screen's centre.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // x, y: bottom-left pixels (or 0..1); z: metres in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    mutable bool warnedFrustum_ = false;
};

} // namespace Engine
