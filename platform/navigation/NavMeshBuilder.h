#pragma once
// Bakes the walkable surface with Recast from the scene's marked geometry: static colliders (no
// Rigidbody, not triggers) and, on objects that have no collider, the built-in mesh of their MeshFilter.
// An object takes part when it or a parent carries a NavMeshModifier (the nearest one decides):
// Walkable geometry is walked on where it is flat enough, Obstacle geometry only blocks, Ignore leaves
// the object and its children out.
//
// The Recast pipeline, in its usual order: heightfield, mark walkable triangles, rasterize, filter low
// obstacles, ledges and low ceilings, compact heightfield, erode by the agent radius, distance field
// and regions, contours, polygon mesh, height-detail mesh.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/navigation/NavMeshData.h"

namespace Engine {

class GameObject;
class World;

enum class NavMeshArea : uint8_t { Walkable, Obstacle, Ignore };

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;            // metres kept clear of walls
    float agentHeight = 2;               // metres of headroom needed
    float agentClimb = 0.4f;             // metres of step that can be walked up
    float agentSlope = 45;               // degrees of the steepest walkable floor
    float cellSize = 0;                  // metres across a voxel; 0 takes a third of the radius
    float cellHeight = 0;                // metres; 0 takes half the cell size
    float minRegionArea = 1;             // square metres: smaller islands (tops of furniture) are dropped
    float maxEdgeLength = 12;            // metres of a boundary edge
    float maxSimplificationError = 1.3f; // voxels a boundary may stray from the walls
    float detailSampleDistance = 6;      // voxels between height samples
    float detailSampleMaxError = 1;      // voxel heights
};

// Triangles with an area each, in world space.
struct NavMeshBuildInput {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;     // three indices each
    std::vector<NavMeshArea> areas; // one per triangle (Walkable or Obstacle)

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, NavMeshArea area);
    int TriangleCount() const { return static_cast<int>(areas.size()); }
    int WalkableCount() const;
};

class NavMeshBuilder {
public:
    // Marked geometry of the world's active objects; under `root` only, when given.
    static NavMeshBuildInput Collect(World& world, const GameObject* root = nullptr);
    // Null, with the reason in `error`, when there is nothing to walk on.
    static std::shared_ptr<NavMeshData> Build(const NavMeshBuildInput& input,
                                              const NavMeshBuildSettings& settings, std::string& error);
};

} // namespace Engine
