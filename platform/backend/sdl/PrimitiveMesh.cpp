/*
 * Builds the vertices and indices of one built-in shape per call, with no state kept between
 * calls. All shapes go through a Builder, which appends to its mesh and hands back the index of
 * the vertex just added, so vertices are added before the triangles that name them. Flat shapes
 * are rectangles from Face, while round ones step around the y axis in fixed segments.
 */
#include "platform/backend/sdl/PrimitiveMesh.h"

#include <cmath>

#include "platform/core/Vector3.h"

namespace Engine::Sdl {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24; // around
constexpr int kRings = 16;    // pole to pole

struct Builder {
    PrimitiveMesh mesh;
    // The index is 16-bit, so one mesh can address at most 65536 vertices; the largest here, the
    // capsule, has 18 rows of 25, or 450.
    uint16_t Vertex(Vector3 p, Vector3 n) {
        for (float v : {p.x, p.y, p.z, n.x, n.y, n.z})
            mesh.vertices.push_back(v);
        return static_cast<uint16_t>(mesh.VertexCount() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // Corners must come in order around the rim, because the split runs along the diagonal from a
    // to c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// A rectangle centred on `centre`, spanned by the half-axes `u` and `v`, facing `n`.
void Face(Builder& b, Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
    uint16_t i0 = b.Vertex(centre - u - v, n), i1 = b.Vertex(centre + u - v, n);
    uint16_t i2 = b.Vertex(centre + u + v, n), i3 = b.Vertex(centre - u + v, n);
    b.Quad(i0, i1, i2, i3);
}

// Each face gets four vertices of its own, 24 in all, because a corner shared by three faces would
// need three different normals.
void Cube(Builder& b) {
    const float h = 0.5f;
    Face(b, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    Face(b, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    Face(b, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    Face(b, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    Face(b, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    Face(b, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it: 0 makes
// a sphere, 0.5 a capsule 2 m tall.
void RoundBody(Builder& b, float stretch) {
    const float r = 0.5f;
    // Two equator rows when stretched, so the straight middle gets flat-sided normals.
    std::vector<std::pair<float, float>> rows; // polar angle, y offset
    for (int ring = 0; ring <= kRings; ++ring) {
        float theta = kPi * static_cast<float>(ring) / kRings;
        bool upper = ring <= kRings / 2;
        rows.emplace_back(theta, upper ? stretch : -stretch);
        // The equator (ring 8 of 16) is added twice with the same angle, once raised and once
        // lowered. Both rows have horizontal normals, and the quads between them form the
        // capsule's straight wall from y = 0.5 to -0.5.
        if (stretch > 0 && ring == kRings / 2) rows.emplace_back(theta, -stretch);
    }
    const uint16_t start = static_cast<uint16_t>(b.mesh.VertexCount());
    for (auto [theta, dy] : rows)
        for (int s = 0; s <= kSegments; ++s) {
            // The last step repeats the first position at a full turn, so a row holds 25 vertices
            // for 24 segments and no quad has to wrap its indices.
            float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.Vertex(Vector3{n.x * r, n.y * r + dy, n.z * r}, n);
        }
    const uint16_t stride = kSegments + 1;
    for (size_t row = 0; row + 1 < rows.size(); ++row)
        for (int s = 0; s < kSegments; ++s) {
            // With start 0, row 1 and segment 2 give 1 * 25 + 2 = 27.
            auto at = [&](size_t rr, int ss) { return static_cast<uint16_t>(start + rr * stride + ss); };
            b.Quad(at(row, s), at(row, s + 1), at(row + 1, s + 1), at(row + 1, s));
        }
}

void Cylinder(Builder& b) {
    const float r = 0.5f, h = 1.0f;
    const uint16_t side = static_cast<uint16_t>(b.mesh.VertexCount());
    for (int s = 0; s <= kSegments; ++s) {
        float phi = 2 * kPi * static_cast<float>(s) / kSegments;
        Vector3 n{std::cos(phi), 0, std::sin(phi)};
        b.Vertex({n.x * r, h, n.z * r}, n);
        b.Vertex({n.x * r, -h, n.z * r}, n);
    }
    for (int s = 0; s < kSegments; ++s) {
        // Side vertices alternate top and bottom, so segment 3 starts at offset 6 and joins 6, 8,
        // 9 and 7.
        uint16_t a = static_cast<uint16_t>(side + 2 * s);
        b.Quad(a, static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 1));
    }
    for (float y : {h, -h}) {
        Vector3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        // The caps have their own rim vertices, since their normals point along y while the side's
        // point outwards.
        uint16_t centre = b.Vertex({0, y, 0}, n);
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            b.Vertex({std::cos(phi) * r, y, std::sin(phi) * r}, n);
        }
        for (int s = 0; s < kSegments; ++s)
            b.Triangle(centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s));
    }
}

} // namespace

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube:
        Cube(b);
        break;
    case PrimitiveType::Sphere:
        RoundBody(b, 0);
        break;
    case PrimitiveType::Capsule:
        RoundBody(b, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        Cylinder(b);
        break;
    case PrimitiveType::Plane:
        Face(b, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
        break;
    case PrimitiveType::Quad:
        Face(b, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
        break;
    }
    // The move is needed because a member of a local is not moved implicitly on return; without it
    // both vectors would be copied.
    return std::move(b.mesh);
}

} // namespace Engine::Sdl
