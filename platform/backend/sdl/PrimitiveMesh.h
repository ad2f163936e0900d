#pragma once
// The geometry of the built-in shapes, made once on the CPU: positions and normals interleaved
// (six floats a vertex) and 16-bit triangle indices. Sizes as MeshFilter.h gives them.
#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace Engine::Sdl {

struct PrimitiveMesh {
    std::vector<float> vertices; // x y z nx ny nz
    std::vector<uint16_t> indices;

    size_t VertexCount() const { return vertices.size() / 6; }
    static PrimitiveMesh Build(PrimitiveType type);
};

} // namespace Engine::Sdl
