#pragma once
// A baked walkable surface and the queries on it: convex polygons (wound counter-clockwise seen from
// above), their neighbours across shared edges, a height mesh per polygon, and a grid over the ground
// plane for point look-ups. Built once by NavMeshBuilder; read-only afterwards, except for the scratch
// space the path search reuses (queries are for the main thread).
//
// Paths: A* over the polygons (costs between edge midpoints), then the funnel pass over the portal edges
// of the polygon corridor for the shortest straight path inside it. Heights come from the height mesh,
// so points on a path or under an agent sit on the surface.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Vector3.h"

namespace Engine {

enum class NavMeshPathStatus : uint8_t {
    Complete, // reaches the asked end point
    Partial,  // ends at the nearest point that can be reached from the start
    Invalid,  // no surface near the start
};

struct NavMeshPath {
    std::vector<Vector3> corners; // start, the turns, the end; on the surface
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

struct NavMeshHit {
    Vector3 position; // on the surface
    float distance = 0;
    int polygon = -1;
    bool hit = false;
};

class NavMeshData {
public:
    static constexpr int kMaxPolyVerts = 6;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    struct Poly {
        uint32_t firstVert = 0; // into polyVerts
        uint8_t vertCount = 0;
        uint32_t firstTri = 0; // into detailTris, three points a triangle
        uint16_t triCount = 0;
        int32_t neighbours[kMaxPolyVerts]; // across edge i (vertex i to i + 1); -1 on the boundary
        int32_t island = 0;                // polygons with the same island reach each other
        Vector3 center;
        float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    };

    // Built from raw polygons (any winding, vertex indices into `verts`) and, per polygon, triangles of
    // its height mesh (three world points each; empty uses the polygon itself).
    void Build(std::vector<Vector3> verts, const std::vector<std::vector<int>>& polys,
               const std::vector<std::vector<Vector3>>& heightTris);

    bool Empty() const { return polys_.empty(); }
    int PolyCount() const { return static_cast<int>(polys_.size()); }
    int IslandCount() const { return islands_; }
    const Poly& PolyAt(int i) const { return polys_[static_cast<size_t>(i)]; }
    Vector3 PolyVertex(int poly, int i) const {
        return verts_[polyVerts_[polys_[static_cast<size_t>(poly)].firstVert + static_cast<uint32_t>(i)]];
    }
    // World-space triangles of the height mesh, for a debug view and tests.
    const std::vector<Vector3>& HeightTriangles() const { return detailTris_; }
    float TotalArea() const; // square metres, seen from above

    // The surface point nearest to `position` within `maxDistance` (metres, in 3D); `island` >= 0 keeps
    // the search to one island.
    NavMeshHit FindNearest(const Vector3& position, float maxDistance = kInfinity, int island = -1) const;
    // The polygon under (or over) `position` whose surface is closest in height, or -1. `hint` (a polygon
    // the point was in before) and its neighbours are tried first.
    int Locate(const Vector3& position, int hint = -1) const;
    // Surface height under x, z within the polygon (extrapolated just outside it).
    float HeightAt(int poly, float x, float z) const;
    bool ContainsXZ(int poly, float x, float z, float tolerance = 1e-4f) const;
    // The point of the polygon nearest to `p` (3D).
    Vector3 ClosestPointOnPoly(int poly, const Vector3& p) const;

    // Straight path from `start` to `end`. An end off the surface or on an island the start cannot reach
    // gives a Partial path to the nearest reachable point.
    NavMeshPathStatus CalculatePath(const Vector3& start, const Vector3& end, NavMeshPath& path) const;
    // The same from a known start polygon (agents keep theirs).
    NavMeshPathStatus CalculatePath(int startPoly, const Vector3& start, const Vector3& end,
                                    NavMeshPath& path) const;

    // Walks the surface in a straight line (seen from above) from `start` towards `end`. True when the
    // line leaves the surface before `end` (a start off the surface too): `hit` is where. False when it
    // stays on the surface all the way; `hit` is then the end, on the surface.
    bool Raycast(const Vector3& start, const Vector3& end, NavMeshHit& hit) const;

    // The distance within which an end point counts as on the surface (horizontal, vertical), metres.
    float onSurfaceHorizontal = 0.1f;
    float onSurfaceVertical = 2;

private:
    struct Node {
        float g = 0, f = 0;
        Vector3 pos; // where the search entered the polygon
        int32_t parent = -1;
        uint32_t stamp = 0; // search that touched it
        bool closed = false;
    };
    struct HeapItem {
        float f;
        int32_t poly;
    };

    bool FindCorridor(int startPoly, const Vector3& start, int endPoly, const Vector3& end) const;
    void StringPull(const Vector3& start, const Vector3& end, std::vector<Vector3>& out) const;
    int EdgeTo(int poly, int neighbour) const;
    void BuildGrid();

    std::vector<Vector3> verts_;
    std::vector<uint32_t> polyVerts_;
    std::vector<Vector3> detailTris_;
    std::vector<Poly> polys_;
    int islands_ = 0;

    // Ground-plane grid: polygons listed in every cell their bounds touch.
    float gridMinX_ = 0, gridMinZ_ = 0, gridCell_ = 1;
    int gridW_ = 0, gridH_ = 0;
    std::vector<uint32_t> cellStart_; // gridW * gridH + 1 offsets into cellPolys_
    std::vector<int32_t> cellPolys_;

    // Scratch reused by queries (one search at a time).
    mutable std::vector<Node> nodes_;
    mutable std::vector<HeapItem> heap_;
    mutable std::vector<uint32_t> seen_; // stamp per polygon for grid searches
    mutable uint32_t stamp_ = 0;
    mutable std::vector<int32_t> corridor_;
};

} // namespace Engine
