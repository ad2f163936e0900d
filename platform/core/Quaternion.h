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

    // The rotation whose forward (+z) axis points along `forward` and whose up axis leans towards `up`.
    // A zero `forward` gives the identity; a `forward` along `up` picks world forward (or right) as up.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up()) {
        const Vector3 f = forward.Normalized();
        if (f.SqrMagnitude() < 0.5f) return Identity();
        Vector3 r = Vector3::Cross(up, f).Normalized();
        if (r.SqrMagnitude() < 0.5f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        if (r.SqrMagnitude() < 0.5f) r = Vector3::Cross(Vector3::Right(), f).Normalized();
        const Vector3 u = Vector3::Cross(f, r);
        // The matrix with columns r, u, f, turned into a quaternion by its largest diagonal term.
        const float m00 = r.x, m01 = u.x, m02 = f.x;
        const float m10 = r.y, m11 = u.y, m12 = f.y;
        const float m20 = r.z, m21 = u.z, m22 = f.z;
        const float trace = m00 + m11 + m22;
        Quaternion q;
        if (trace > 0) {
            const float s = 0.5f / std::sqrt(trace + 1);
            q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
        } else if (m00 > m11 && m00 > m22) {
            const float s = 2 * std::sqrt(1 + m00 - m11 - m22);
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            const float s = 2 * std::sqrt(1 + m11 - m00 - m22);
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            const float s = 2 * std::sqrt(1 + m22 - m00 - m11);
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q;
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
