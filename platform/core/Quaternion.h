/*
 * Holds a rotation as x, y, z, w, builds it from angles in degrees, chains rotations by
 * multiplication and turns vectors with them. Turning a vector and Inverse rely on unit length, so
 * values filled in by hand must already be normalized.
 */
#pragma once
#include "platform/core/Vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Degrees, applied z, then x, then y (roll, pitch, yaw), as a level designer expects.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        constexpr float toRad = 3.14159265358979f / 180.0f;
        float hx = xDeg * toRad * 0.5f, hy = yDeg * toRad * 0.5f, hz = zDeg * toRad * 0.5f;
        Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
        Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
        Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
        // The rightmost factor turns a vector first, so qz stands last.
        return qy * qx * qz;
    }

    static Quaternion AngleAxis(float deg, const Vector3& axis) {
        Vector3 n = axis.Normalized();
        // Half the angle, in radians: 90 degrees gives h = 0.785 and s = 0.707.
        float h = deg * 3.14159265358979f / 360.0f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    constexpr Vector3 operator*(const Vector3& v) const {
        // v' = q v q*, expanded.
        Vector3 u{x, y, z};
        // For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0) and the sum below comes to
        // (0, 1, 0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quaternion&) const = default;
};

} // namespace Engine
