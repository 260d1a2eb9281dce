#pragma once
// What the scene renderer keeps on the GPU: compiled programs, uploaded meshes and
// textures. Meshes and textures are assets that live for the run, so they are
// uploaded once, on first draw, and kept by their address or path.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace host {
class Mesh;
}

namespace host::desktop {

/// Compiles and links a program; 0 with `error` when the driver refuses it.
uint32_t BuildProgram(const char* vertex, const char* fragment, std::string& error);

struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ebo = 0;
    int32_t indexCount = 0;
};

class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const GpuMesh& MeshFor(const Mesh& mesh);
    /// The texture of a PNG under `contentRoot`; 0 when it cannot be read.
    uint32_t TextureFor(const std::string& contentRoot, const std::string& path);

private:
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, uint32_t> textures_;
};

}  // namespace host::desktop
