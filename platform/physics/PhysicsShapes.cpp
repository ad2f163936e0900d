// Bullet shapes from collider descriptions. Scale is baked into the shape (rebuilt when it changes), so
// every shape is in world units and a body's compound needs no scaling of its own.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/physics/PhysicsInternal.h"

namespace Engine::PhysicsDetail {

namespace {

constexpr float kMinExtent = 1e-4f; // a collider scaled to nothing stays a speck, not a broken shape
constexpr float kPi = 3.14159265358979f;

// Callers pass absolute values that were checked to be finite: a negative number would shrink to
// the minimum, and NaN would pass straight through.
float Dim(float v) {
    return std::max(v, kMinExtent);
}

// Triangle-sum volume of a closed mesh; falls back to the bounding box for open or flat ones.
float MeshVolume(const std::vector<btVector3>& v, const std::vector<int>& tri) {
    // Each triangle adds six times the signed volume of the tetrahedron it forms with the origin.
    // In a closed mesh with consistent winding the parts outside cancel, wherever the origin lies:
    // a unit cube sums to 6 or -6 and gives 1. The sum is a double because large terms of opposite
    // sign may cancel. Indices must already be in range.
    double sum = 0;
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        sum += v[size_t(tri[i])].dot(v[size_t(tri[i + 1])].cross(v[size_t(tri[i + 2])]));
    double vol = std::abs(sum) / 6.0;
    // An empty vertex list returns 0 here, which also protects the read of v[0] below.
    if (vol > 1e-9 || v.empty()) return static_cast<float>(vol);
    btVector3 lo = v[0], hi = v[0];
    for (const btVector3& p : v) {
        lo.setMin(p);
        hi.setMax(p);
    }
    btVector3 e = hi - lo;
    // Flat axes count as kMinExtent, so the volume stays above zero: a 2 by 3 sheet gives 2 * 3 *
    // 0.0001 = 0.0006.
    return std::max(e.x(), kMinExtent) * std::max(e.y(), kMinExtent) * std::max(e.z(), kMinExtent);
}

} // namespace

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Compares the stored bits, so a NaN equals the same NaN, while 0 and -0 count as different.
bool SameBits(float a, float b) {
    uint32_t x, y; // memcpy rather than bit_cast: the browser build's C++ library lacks it
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// Covers the description only. World scale and the forBody choice also shape the result of
// BuildShape, so a caller deciding whether to rebuild has to compare those as well.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && SameBits(a.center, b.center) && SameBits(a.size, b.size) &&
           SameBits(a.radius, b.radius) && SameBits(a.height, b.height) && a.direction == b.direction &&
           a.mesh == b.mesh && a.convex == b.convex;
}

// Uses the signed scale, unlike the sizes in BuildShape: a centre at x = 1 under a scale of -2
// lands at x = -2, on the mirrored side. BuildShape leaves the centre out of the shape, so the
// caller must apply this offset.
Vector3 ScaledCenter(const ColliderShape& desc, const Vector3& scale) {
    return Vector3::Scale(desc.center, scale);
}

// Problems fall into two groups: those that push a warning and return leave `out` empty, the
// others push a warning and build from a corrected value. One call can add several warnings.
// forBody matters only for meshes.
void BuildShape(const ColliderShape& d, const Vector3& scale, bool forBody, ShapeHolder& out,
                std::vector<ShapeWarning>& warn) {
    // Clearing first means that each early return below leaves an empty holder, not the previous
    // shape.
    out.Reset();
    if (!IsFinite(scale) || !IsFinite(d.center)) {
        warn.push_back({kShapeNotANumber, "its scale or centre is not a number; it is left out of physics"});
        return;
    }
    // Box, sphere and capsule are symmetric, so a mirrored scale changes nothing but the sign. The
    // mesh case uses the signed scale instead.
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};

