// Triangles of a posed skeleton, ready for a textured triangle renderer: four vertices and six
// indices per visible image attachment, in slot draw order. Consecutive quads on the same texture
// share one batch; draw order is never changed to merge batches.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SkinnedVertex {
    Vec2 position;  // skeleton world space (after the skeleton's root transform)
    Vec2 uv;        // normalised texture coordinates, v = 0 at the texture's top row
    Color color;    // skeleton colour x slot colour, straight alpha
};

struct MeshBatch {
    std::shared_ptr<Texture> texture;
    uint32_t firstIndex = 0;  // into SkeletonMesh::indices
    uint32_t indexCount = 0;
};

struct SkeletonMesh {
    std::vector<SkinnedVertex> vertices;
    std::vector<uint32_t> indices;  // into vertices; counter-clockwise unless a bone mirrors
    std::vector<MeshBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace engine
