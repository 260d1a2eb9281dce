/*
 * Draws the 3D scene with OpenGL. Init builds three programs (lit, sky and depth only), a
 * streaming vertex buffer for collider boxes and a shadow depth target. Each Draw lets frame_
 * gather what is visible, renders the shadow map, clears, paints the sky, sends the per-frame
 * uniforms, and then draws the meshes and the collider boxes. The passes share frame_ and GL's
 * current state, so their order matters: SetFrameUniforms makes the lit program current, and
 * DrawItems and DrawColliders rely on that. Everything, the destructor included, needs the GL
 * context to be current.
 */
#include "host/backend/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "host/backend/desktop/GlHeaders.h"
#include "host/backend/desktop/SceneShaders.h"
#include "host/backend/desktop/ViewMath.h"
#include "host/core/AssetCache.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "host/services/Camera.h"

namespace host::desktop {

namespace {

// Sizes both the depth texture and the viewport of the shadow pass, which have to agree.
constexpr int kShadowSize = 1024;

/// A small stable hash so an object keeps its colour from run to run.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    // The cast makes bytes above 127 hash alike whether char is signed or not; the multiplication
    // wraps at 32 bits by design.
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

std::array<float, 16> Identity() {
    return Mat4::Identity().m;
}

}  // namespace

// Tells floors and walls from things by shape: a box whose longest half extent is over 2 and whose
// thinnest is under 15% of that. Halves of (5, 0.2, 5) pass, as 0.2 < 0.75; a cube with halves of
// 3 fails, as 3 is not below 0.45.
bool IsLevelShape(const WorldShape& s) {
    if (s.kind != ColliderKind::Box) return false;
    const float lo = std::min({s.half.x, s.half.y, s.half.z});
    const float hi = std::max({s.half.x, s.half.y, s.half.z});
    return hi > 2.0f && lo < hi * 0.15f;
}

Color ColliderColor(const Collider& c) {
    // Triggers are tested first, so a wide flat trigger is still see-through and not taken for a
    // floor.
    if (c.isTrigger()) return {0.35f, 0.55f, 0.45f, 0.12f};
    if (IsLevelShape(c.ComputeWorldShape())) return {0.62f, 0.60f, 0.56f, 1.0f};
    // Tints of the wood laid on the level's things, so they differ a little by name.
    static constexpr Color kTones[] = {{1.0f, 0.9f, 0.8f, 1},   {0.8f, 0.9f, 0.8f, 1},
                                       {0.9f, 0.85f, 0.95f, 1}, {1.0f, 0.95f, 0.85f, 1},
                                       {0.8f, 0.85f, 0.95f, 1}, {1.0f, 0.8f, 0.75f, 1}};
    // The name alone picks the tone, so objects with the same name look the same.
    return kTones[Hash(c.gameObject()->name()) % std::size(kTones)];
}

SceneRenderer::~SceneRenderer() {
    // Handles still at 0, as after an Init that stopped early, are skipped below.
    gpu_.reset();
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    for (uint32_t p : {lit_, sky_, depth_})
        if (p) glDeleteProgram(p);
}

bool SceneRenderer::Init(std::string& error) {
    // Each program is built only if the one before it succeeded, so depth_ alone tells whether all
    // three exist, and error keeps the message of the one that failed.
    lit_ = BuildProgram(shaders::kLitVertex, shaders::kLitFragment, error);
    if (lit_) sky_ = BuildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (sky_) depth_ = BuildProgram(shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depth_) return false;
    auto at = [this](const char* name) { return glGetUniformLocation(lit_, name); };
    // Filled by position: the names must follow the order of the struct's fields, and a swapped
    // pair would still compile. A name the linker dropped gives -1, which glUniform calls ignore.
    u_ = {at("uViewProj"),   at("uModel"),       at("uShadowViewProj"),
          at("uEye"),        at("uColor"),       at("uTex"),
          at("uHasTex"),     at("uUnlit"),       at("uAmbient"),
          at("uFogMode"),    at("uFogColor"),    at("uFogParams"),
          at("uLightCount"), at("uLightPos"),    at("uLightDir"),
          at("uLightColor"), at("uLightInner"),  at("uItemLightCount"),
          at("uItemLights"), at("uShadowLight"), at("uShadowMap")};
    u_.normalMap = at("uNormalMap");
    u_.hasNormal = at("uHasNormal");
    u_.triplanar = at("uTriplanar");
    u_.worldUV = at("uWorldUV");
    auto sky = [this](const char* name) { return glGetUniformLocation(sky_, name); };
    uSkyForward_ = sky("uForward");
    uSkyRight_ = sky("uRight");
    uSkyUp_ = sky("uUp");
    uSkyTan_ = sky("uTan");
    uSkyTint_ = sky("uTint");
    uSkyGround_ = sky("uGround");
    uSkyExposure_ = sky("uExposure");
    uSkyFog_ = sky("uFogColor");
    uSkyFogAmount_ = sky("uFogAmount");
    uDepthViewProj_ = glGetUniformLocation(depth_, "uViewProj");
    uDepthModel_ = glGetUniformLocation(depth_, "uModel");

    // Stays without attributes or buffers. The sky's single triangle reads no vertex data, but a
    // core profile still wants a vertex array bound for the draw.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Must be bound before the pointer calls, because each glVertexAttribPointer records the
    // buffer bound at that moment. The binding itself is not part of the vertex array, so the
    // passes that upload boxes bind vbo_ again.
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

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Storage only, with no pixels; the shadow pass fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the stored depth, as shadow
    // samplers in GLSL need.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The target has depth only; without these two calls older GL versions call a framebuffer
    // without a colour image incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Play goes on without the lantern's shadow.
        glDeleteFramebuffers(1, &shadowFbo_);
        // 0 is the sign that RenderShadow and SetFrameUniforms test to leave shadows out; Init
        // still succeeds.
        shadowFbo_ = 0;
    }
    return true;
}

