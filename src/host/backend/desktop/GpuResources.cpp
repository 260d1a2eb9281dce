/*
 * Builds shader programs and uploads meshes and textures to the GPU the first time each is asked
 * for. Later requests are answered from two caches, by mesh address and by texture path, and the
 * destructor frees what they hold. Everything here needs the GL context to be current, the
 * destructor included.
 */
#include "host/backend/desktop/GpuResources.h"

#include <stb_image.h>

#include <cstddef>

#include "host/backend/desktop/GlHeaders.h"
#include "host/core/FileText.h"
#include "host/core/Log.h"
#include "host/render/Mesh.h"

namespace host::desktop {

namespace {

// Returns a shader the caller must delete, or 0 with the driver's log in error; GL never gives 0
// to a real shader.
uint32_t Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Returns a program the caller owns, or 0 with error set. Each failing path deletes what was
// created before it.
uint32_t BuildProgram(const char* vertex, const char* fragment, std::string& error) {
    uint32_t vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    uint32_t fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    uint32_t p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GpuResources::~GpuResources() {
    for (auto& [mesh, g] : meshes_) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        glDeleteVertexArrays(1, &g.vao);
    }
    for (auto& [path, t] : textures_)
        if (t) glDeleteTextures(1, &t);
}

// A mesh is uploaded once and then recognised by its address alone, so it must keep that address,
// and later changes to its vertices or indices do not reach the GPU.
const GpuMesh& GpuResources::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertexData)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertexData);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertexData, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertexData, normal)));
    // These numbers must match the shader's input locations. Location 2 stays disabled, so a
    // shader reading it gets one constant value for the whole mesh.
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertexData, uv)));
    // Unbound so that later element buffer bindings do not alter this mesh's array.
    glBindVertexArray(0);
    g.indexCount = static_cast<int32_t>(mesh.indices.size());
    return meshes_.emplace(&mesh, g).first->second;
}

// The cache key is path alone, so a path already loaded is returned whatever contentRoot says.
uint32_t GpuResources::TextureFor(const std::string& contentRoot, const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    uint32_t tex = 0;
    int w = 0, h = 0, channels = 0;
    // Image files usually start with the top row, while GL takes the first row as the bottom one.
    stbi_set_flip_vertically_on_load(1);
    // Through the regular-file reader: a FIFO in a texture's place must not hang a frame.
    std::string bytes, error;
    unsigned char* pixels = nullptr;
    // Asking for 4 channels gives RGBA whatever the file holds. It also keeps rows at a multiple
    // of 4 bytes, as GL expects by default: 3 pixels take 12 bytes, where RGB would take 9.
    if (ReadRegularFile(contentRoot + "/" + path, bytes, error))
        pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (pixels) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // The minifying filter below reads mipmaps; without them the texture would be incomplete
        // and sample as black.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        stbi_image_free(pixels);
    } else {
        // Once: the failure is remembered as texture 0, and the surface shows its colour.
        Log::Warning("texture '" + path + "' cannot be read; drawn without it");
    }
    // Stored on failure too, so an unreadable file is tried and reported once, not every frame.
    textures_.emplace(path, tex);
    return tex;
}

}  // namespace host::desktop
