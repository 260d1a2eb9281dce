#pragma once
// Triangle geometry in the object's own space. Loaded by class "Mesh" from a glTF 2.0
// file (.gltf with its buffer in a data: URI or a .bin beside it): the triangles of
// every primitive of the first mesh, with positions, normals and texture coordinates.
// The headless build keeps the data only for its bounds; the desktop backend uploads it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Asset.h"
#include "host/math/Vector.h"
#include "host/physics/Bounds.h"

namespace host {

struct MeshVertexData {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh : public Asset {
public:
    std::vector<MeshVertexData> vertices;
    /// Three per triangle, into `vertices`.
    std::vector<uint32_t> indices;

    /// Box around every vertex, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

private:
    Bounds bounds_;
};

/// Parses a glTF file; null with `error` ("meshes/x.gltf: /accessors/2: ...") on failure.
std::unique_ptr<Mesh> LoadGltfMesh(const std::string& fullPath, std::string& error);

}  // namespace host