    switch (d.kind) {
    case ColliderKind::Box: {
        if (!IsFinite(d.size)) {
            warn.push_back({kShapeNotANumber, "its size is not a number; it is left out of physics"});
            return;
        }
        if (d.size.x < 0 || d.size.y < 0 || d.size.z < 0)
            warn.push_back({kShapeNegativeSize, "its size has a negative part; the absolute size is used"});
        // Bullet takes half extents: a size of 2 at scale 3 gives 3.
        btVector3 half(Dim(std::abs(d.size.x) * s.x * 0.5f), Dim(std::abs(d.size.y) * s.y * 0.5f),
                       Dim(std::abs(d.size.z) * s.z * 0.5f));
        auto box = std::make_unique<btBoxShape>(half);
        // Bullet keeps the margin inside the box but rounds its edges by it: kept small, so overlap tests
        // stay true to the corners, and thinner still for a thin tile.
        float smallest = std::min({half.x(), half.y(), half.z()});
        // Half extents of 1, 1 and 0.02 give a margin of 0.002; from a smallest half extent of 0.1
        // upwards it stays at 0.01.
        box->setMargin(std::min(0.01f, 0.1f * smallest));
        out.volume = 8 * half.x() * half.y() * half.z();
        out.shape = std::move(box);
        return;
    }
    case ColliderKind::Sphere: {
        if (!std::isfinite(d.radius)) {
            warn.push_back({kShapeNotANumber, "its radius is not a number; it is left out of physics"});
            return;
        }
        if (d.radius < 0)
            warn.push_back({kShapeNegativeSize, "its radius is negative; its absolute value is used"});
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        float r = Dim(std::abs(d.radius) * std::max({s.x, s.y, s.z}));
        out.volume = 4.0f / 3.0f * kPi * r * r * r;
        out.shape = std::make_unique<btSphereShape>(r);
        return;
    }
    case ColliderKind::Capsule: {
        if (!std::isfinite(d.radius) || !std::isfinite(d.height)) {
            warn.push_back(
                {kShapeNotANumber, "its radius or height is not a number; it is left out of physics"});
            return;
        }
        if (d.radius < 0 || d.height < 0)
            warn.push_back(
                {kShapeNegativeSize, "its radius or height is negative; absolute values are used"});
        int axis = d.direction;
        if (axis < 0 || axis > 2) {
            warn.push_back({kShapeDirection, "its direction " + std::to_string(d.direction) +
                                                 " is not 0, 1 or 2 (x, y, z); 1 (y) is used"});
            axis = 1;
        }
        float sa[3] = {s.x, s.y, s.z};
        // The two axes across the capsule, found by wrapping round: for axis 1 they are 2 and 0.
        // The larger scale wins, as the cross-section has to stay round.
        float across = std::max(sa[(axis + 1) % 3], sa[(axis + 2) % 3]);
        float r = Dim(std::abs(d.radius) * across);
        // The height counts from tip to tip, while Bullet wants only the straight part between the
        // cap centres: radius 0.5 and height 2 leave 1.
        float cylinder = std::abs(d.height) * sa[axis] - 2 * r;
        // The two half-sphere caps together make one full sphere.
        out.volume = 4.0f / 3.0f * kPi * r * r * r;
        // No straight part is left when the height is at most about twice the radius. The radius
        // wins then: radius 0.5 and height 0.8 give a sphere 1 across.
        if (cylinder <= kMinExtent) {
            out.shape = std::make_unique<btSphereShape>(r);
            return;
        }
        out.volume += kPi * r * r * cylinder;
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return;
    }
    case ColliderKind::Mesh: {
        if (!d.mesh) {
            warn.push_back({kShapeMeshMissing, "it has no mesh; it is left out of physics"});
            return;
        }
        const CollisionMesh& m = *d.mesh;
        std::vector<btVector3> verts;
        verts.reserve(m.vertices.size());
        for (const Vector3& v : m.vertices) {
            // One bad vertex drops the whole mesh, even if no triangle uses it, because the hull
            // below is built from all the vertices.
            if (!IsFinite(v)) {
                warn.push_back(
                    {kShapeNotANumber, "a mesh vertex is not a number; it is left out of physics"});
                return;
            }
            verts.push_back(ToBt(Vector3::Scale(v, scale)));
        }
        if (m.triangles.size() % 3 != 0)
            warn.push_back({kShapeMeshTail, "its triangle list holds " + std::to_string(m.triangles.size()) +
                                                " indices, not a multiple of 3; the last ones are ignored"});
        // A mirrored scale turns triangles inside out; swapping two corners keeps the front face outside.
        const bool mirrored = ((scale.x < 0) != (scale.y < 0)) != (scale.z < 0);
        std::vector<int> tri;
        tri.reserve(m.triangles.size());
        bool badIndex = false;
        const int n = static_cast<int>(verts.size());
        for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
            int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
            // Only the offending triangle is skipped. The check protects the unchecked indexing in
            // MeshVolume and addTriangle.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                badIndex = true;
                continue;
            }
            // Only an odd number of negative axes flips the winding: scale (-1, 1, 1) swaps the
            // corners, (-1, -1, 1) does not.
            if (mirrored) std::swap(b, c);
            tri.insert(tri.end(), {a, b, c});
        }
        if (badIndex)
            warn.push_back({kShapeMeshIndices, "some triangles index past its " + std::to_string(n) +
                                                   " vertices; those triangles are ignored"});
        if (forBody && !d.convex)
            warn.push_back({kShapeMeshConcaveOnBody,
                            "it is not convex but moves with a Rigidbody; its convex hull is used"});
        // The hull needs vertices only, so a mesh without usable triangles still gets a shape
        // here, and MeshVolume then falls back to its bounding box.
        if (d.convex || forBody) {
            if (verts.empty()) {
                warn.push_back({kShapeMeshEmpty, "its mesh has no vertices; it is left out of physics"});
                return;
            }
            auto hull = std::make_unique<btConvexHullShape>();
            for (const btVector3& v : verts)
                hull->addPoint(v, false);
            // The points were added with the bounds update switched off, so the box is computed
            // once here; without this call the hull would keep outdated bounds.
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(0.005f); // Bullet grows hulls by their margin; keep that close to the mesh
            // Measured on the mesh's own triangles, so a concave mesh counts with less volume than
            // the hull that stands in for it.
            out.volume = MeshVolume(verts, tri);
            out.shape = std::move(hull);
            return;
        }
        if (tri.empty()) {
            warn.push_back({kShapeMeshEmpty, "its mesh has no usable triangles; it is left out of physics"});
            return;
        }
        // 32-bit indices, and three floats per vertex instead of four.
        out.triangles = std::make_unique<btTriangleMesh>(true, false);
        for (size_t i = 0; i < tri.size(); i += 3)
            out.triangles->addTriangle(verts[size_t(tri[i])], verts[size_t(tri[i + 1])],
                                       verts[size_t(tri[i + 2])]);
        // The shape keeps a plain pointer to the triangles, which is why the holder owns both. The
        // flag turns on the compressed bounding tree.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
        // forBody is false here, so there is no body mass to share out by volume.
        out.volume = 0;
        return;
    }
    }
}

} // namespace Engine::PhysicsDetail
