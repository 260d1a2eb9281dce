#include "host/backend/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "host/backend/desktop/GlHeaders.h"
#include "host/backend/desktop/ViewMath.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/services/Camera.h"

namespace host::desktop {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec3 uFog;
uniform float uFogDensity;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float d = max(length(toEye), 1e-3);
    vec3 l = toEye / d;
    float moon = max(dot(n, normalize(vec3(0.3, 0.8, -0.4))), 0.0) * 0.18;
    // The lantern: brightest in a cone along the view, falling off with distance.
    float cone = smoothstep(0.82, 0.97, dot(-l, uForward));
    float lantern = max(dot(n, l), 0.0) * (0.3 + 0.7 * cone) * 2.2 / (1.0 + 0.12 * d * d);
    vec3 lit = vColor.rgb * (uAmbient + moon + lantern);
    float fog = 1.0 - exp(-pow(uFogDensity * d, 2.0));
    fragColor = vec4(mix(lit, uFog, fog), vColor.a);
}
)";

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

/// A small stable hash so an object keeps its colour from run to run.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

}  // namespace

Color ColliderColor(const Collider& c) {
    if (c.isTrigger()) return {0.35f, 0.55f, 0.45f, 0.12f};
    const WorldShape s = c.ComputeWorldShape();
    if (s.kind == ColliderKind::Box) {
        // Broad flat or tall thin boxes are the level itself: floors and walls of stone.
        const float lo = std::min({s.half.x, s.half.y, s.half.z});
        const float hi = std::max({s.half.x, s.half.y, s.half.z});
        if (hi > 2.0f && lo < hi * 0.15f) return {0.42f, 0.40f, 0.37f, 1.0f};
    }
    static constexpr Color kTones[] = {{0.45f, 0.33f, 0.24f, 1}, {0.30f, 0.36f, 0.30f, 1},
                                       {0.38f, 0.34f, 0.42f, 1}, {0.50f, 0.46f, 0.36f, 1},
                                       {0.28f, 0.32f, 0.40f, 1}, {0.48f, 0.28f, 0.26f, 1}};
    return kTones[Hash(c.gameObject()->name()) % std::size(kTones)];
}

SceneRenderer::~SceneRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool SceneRenderer::Init(std::string& error) {
    uint32_t vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    if (!vs) return false;
    uint32_t fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader program does not link";
        return false;
    }
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uForward_ = glGetUniformLocation(program_, "uForward");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uFogDensity_ = glGetUniformLocation(program_, "uFogDensity");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Upload(const std::vector<MeshVertex>& v) {
    // New storage each time: the driver need not wait for the previous draw to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

void SceneRenderer::Draw(const Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(look.fog.r, look.fog.g, look.fog.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lastTriangles_ = 0;
    const Camera* cam = Camera::main();
    if (!cam || width <= 0 || height <= 0) return;

    solids_.clear();
    glass_.clear();
    for (const auto& go : engine.objects()) {
        if (!go->isAlive() || !go->activeInHierarchy()) continue;
        for (const auto& comp : go->components()) {
            auto* c = dynamic_cast<const Collider*>(comp.get());
            if (!c || !c->isActiveAndEnabled()) continue;
            AppendShape(c->ComputeWorldShape(), ColliderColor(*c),
                        c->isTrigger() ? glass_ : solids_);
        }
    }

    const Transform* t = cam->transform();
    const Mat4 viewProj =
        Perspective(cam->fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                    cam->nearClipPlane, cam->farClipPlane) *
        ViewMatrix(t->position(), t->rotation());
    const Vector3 eye = t->position(), fwd = t->forward();

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform3f(uForward_, fwd.x, fwd.y, fwd.z);
    glUniform3f(uFog_, look.fog.r, look.fog.g, look.fog.b);
    glUniform1f(uFogDensity_, look.fogDensity);
    glUniform1f(uAmbient_, look.ambient);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Seen from the left-handed camera, outward faces wind clockwise on screen; culling
    // the others keeps a collider the camera stands in (the player's own) from blinding it.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (!solids_.empty()) Upload(solids_);
    if (!glass_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        Upload(glass_);
        glDepthMask(GL_TRUE);
    }
    lastTriangles_ = (solids_.size() + glass_.size()) / 3;
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace host::desktop
