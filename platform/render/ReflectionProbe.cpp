/*
 * Sums the point lights standing inside a box into one stored ambient colour, and picks the probe
 * whose box governs a point. Bounds works the box out from the transform on every call, so
 * Contains, the capture and Covering follow an object that moves. The stored colour stays as it
 * was until RenderProbe runs again.
 */
#include "platform/render/ReflectionProbe.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"

namespace Engine {

namespace {
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void ReflectionProbe::OnEnable() {
    // Enabling again keeps the earlier capture.
    if (renders_ == 0) RenderProbe();
}

void ReflectionProbe::Bounds(Vector3& lo, Vector3& hi) const {
    Vector3 s = Vector3::Scale(size, transform().LossyScale());
    // The absolute value keeps lo at or below hi under a negative scale: size 10 scaled by -2
    // gives a half extent of 10.
    Vector3 half{std::fabs(Finite(s.x, 0)) / 2, std::fabs(Finite(s.y, 0)) / 2, std::fabs(Finite(s.z, 0)) / 2};
    Vector3 c = transform().Position() + center;
    lo = c - half;
    hi = c + half;
}

bool ReflectionProbe::Contains(Vector3 p) const {
    Vector3 lo, hi;
    Bounds(lo, hi);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

int ReflectionProbe::RenderProbe() {
    float share = Finite(lightShare, 0);
    float k = Finite(intensity, 1);
    Color sum = baseAmbient;
    if (gameObject()) {
        for (const Light* l : Light::ActiveLights(world())) {
            // The sun has no place; its light reaches every room alike and is not the room's own.
            if (l->type != LightType::Point || !Contains(l->transform().Position())) continue;
            float w = l->SafeIntensity() * share;
            sum.r += l->color.r * w;
            sum.g += l->color.g * w;
            sum.b += l->color.b * w;
        }
    }
    // With the defaults, one white light whose SafeIntensity() is 2 adds 0.5 to 0.15, giving 0.65.
    // fmax also turns a NaN channel into 0.
    ambient_ = {std::fmax(sum.r * k, 0.0f), std::fmax(sum.g * k, 0.0f), std::fmax(sum.b * k, 0.0f), 1};
    return ++renders_;
}

const ReflectionProbe* ReflectionProbe::Covering(const World& world, Vector3 point) {
    std::vector<const ReflectionProbe*> probes;
    for (const ReflectionProbe* p : world.FindObjectsOfType<ReflectionProbe>())
        probes.push_back(p);
    return Covering(probes, point);
}

const ReflectionProbe* ReflectionProbe::Covering(const std::vector<const ReflectionProbe*>& probes,
                                                 Vector3 point) {
    const ReflectionProbe* best = nullptr;
    float bestVolume = 0;
    for (const ReflectionProbe* p : probes) {
        if (!p->Contains(point)) continue;
        Vector3 lo, hi;
        p->Bounds(lo, hi);
        Vector3 d = hi - lo;
        float volume = d.x * d.y * d.z;
        // Equal volumes keep the earlier probe in the list.
        if (!best || volume < bestVolume) {
            best = p;
            bestVolume = volume;
        }
    }
    return best;
}

} // namespace Engine
