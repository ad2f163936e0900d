#pragma once
// 4x4 matrices for the renderer, column-major as GL takes them. The 3D view is left-handed, as the
// engine's transforms are: x right, y up, z forward (into the screen).
#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Engine::Sdl {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += At(row, k) * b.At(k, col);
                r.At(row, col) = s;
            }
        return r;
    }
    Vector3 TransformPoint(const Vector3& p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }

    // Translation * rotation * scale: what a transform does to its local points.
    static Mat4 Trs(const Vector3& t, const Quaternion& q, const Vector3& s) {
        Vector3 x = q * Vector3{s.x, 0, 0}, y = q * Vector3{0, s.y, 0}, z = q * Vector3{0, 0, s.z};
        Mat4 r;
        r.At(0, 0) = x.x, r.At(1, 0) = x.y, r.At(2, 0) = x.z;
        r.At(0, 1) = y.x, r.At(1, 1) = y.y, r.At(2, 1) = y.z;
        r.At(0, 2) = z.x, r.At(1, 2) = z.y, r.At(2, 2) = z.z;
        r.At(0, 3) = t.x, r.At(1, 3) = t.y, r.At(2, 3) = t.z;
        return r;
    }
    // World to camera space for a camera at `eye` turned by `q` (rigid, so the inverse is the transpose).
    static Mat4 View(const Vector3& eye, const Quaternion& q) {
        Vector3 x = q * Vector3::Right(), y = q * Vector3::Up(), z = q * Vector3::Forward();
        Mat4 r;
        r.At(0, 0) = x.x, r.At(0, 1) = x.y, r.At(0, 2) = x.z, r.At(0, 3) = -Vector3::Dot(x, eye);
        r.At(1, 0) = y.x, r.At(1, 1) = y.y, r.At(1, 2) = y.z, r.At(1, 3) = -Vector3::Dot(y, eye);
        r.At(2, 0) = z.x, r.At(2, 1) = z.y, r.At(2, 2) = z.z, r.At(2, 3) = -Vector3::Dot(z, eye);
        return r;
    }
    // Camera space (looking along +z) to clip space; depth -1 at the near plane, 1 at the far one.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
        Mat4 r;
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        r.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.At(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
        r.At(3, 2) = 1;
        r.At(3, 3) = 0;
        return r;
    }
};

// The matrix that carries normals: rotation times inverse scale (a squashed sphere's normals tilt the
// other way from its surface).
inline void NormalMatrix(const Quaternion& q, const Vector3& s, float out[9]) {
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    Vector3 x = q * Vector3{inv(s.x), 0, 0}, y = q * Vector3{0, inv(s.y), 0}, z = q * Vector3{0, 0, inv(s.z)};
    float cols[9] = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    for (int i = 0; i < 9; ++i)
        out[i] = cols[i];
}

} // namespace Engine::Sdl
