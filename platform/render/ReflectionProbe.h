#pragma once
// A room's light, captured: a box (world axes) that, when it renders, sums the lights standing inside
// it into one ambient term. Meshes whose centre lies in the box are lit by that term instead of the
// scene's general ambient light, so a room whose lamp is off looks darker once its probe re-renders,
// and brighter when the lamp comes back on. The capture changes only when RenderProbe() runs (and
// when the probe is first enabled), as a baked capture does; switching a lamp without re-rendering
// leaves the room's ambient as it was.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class World;

class ReflectionProbe : public Component {
public:
    using ListedAs = ReflectionProbe; // the world keeps a live list of these (World::Listed)
    // The light every surface gets where no probe covers it (scale of the material's colour).
    static constexpr float kSceneAmbient = 0.3f;

    Vector3 center{0, 0, 0};  // metres from the object's position, world axes
    Vector3 size{10, 10, 10}; // metres, world axes; scaled by the object's scale
    // What the room gets with every light in it off.
    Color baseAmbient{0.15f, 0.15f, 0.15f};
    // How much of a light inside the box spreads through the room as ambient light, per unit of
    // intensity.
    float lightShare = 0.25f;
    float intensity = 1; // scales the whole capture

    void OnEnable() override;

    // Captures the lights now inside the box: enabled point lights on active objects whose position
    // lies in it. Returns how many renders this probe has done.
    int RenderProbe();
    // The captured term, as a renderer multiplies a material's colour with it (not clamped: two bright
    // lamps may light a room past 1).
    Color ambient() const { return ambient_; }
    int renderCount() const { return renders_; }

    bool Contains(Vector3 worldPoint) const;
    // The box's corners in world space.
    void Bounds(Vector3& lo, Vector3& hi) const;
    // The enabled probe on an active object whose box holds `point`, the smallest box when several do;
    // null when none does.
    static const ReflectionProbe* Covering(const World& world, Vector3 point);
    // The same among `probes` (a renderer gathers them once a frame).
    static const ReflectionProbe* Covering(const std::vector<const ReflectionProbe*>& probes, Vector3 point);

private:
    Color ambient_{kSceneAmbient, kSceneAmbient, kSceneAmbient};
    int renders_ = 0;
};

} // namespace Engine
