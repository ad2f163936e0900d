/*
 * Turns marked scene objects into a walkable surface in two stages. Collect gathers world-space
 * triangles from colliders, or from the drawn primitive where an object has no collider, and tags
 * them with their area. Build turns the agent's measurements into voxel counts and runs the Recast
 * steps, each working on the result of those before it. The polygon and detail points are then put
 * back onto the source triangles and handed to NavMeshData. A failed build returns null and leaves
 * the reason in the error string.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"

namespace Engine {

// Each triangle brings its own three vertices, so the second one gets indices 3, 4 and 5. The
// three lists must grow together, because Build finds the area of triangle t at areas[t] and its
// corners from triangles[t * 3] on.
void NavMeshBuildInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, NavMeshArea area) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

int NavMeshBuildInput::WalkableCount() const {
    return static_cast<int>(std::count(areas.begin(), areas.end(), NavMeshArea::Walkable));
}

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds local-space triangles of a convex solid through the object's transform, wound so that each
// face's Cross(b - a, c - a) points away from the solid's centre (the side Recast reads as "up").
struct Emitter {
    NavMeshBuildInput& out;
    const Transform& transform;
    NavMeshArea area;

    // A null centre keeps the winding as given, which is needed for open surfaces where no inside
    // exists to turn away from.
    void Tri(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3* solidCentre) {
        Vector3 wa = transform.TransformPoint(a), wb = transform.TransformPoint(b),
                wc = transform.TransformPoint(c);
        // One corner that is not finite would spoil the bounds of the whole build, so the triangle
        // is left out.
        if (!Finite(wa) || !Finite(wb) || !Finite(wc)) return;
        if (solidCentre) {
            Vector3 n = Vector3::Cross(wb - wa, wc - wa);
            Vector3 centroid = (wa + wb + wc) / 3.0f;
            // Tested in world space, so a mirroring scale that reverses the winding is corrected
            // too. On top of a cube about the origin the centroid lies above the centre; a normal
            // pointing down gives a negative product, and swapping two corners turns it up.
            if (Vector3::Dot(n, centroid - transform.TransformPoint(*solidCentre)) < 0) std::swap(wb, wc);
        }
        out.AddTriangle(wa, wb, wc, area);
    }

    void Box(const Vector3& centre, const Vector3& size) {
        Vector3 h = size * 0.5f;
        Vector3 c[8];
        // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is at
        // +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            c[i] = centre + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        // Each row goes round the edge of its face, so the two triangles that share the diagonal
        // from first to third corner cover it exactly. The direction of the round does not matter,
        // as Tri turns the triangles outward.
        static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : kFaces) {
            Tri(c[f[0]], c[f[1]], c[f[2]], &centre);
            Tri(c[f[0]], c[f[2]], c[f[3]], &centre);
        }
    }

    // A solid of revolution about `axis` (0 x, 1 y, 2 z) through `centre`: rings of (radius, offset).
    void Lathe(const Vector3& centre, int axis, const std::vector<std::pair<float, float>>& rings) {
        // Steps of 30 degrees. The corners lie on the circle, so the middle of a flat side is
        // about 3.4% of the radius inside it.
        constexpr int kSegments = 12;
        auto point = [&](float radius, float along, int seg) {
            float a = 6.2831853f * static_cast<float>(seg) / kSegments;
            float u = radius * std::cos(a), v = radius * std::sin(a);
            Vector3 p = axis == 0   ? Vector3{along, u, v}
                        : axis == 2 ? Vector3{u, v, along}
                                    : Vector3{u, along, v};
            return centre + p;
        };
        for (size_t r = 0; r + 1 < rings.size(); ++r)
            for (int s = 0; s < kSegments; ++s) {
                Vector3 a = point(rings[r].first, rings[r].second, s);
                Vector3 b = point(rings[r].first, rings[r].second, s + 1);
                Vector3 c = point(rings[r + 1].first, rings[r + 1].second, s + 1);
                Vector3 d = point(rings[r + 1].first, rings[r + 1].second, s);
                // A ring of radius zero is a single point, where two of the corners coincide. That
                // triangle is left out, and the other one of the pair still closes the tip.
                if (rings[r].first > 1e-6f) Tri(a, b, c, &centre);
                if (rings[r + 1].first > 1e-6f) Tri(a, c, d, &centre);
            }
    }

    void Capsule(const Vector3& centre, int axis, float radius, float height) {
        // Half the straight part between the two caps: 0.5 for a height of 2 and a radius of 0.5.
        // A ball has none, so its equator ring appears twice and the band between adds only
        // triangles without area.
        float half = std::max(height * 0.5f - radius, 0.0f);
        std::vector<std::pair<float, float>> rings;
        constexpr int kStacks = 4; // per half
        // Five rings from the lower pole to the equator, 22.5 degrees apart. At the pole the
        // cosine comes out tiny rather than exactly zero, which is why Lathe compares radii with a
        // small threshold.
        for (int i = 0; i <= kStacks; ++i) {
            float a = -1.5707963f + 1.5707963f * static_cast<float>(i) / kStacks;
            rings.emplace_back(radius * std::cos(a), radius * std::sin(a) - half);
        }
        for (int i = 0; i <= kStacks; ++i) {
            float a = 1.5707963f * static_cast<float>(i) / kStacks;
            rings.emplace_back(radius * std::cos(a), radius * std::sin(a) + half);
        }
        Lathe(centre, axis, rings);
    }

    void Mesh(const CollisionMesh& mesh) {
        // Stops before an incomplete last triple. A triangle with an index outside the vertex list
        // is skipped on its own, and the rest of the mesh is still used.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            int i[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
            bool ok = true;
            for (int k : i)
                ok = ok && k >= 0 && static_cast<size_t>(k) < mesh.vertices.size();
            if (ok)
                Tri(mesh.vertices[static_cast<size_t>(i[0])], mesh.vertices[static_cast<size_t>(i[1])],
                    mesh.vertices[static_cast<size_t>(i[2])], nullptr);
        }
    }

    void Primitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Cube:
            Box({}, {1, 1, 1});
            break;
        case PrimitiveType::Sphere:
            Capsule({}, 1, 0.5f, 1);
            break;
        case PrimitiveType::Capsule:
            Capsule({}, 1, 0.5f, 2);
            break;
        case PrimitiveType::Cylinder:
            // The outer rings have radius zero and close the ends with flat discs at y -1 and 1,
            // so the top can be walked on.
            Lathe({}, 1, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}});
            break;
        case PrimitiveType::Plane: // 10 x 10 m, facing up
            // No centre is passed, so the corner order alone decides the side: the edges (0, 0,
            // 10) and (10, 0, 10) have the cross product (0, 100, 0), which points up.
            Tri({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, nullptr);
            Tri({-5, 0, -5}, {5, 0, 5}, {5, 0, -5}, nullptr);
            break;
        case PrimitiveType::Quad: // 1 x 1 m standing, facing -z
            Tri({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, nullptr);
            Tri({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, nullptr);
            break;
        }
    }
};

// The nearest enabled modifier on the object or above it decides; none leaves the object out.
NavMeshArea AreaOf(const GameObject* go, bool& marked) {
    // Starts at the object itself, so its own modifier wins over those of its parents; a disabled
    // one is passed over and the search continues upwards.
    for (const Transform* t = &go->transform(); t; t = t->Parent())
        if (auto* m = t->gameObject()->GetComponent<NavMeshModifier>(); m && m->Enabled()) {
            marked = true;
            return m->area;
        }
    marked = false;
    return NavMeshArea::Ignore;
}

class Context : public rcContext {
public:
    Context() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Later errors do not overwrite the first, which is nearest to the cause; Build puts it
        // into its own message.
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// Frees a Recast object on every way out of Build, early returns included. Copying is ruled out
// because two owners would free the same object twice. The pointer can be null after a failed
// allocation, so it has to be checked before it is dereferenced.
template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* q) : p(q) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
};

// Voxel heights sit up to two voxels above the floor they came from (rounded up to whole voxels, and a
// voxel of padding in the height mesh). Points are put back onto the walkable triangle right under or
// over them, so agents stand on the floor rather than hover over it.
class FloorSnap {
public:
    // The areas are those left by Recast's slope test, so neither obstacles nor slopes that are
    // too steep become targets for snapping. They are read only here, while the build input is
    // kept by reference and must outlive this object.
    FloorSnap(const NavMeshBuildInput& in, const std::vector<unsigned char>& areas, float reach)
        : in_(in), reach_(reach) {
        float minX = NavMeshData::kInfinity, minZ = NavMeshData::kInfinity;
        float maxX = -NavMeshData::kInfinity, maxZ = -NavMeshData::kInfinity;
        for (size_t t = 0; t < areas.size(); ++t)
            if (areas[t] != RC_NULL_AREA) {
                tris_.push_back(static_cast<int>(t));
                for (int k = 0; k < 3; ++k) {
                    const Vector3& v = Vert(static_cast<int>(t), k);
                    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                    minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
                }
            }
        // Leaves the grid empty, which Snap checks before it computes an index.
        if (tris_.empty()) return;
        minX_ = minX, minZ_ = minZ;
        // The extra cell holds the far edge: a width of 5 m gives 2 + 1 = 3 columns. Beyond 512
        // columns everything farther out shares the last one, both when filling and when looking
        // up, so results stay the same and only the search gets longer.
        w_ = std::clamp(static_cast<int>((maxX - minX) / kCell) + 1, 1, 512);
        h_ = std::clamp(static_cast<int>((maxZ - minZ) / kCell) + 1, 1, 512);
        cells_.resize(static_cast<size_t>(w_ * h_));
        for (int t : tris_) {
            float x0 = NavMeshData::kInfinity, z0 = NavMeshData::kInfinity, x1 = -x0, z1 = -z0;
            for (int k = 0; k < 3; ++k) {
                const Vector3& v = Vert(t, k);
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), z0 = std::min(z0, v.z),
                z1 = std::max(z1, v.z);
            }
            // A triangle is entered in each cell that its bounding box touches, so Snap has to
            // look only in the one cell its point falls into.
            for (int cz = CellZ(z0); cz <= CellZ(z1); ++cz)
                for (int cx = CellX(x0); cx <= CellX(x1); ++cx)
                    cells_[static_cast<size_t>(cz * w_ + cx)].push_back(t);
        }
    }

    // `p` on the nearest walkable triangle vertically within reach; else lowered by `fallbackDrop`.
    Vector3 Snap(Vector3 p, float fallbackDrop) const {
        // The reach serves as the first best distance, so a floor farther away never wins, and y
        // keeps the fallback height unless some triangle is accepted.
        float best = reach_, y = p.y - fallbackDrop;
        if (cells_.empty()) return {p.x, y, p.z};
        for (int t : cells_[static_cast<size_t>(CellZ(p.z) * w_ + CellX(p.x))]) {
            const Vector3 &a = Vert(t, 0), &b = Vert(t, 1), &c = Vert(t, 2);
            // Twice the signed area seen from above. Near zero the triangle is upright or has no
            // area, so it has no single height at a given x and z.
            float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::fabs(d) < 1e-10f) continue;
            // u and v are the weights of a and b, and c gets the rest. With a at (0, 0), b at (1,
            // 0) and c at (0, 1) in x and z, the point (0.25, 0.25) gives u 0.5, v 0.25 and 0.25
            // for c.
            float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
            float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
            // A little slack, so that rounding cannot make both neighbours reject a point on their
            // shared edge.
            constexpr float kEdge = -1e-3f;
            if (u < kEdge || v < kEdge || 1 - u - v < kEdge) continue;
            float ty = u * a.y + v * b.y + (1 - u - v) * c.y;
            // Distances are taken from the original height, not the lowered one, and the limit
            // shrinks with each match, so of two floors above each other the nearer one is chosen.
            if (std::fabs(ty - p.y) < best) best = std::fabs(ty - p.y), y = ty;
        }
        return {p.x, y, p.z};
    }

private:
    static constexpr float kCell = 2; // metres
    const Vector3& Vert(int t, int k) const {
        return in_.vertices[static_cast<size_t>(in_.triangles[static_cast<size_t>(t * 3 + k)])];
    }
    // Clamping sends points outside the bounds to a border cell, so the index stays in range.
    int CellX(float x) const { return std::clamp(static_cast<int>((x - minX_) / kCell), 0, w_ - 1); }
    int CellZ(float z) const { return std::clamp(static_cast<int>((z - minZ_) / kCell), 0, h_ - 1); }

    const NavMeshBuildInput& in_;
    float reach_;
    std::vector<int> tris_;
    float minX_ = 0, minZ_ = 0;
    int w_ = 0, h_ = 0;
    std::vector<std::vector<int>> cells_;
};

} // namespace

NavMeshBuildInput NavMeshBuilder::Collect(World& world, const GameObject* root) {
    NavMeshBuildInput in;
    for (GameObject* go : world.AllObjects(false)) {
        if (root && !go->transform().IsChildOf(&root->transform())) continue;
        bool marked = false;
        NavMeshArea area = AreaOf(go, marked);
        if (!marked || area == NavMeshArea::Ignore) continue;
        Emitter emit{in, go->transform(), area};
        bool hasCollider = false;
        for (Collider* c : go->GetComponents<Collider>()) {
            // Set before the tests below, so an object whose colliders are all passed over, such
            // as a trigger volume, does not come back through its drawn mesh.
            hasCollider = true;
            // Moving bodies and trigger volumes are not part of the floor plan.
            if (!c->Enabled() || c->isTrigger || c->attachedRigidbody()) continue;
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                emit.Box(box->center, box->size);
            } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
                // In local units: the object's scale stretches it as it stretches the drawn ball.
                emit.Capsule(sphere->center, 1, sphere->radius, sphere->radius * 2);
            } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
                // A direction outside 0..2 would name no axis, and a height below two radii would
                // be shorter than its caps; the latter becomes a ball.
                emit.Capsule(capsule->center, std::clamp(capsule->direction, 0, 2), capsule->radius,
                             std::max(capsule->height, capsule->radius * 2));
            } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
                if (mesh->sharedMesh) emit.Mesh(*mesh->sharedMesh);
            }
        }
        if (hasCollider) continue;
        // Reached only by objects without any collider; those with neither collider nor mesh
        // filter add nothing.
        if (auto* f = go->GetComponent<MeshFilter>()) emit.Primitive(f->mesh);
    }
    return in;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildInput& in, const NavMeshBuildSettings& s,
                                                   std::string& error) {
    if (in.WalkableCount() == 0) {
        error = "no walkable geometry (mark floors with a NavMeshModifier)";
        return nullptr;
    }
    // Zero, negative and non-finite settings take the fallback. Radius, climb and slope are
    // handled separately because zero is a usable value for them.
    auto positive = [](float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
    float radius = std::isfinite(s.agentRadius) ? std::max(s.agentRadius, 0.0f) : 0.5f;
    float height = positive(s.agentHeight, 2);
    float climb = std::isfinite(s.agentClimb) ? std::max(s.agentClimb, 0.0f) : 0.4f;
    float slope = std::isfinite(s.agentSlope) ? std::clamp(s.agentSlope, 0.0f, 89.0f) : 45;
    // Unless set, the cell size follows the agent: a radius of 0.5 gives cells about 0.167 m wide
    // and half that in height. A zero radius would give no size at all, hence the fixed 0.1.
    float cs = positive(s.cellSize, radius > 0 ? radius / 3 : 0.1f);
    float ch = positive(s.cellHeight, cs * 0.5f);

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = slope;
    // Whole voxels, without letting 0.5 / (0.5 / 3) = 3.0000001 round up to a fourth.
    constexpr float kSlack = 1e-3f;
    // Height and radius round up and climb rounds down, so voxels do not let the agent into a gap
    // too small or up a step too high. With radius 0.5, height 2, climb 0.4 and default cells this
    // gives 24, 3 and 4 voxels. Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(height / ch - kSlack)));
    cfg.walkableClimb = static_cast<int>(std::floor(climb / ch + kSlack));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs - kSlack));
    cfg.maxEdgeLen = static_cast<int>(positive(s.maxEdgeLength, 12) / cs);
    cfg.maxSimplificationError = positive(s.maxSimplificationError, 1.3f);
    // Square metres divided by the area of one cell: 2 square metres with cells of 0.5 m become 8.
    cfg.minRegionArea = static_cast<int>(std::max(s.minRegionArea, 0.0f) / (cs * cs));
    cfg.mergeRegionArea = 400; // voxels: regions smaller than this join a neighbour (fewer slivers)
    cfg.maxVertsPerPoly = NavMeshData::kMaxPolyVerts;
    cfg.detailSampleDist = positive(s.detailSampleDistance, 6) * cs;
    cfg.detailSampleMaxError = positive(s.detailSampleMaxError, 1) * ch;
    // Recast takes a sample distance of either 0 or at least 0.9; six cells of 0.1 m would give
    // 0.6, which is raised.
    if (cfg.detailSampleDist < 0.9f) cfg.detailSampleDist = 0.9f;

    std::vector<float> verts(in.vertices.size() * 3);
    for (size_t i = 0; i < in.vertices.size(); ++i) {
        verts[i * 3] = in.vertices[i].x;
        verts[i * 3 + 1] = in.vertices[i].y;
        verts[i * 3 + 2] = in.vertices[i].z;
    }
    const int nv = static_cast<int>(in.vertices.size());
    const int nt = in.TriangleCount();
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += height; // headroom over the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as double because the product of two int sizes can overflow: 50000 x 50000 is
    // already more than an int holds.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<double>(cfg.width) * cfg.height > 16e6) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "the geometry spans %d x %d voxels of %.3f m; too large or empty",
                      cfg.width, cfg.height, static_cast<double>(cs));
        error = buf;
        return nullptr;
    }

    Context ctx;
    // Everything starts as not walkable, so a triangle that no call below marks still goes into
    // the height field and takes up space there, but offers no floor.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    // Walkable triangles are walked where flat enough; obstacle ones stay blocking (null area).
    for (int t = 0; t < nt;) {
        // Finds a run of triangles with the same area, since the marking call takes one unbroken
        // range. Two walkable ones, an obstacle and another walkable one make three runs and two
        // calls.
        int end = t;
        while (end < nt && in.areas[static_cast<size_t>(end)] == in.areas[static_cast<size_t>(t)])
            ++end;
        if (in.areas[static_cast<size_t>(t)] == NavMeshArea::Walkable)
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv,
                                    in.triangles.data() + t * 3, end - t, areas.data() + t);
        t = end;
    }

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!solid.p || !chf.p || !cset.p || !pmesh.p || !dmesh.p) {
        error = "out of memory";
        return nullptr;
    }
    // The chain stops at the first failing step, so no step works on a result that was not built.
    bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts.data(), nv, in.triangles.data(), areas.data(), nt, *solid,
                                   cfg.walkableClimb);
    if (ok) {
        // This pass makes low steps walkable again, so it has to come first; the two after it take
        // walkability away at ledges and under low ceilings, and it could undo part of that.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        // Erosion draws the edges in by the agent's radius, so paths can treat the agent as a
        // point. It has to come before the distance field and the regions, which are built from
        // what it leaves.
        ok =
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (!ok) {
        error =
            "the surface could not be built: " + (ctx.firstError.empty() ? "unknown error" : ctx.firstError);
        return nullptr;
    }

    const rcPolyMesh& pm = *pmesh;
    // The reach of 2.5 voxels covers the lift of up to two and stays short enough to leave other
    // storeys alone: about 0.21 m with cells 0.083 m high.
    FloorSnap snap(in, areas, 2.5f * ch);
    std::vector<Vector3> outVerts(static_cast<size_t>(pm.nverts));
    for (int i = 0; i < pm.nverts; ++i) {
        const unsigned short* v = &pm.verts[i * 3];
        // Vertices are stored as whole voxels from the minimum corner: a count of 12 with cells of
        // 0.25 m lies 3 m in. A vertex with no floor in reach keeps its height, hence the drop of
        // 0.
        outVerts[static_cast<size_t>(i)] =
            snap.Snap({pm.bmin[0] + v[0] * pm.cs, pm.bmin[1] + v[1] * pm.ch, pm.bmin[2] + v[2] * pm.cs}, 0);
    }
    std::vector<std::vector<int>> polys(static_cast<size_t>(pm.npolys));
    std::vector<std::vector<Vector3>> detail(static_cast<size_t>(pm.npolys));
    const rcPolyMeshDetail& dm = *dmesh;
    for (int i = 0; i < pm.npolys; ++i) {
        // A polygon takes 2 * nvp entries: first its vertices, then as many about its neighbours,
        // which are not read here. One with fewer vertices ends at the null index.
        const unsigned short* p = &pm.polys[i * 2 * pm.nvp];
        for (int j = 0; j < pm.nvp && p[j] != RC_MESH_NULL_IDX; ++j)
            polys[static_cast<size_t>(i)].push_back(p[j]);
        if (i < dm.nmeshes) {
            // m[0] is the polygon's first detail vertex, m[2] its first triangle and m[3] the
            // number of triangles. Corner indices count from m[0], not from the start of the whole
            // vertex list.
            const unsigned int* m = &dm.meshes[i * 4];
            for (unsigned int t = 0; t < m[3]; ++t) {
                // Four bytes per triangle: three corners and a flag byte, which is not used.
                const unsigned char* tri = &dm.tris[(m[2] + t) * 4];
                for (int k = 0; k < 3; ++k) {
                    const float* dv = &dm.verts[(m[0] + tri[k]) * 3];
                    // Detail points carry the extra voxel of padding, so without a floor in reach
                    // they are lowered by one voxel height.
                    detail[static_cast<size_t>(i)].push_back(snap.Snap({dv[0], dv[1], dv[2]}, ch));
                }
            }
        }
    }
    auto data = std::make_shared<NavMeshData>();
    data->onSurfaceVertical = height;
    data->Build(std::move(outVerts), polys, detail);
    // Recast can succeed and still leave no polygons: a floor 0.8 m wide vanishes when a radius of
    // 0.5 is taken off both sides.
    if (data->Empty()) {
        error = "no surface is left once the agent's size, climb and slope are applied";
        return nullptr;
    }
    return data;
}

} // namespace Engine