// Replaces the contents of the bound array buffer and draws them as plain triangles. The caller
// must have bound vao_ and vbo_ and chosen the program.
void SceneRenderer::UploadAndDraw(const std::vector<MeshVertex>& v) {
    // New storage each time: the driver need not wait for the previous draw to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

void SceneRenderer::DrawSky(const RenderSettingsData& rs, int width, int height) {
    const Camera* cam = Camera::main();
    const Material* sky = rs.skybox;
    // Without a skybox the clear colour remains as the background.
    if (!sky || !cam) return;
    const Transform* t = cam->transform();
    // The field of view is vertical. At 60 degrees tanHalf is 0.577, and at 1920x1080 the
    // horizontal value is 0.577 * 1.778 = 1.026.
    const float tanHalf = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 f = t->forward(), r = t->right(), up = t->up();
    const Color tint = sky->HasColor("_SkyTint") ? sky->GetColor("_SkyTint") : sky->color();
    const Color ground = sky->GetColor("_GroundColor");
    glUseProgram(sky_);
    glUniform3f(uSkyForward_, f.x, f.y, f.z);
    glUniform3f(uSkyRight_, r.x, r.y, r.z);
    glUniform3f(uSkyUp_, up.x, up.y, up.z);
    glUniform2f(uSkyTan_, tanHalf * static_cast<float>(width) / static_cast<float>(height),
                tanHalf);
    glUniform3f(uSkyTint_, tint.r, tint.g, tint.b);
    glUniform3f(uSkyGround_, ground.r, ground.g, ground.b);
    glUniform1f(uSkyExposure_, sky->GetFloat("_Exposure"));
    glUniform3f(uSkyFog_, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform1f(uSkyFogAmount_, rs.fog ? 0.85f : 0.0f);
    // The sky leaves the depth buffer at its cleared value, so whatever is drawn later lands in
    // front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Has to be switched back on, since glClear also obeys the mask and could not reset the depth
    // otherwise.
    glDepthMask(GL_TRUE);
}

void SceneRenderer::RenderShadow() {
    if (frame_.shadowLight < 0 || !shadowFbo_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Pushes the stored depths slightly away from the light, more on slanted faces, so that lit
    // surfaces do not shadow themselves in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_);
    glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, frame_.shadowViewProj.m.data());
    const auto id = Identity();
    // Solids and props are drawn with an identity model, so their vertices have to be in world
    // space already; the mesh casters below bring their own matrix.
    glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, id.data());
    if (!frame_.solids.empty() || !frame_.props.empty()) {
        // As in the main pass: the body the lantern is carried in casts no shadow.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        UploadAndDraw(frame_.solids);
        if (!frame_.props.empty()) UploadAndDraw(frame_.props);
        // Mesh casters are drawn with both sides, unlike the boxes.
        glDisable(GL_CULL_FACE);
    }
    for (const FramePrep::Caster& c : frame_.casters) {
        const GpuMesh& g = gpu_->MeshFor(*c.renderer->mesh);
        glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, c.model.data());
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Back to the window's framebuffer; the viewport is still the shadow map's until Draw sets it
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::SetFrameUniforms(const Mat4& viewProj, Vector3 eye,
                                     const RenderSettingsData& rs) {
    using shaders::kMaxLights;
    float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {},
                           inner[kMaxLights] = {};
    const auto& lights = frame_.drawList.lights();
    // Lights past the shader's array size are dropped from the end of the list.
    const int n = static_cast<int>(std::min<size_t>(lights.size(), kMaxLights));
    for (int i = 0; i < n; ++i) {
        const DrawLight& l = lights[i];
        // The fourth component carries a scalar to save uniforms: the type beside the position,
        // the outer cone's cosine beside the direction, the range beside the colour.
        const float p[4] = {l.position.x, l.position.y, l.position.z, static_cast<float>(l.type)};
        const float d[4] = {l.direction.x, l.direction.y, l.direction.z, l.cosOuter};
        const float c[4] = {l.color.r, l.color.g, l.color.b, l.range};
        std::copy(p, p + 4, pos + i * 4);
        std::copy(d, d + 4, dir + i * 4);
        std::copy(c, c + 4, col + i * 4);
        inner[i] = l.cosInner;
    }
    // glUniform calls write to the current program, so this comes before all of them.
    glUseProgram(lit_);
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniform3f(u_.eye, eye.x, eye.y, eye.z);
    glUniform3f(u_.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // With the scene's fog off, the renderer's own look supplies colour and density, sent under
    // mode 3.
    const Color fog = rs.fog ? rs.fogColor : look.fog;
    glUniform1i(u_.fogMode, rs.fog ? static_cast<int>(rs.fogMode) : 3);
    glUniform3f(u_.fogColor, fog.r, fog.g, fog.b);
    glUniform3f(u_.fogParams, rs.fog ? rs.fogDensity : look.fogDensity, rs.fogStartDistance,
                rs.fogEndDistance);
    glUniform1i(u_.lightCount, n);
    glUniform4fv(u_.lightPos, n, pos);
    glUniform4fv(u_.lightDir, n, dir);
    glUniform4fv(u_.lightColor, n, col);
    glUniform1fv(u_.lightInner, n, inner);
    // -1 stands for no shadow light, also when the shadow target could not be made, so the shader
    // is not pointed at a map that was never drawn.
    glUniform1i(u_.shadowLight, shadowFbo_ ? frame_.shadowLight : -1);
    // These are texture unit numbers, not texture ids: 0 for the picture, 1 for the shadow map, 2
    // for the normal map. Unit 0 is left active because DrawItems and DrawBoxes bind their
    // textures without choosing a unit.
    glUniform1i(u_.tex, 0);
    glUniform1i(u_.shadowMap, 1);
    glUniform1i(u_.normalMap, 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawItems() {
    const std::string& root = AssetCache::Get().root();
    const Material* bound = nullptr;
    bool first = true;
    for (const DrawItem& item : frame_.drawList.items()) {
        // Material uniforms are sent only when the material changes, so neighbours in the list
        // that share one are cheap. The first flag is needed because a null material equals the
        // initial value of bound and would otherwise never be set up.
        if (first || item.material != bound) {
            first = false;
            bound = item.material;
            const Color c = bound ? bound->color() : Color::white();
            glUniform4f(u_.color, c.r, c.g, c.b, c.a);
            const bool unlit = bound && bound->shader == "unlit";
            // One float holds both the switch and the strength. Lit materials send 0, so an unlit
            // one with a _Glow of 0 sends 0.001 to stay distinct.
            glUniform1f(
                u_.unlit,
                unlit ? std::max(bound->HasFloat("_Glow") ? bound->GetFloat("_Glow") : 1.0f, 0.001f)
                      : 0.0f);
            const uint32_t tex = bound && !bound->mainTexture().empty()
                                     ? gpu_->TextureFor(root, bound->mainTexture())
                                     : 0;
            glUniform1i(u_.hasTex, tex ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, tex);
            // "_TextureMetres": the texture repeats every that many metres along the world.
            const float metres = bound && bound->HasFloat("_TextureMetres")
                                     ? bound->GetFloat("_TextureMetres")
                                     : 0.0f;
            // Sent as repeats per metre: a texture 2 metres wide gives 0.5. 0 means the mesh's own
            // coordinates are not replaced.
            glUniform1f(u_.worldUV, metres > 0.0f ? 1.0f / metres : 0.0f);
            const std::string& bumpPath = bound ? bound->GetTexture("_BumpMap") : std::string();
            const uint32_t bump = bumpPath.empty() ? 0 : gpu_->TextureFor(root, bumpPath);
            glUniform1i(u_.hasNormal, bump ? 1 : 0);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, bump);
            glActiveTexture(GL_TEXTURE0);
        }
        // Unused slots stay 0. The item's lightCount must not exceed kMaxItemLights, as the copy
        // does not check it.
        int lights[shaders::kMaxItemLights] = {};
        for (int i = 0; i < item.lightCount; ++i) lights[i] = item.lights[i];
        glUniform1i(u_.itemLightCount, item.lightCount);
        glUniform1iv(u_.itemLights, shaders::kMaxItemLights, lights);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.data());
        const GpuMesh& g = gpu_->MeshFor(*item.mesh);
        glBindVertexArray(g.vao);
        glVertexAttrib4f(2, 1, 1, 1, 1);  // meshes carry no vertex colour
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        // Three indices make a triangle, so a cube of 36 indices adds 12.
        lastTriangles_ += static_cast<size_t>(g.indexCount) / 3;
    }
}

// Expects the lit program, vao_ and vbo_ to be bound, as DrawColliders does. A null texture, or
// one that could not be loaded, leaves the boxes in their vertex colours.
void SceneRenderer::DrawBoxes(const std::vector<MeshVertex>& v, const char* texture) {
    if (v.empty()) return;
    // Boxes have no texture coordinates: the texture is laid on along the world's axes.
    const uint32_t tex = texture ? gpu_->TextureFor(AssetCache::Get().root(), texture) : 0;
    glUniform1i(u_.hasTex, tex ? 1 : 0);
    glUniform1i(u_.triplanar, tex ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    UploadAndDraw(v);
    lastTriangles_ += v.size() / 3;
}

void SceneRenderer::DrawColliders() {
    const auto id = Identity();
    // The last mesh's matrix and material are still set in the lit program, so each value that
    // would change the boxes is reset here.
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, id.data());
    glUniform4f(u_.color, 1, 1, 1, 1);
    glUniform1f(u_.unlit, 0.0f);
    glUniform1i(u_.hasNormal, 0);
    glUniform1f(u_.worldUV, 0.0f);
    glUniform1i(u_.itemLightCount, -1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // vao_ enables only slots 0 to 2, so slot 3 reads this constant for every vertex.
    glVertexAttrib2f(3, 0, 0);
    // Seen from the left-handed camera, outward faces wind clockwise on screen; culling
    // the others keeps a collider the camera stands in (the player's own) from blinding it.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawBoxes(frame_.solids, "textures/stone.png");
    DrawBoxes(frame_.props, "textures/wood.png");
    // Glass comes last so that it blends over what is already there. It is still tested against
    // the depth of solid things but writes none, so one pane does not cut out another behind it.
    if (!frame_.glass.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawBoxes(frame_.glass, nullptr);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // DrawItems never sets this uniform, so leaving it on would carry over to the next frame's
    // meshes.
    glUniform1i(u_.triplanar, 0);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::Draw(const Engine& engine, int width, int height) {
    const RenderSettingsData& rs = RenderSettings::Current();
    // The background takes the fog's colour, so that distant things fade into it without an edge.
    const Color clear = rs.fog ? rs.fogColor : look.fog;
    lastTriangles_ = 0;
    const Camera* cam = Camera::main();
    // With no camera, or a window without area, the frame is only cleared. This also keeps a
    // height of 0 away from the division in DrawSky.
    if (!cam || width <= 0 || height <= 0) {
        glViewport(0, 0, std::max(width, 0), std::max(height, 0));
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Fills frame_, which every pass below reads, so it must come first.
    frame_.Prepare(engine, *cam, width, height);
    RenderShadow();

    // Undoes the shadow pass's square viewport.
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(rs, width, height);

    SetFrameUniforms(frame_.viewProj, frame_.eye, rs);
    // Goes to the lit program that SetFrameUniforms has just made current.
    glUniformMatrix4fv(u_.shadowViewProj, 1, GL_FALSE, frame_.shadowViewProj.m.data());
    // DrawSky turns the depth test off when it paints, and this function ends with it off, so it
    // is set anew for the meshes.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems();
    DrawColliders();
    // Unbinds the vertex array and program so that later GL code cannot change or use them by
    // accident.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace host::desktop
