/*
 * Holds the GLSL text of three programs that share conventions. The lit pair moves vertices to
 * world space once and hands the fragment stage position, normal and shadow coordinates, where
 * lighting, shadow lookup and fog happen in that order. The depth pair fills the shadow map which
 * the lit pair samples, so it has to run first with the same light matrix. The sky pair needs no
 * vertex data and rebuilds a view direction for each pixel. Uniform and attribute numbers are part
 * of the contract with the calling code.
 */
#pragma once
// GLSL 3.30 sources of the scene renderer: the lit surface program (meshes and
// collider boxes, per-pixel lights, the lantern's shadow, fog), the sky, and the
// depth-only shadow pass.
namespace host::desktop::shaders {

// The lit fragment shader writes this 32 as a literal in its four light arrays, because the raw
// string can't see the constant. Change both together, or uploads sized by one will not fit the
// other.
inline constexpr int kMaxLights = 32;
// Matches the literal size of uItemLights. Entries there are indices into the frame's light
// arrays, so each must be below kMaxLights.
inline constexpr int kMaxItemLights = 8;

// Normals go through the inverse transpose of the model matrix, which keeps them perpendicular to
// surfaces under uneven scale; the model matrix must therefore be invertible. Their length may
// change, so the fragment stage normalizes them. vShadow is passed on undivided, and the division
// by w happens per pixel in Shadow().
inline const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uShadowViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vColor = aColor;
    vUV = aUV;
    vShadow = uShadowViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Local lights fade to exactly zero at their range: with range 10 and distance 5, r is 0.5, the
// window 0.75, and the result 0.5625 / 3 = 0.1875. A spot's outer cosine must be below its inner
// one, since smoothstep is undefined otherwise. Shadow() averages nine depth comparisons, takes a
// map 1024 texels wide for granted, and counts points outside the map as lit; the 0.0015 offset
// keeps surfaces from shadowing themselves. Fog goes on last, over unlit surfaces too, and leaves
// alpha alone: density 0.055 at distance 10 gives about 0.26 in mode 3.
inline const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vShadow;
uniform vec3 uEye;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uTriplanar;     // 1: texture along the world axes (boxes without coordinates)
uniform float uWorldUV;     // > 0: coordinates from the world position, repeats per metre
uniform sampler2D uNormalMap;
uniform int uHasNormal;
uniform float uUnlit;       // > 0: an unlit, glowing surface of that strength
uniform vec3 uAmbient;
uniform int uFogMode;       // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;    // density, start, end
uniform int uLightCount;
uniform vec4 uLightPos[32];    // xyz, type (0 spot, 1 directional, 2 point)
uniform vec4 uLightDir[32];    // xyz, cos of the outer half angle
uniform vec4 uLightColor[32];  // rgb x intensity, range
uniform float uLightInner[32]; // cos of the inner half angle
uniform int uItemLightCount;   // -1: every light of the frame
uniform int uItemLights[8];
uniform int uShadowLight;      // index of the light with the shadow map, -1 none
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float texel = 1.0 / 1024.0, sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0015));
    return sum / 9.0;
}

// The surface's own frame from the screen derivatives of position and texture
// coordinates, so meshes need no tangents for their normal maps.
vec3 Perturb(vec3 n, vec2 uv) {
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float len = max(dot(t, t), dot(b, b));
    if (len < 1e-12) return n;
    float inv = inversesqrt(len);
    vec3 m = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
    return normalize(mat3(t * inv, b * inv, n) * m);
}

vec3 Light(int i, vec3 n) {
    vec4 pos = uLightPos[i];
    vec4 col = uLightColor[i];
    vec3 l;
    float atten = 1.0;
    if (pos.w == 1.0) {
        l = -uLightDir[i].xyz;
    } else {
        vec3 d = pos.xyz - vWorld;
        float dist = length(d);
        if (dist > col.w) return vec3(0.0);
        l = d / max(dist, 1e-4);
        float r = dist / col.w;
        float window = clamp(1.0 - r * r, 0.0, 1.0);
        atten = window * window / (1.0 + 8.0 * r * r);
        if (pos.w == 0.0)
            atten *= smoothstep(uLightDir[i].w, uLightInner[i], dot(-l, uLightDir[i].xyz));
    }
    if (atten <= 0.0) return vec3(0.0);
    if (i == uShadowLight) atten *= Shadow();
    return col.rgb * max(dot(n, l), 0.0) * atten;
}

// A material may lay its texture along the world's axes (the plane the surface faces
// most), so a stretched box keeps the texture's size in metres.
vec2 SurfaceUV() {
    if (uWorldUV <= 0.0) return vUV;
    vec3 a = abs(vNormal);
    vec3 p = vWorld * uWorldUV;
    if (a.x >= a.y && a.x >= a.z) return p.zy;
    if (a.y >= a.z) return p.xz;
    return p.xy;
}

void main() {
    vec4 albedo = vColor * uColor;
    vec2 uv = SurfaceUV();
    if (uTriplanar == 1) {
        vec3 w = abs(normalize(vNormal));
        w /= (w.x + w.y + w.z);
        vec3 p = vWorld * 0.5;  // the texture repeats every two metres
        albedo *= texture(uTex, p.zy) * w.x + texture(uTex, p.xz) * w.y + texture(uTex, p.xy) * w.z;
    } else if (uHasTex == 1) {
        albedo *= texture(uTex, uv);
    }
    vec3 lit;
    if (uUnlit > 0.0) {
        lit = albedo.rgb * uUnlit;
    } else {
        vec3 n = normalize(vNormal);
        // Two-sided: the side seen is the side lit, whatever the winding.
        if (dot(n, uEye - vWorld) < 0.0) n = -n;
        if (uHasNormal == 1) n = Perturb(n, uv);
        vec3 sum = uAmbient;
        if (uItemLightCount < 0) {
            for (int i = 0; i < uLightCount; ++i) sum += Light(i, n);
        } else {
            for (int k = 0; k < uItemLightCount; ++k) sum += Light(uItemLights[k], n);
        }
        lit = albedo.rgb * sum;
    }
    float d = length(uEye - vWorld);
    float fog = 0.0;
    if (uFogMode == 1) fog = clamp((d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
    else if (uFogMode == 2) fog = 1.0 - exp(-uFogParams.x * d);
    else if (uFogMode == 3) fog = 1.0 - exp(-pow(uFogParams.x * d, 2.0));
    fragColor = vec4(mix(lit, uFogColor, fog), albedo.a);
}
)";

// Draw with three vertices: ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle whose
// clipped part covers the whole viewport without a diagonal seam. Depth 0.9999 puts it just inside
// the far plane, so it survives clipping.
inline const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The direction's height h drives everything: ground colour up to -0.05, full tint from 0.5. Bands
// vary brightness between 0.75 and 1.25, and only above the horizon. Fog has its full uFogAmount
// at h = 0 and below and is gone at 0.35. The three camera axes should be unit length, or uTan no
// longer matches the field of view.
inline const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTan;          // tan(fov / 2) x aspect, tan(fov / 2)
uniform vec3 uTint;
uniform vec3 uGround;
uniform float uExposure;
uniform vec3 uFogColor;
uniform float uFogAmount;   // how much the horizon sinks into the fog
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    float h = dir.y;
    vec3 sky = mix(uGround, uTint, smoothstep(-0.05, 0.5, h));
    // Faint cloud bands so a flash lights something.
    float bands = 0.5 + 0.5 * sin(dir.x * 7.0 + sin(dir.z * 5.0) * 2.0) * sin(h * 11.0 + dir.z * 3.0);
    sky *= (0.75 + 0.5 * bands * smoothstep(0.0, 0.3, h)) * uExposure * 3.0;
    sky = mix(sky, uFogColor, uFogAmount * (1.0 - smoothstep(0.0, 0.35, h)));
    fragColor = vec4(sky, 1.0);
}
)";

// Reads only attribute 0, so the vertex layout of the lit program serves here unchanged. uViewProj
// must be the matrix the lit program receives as uShadowViewProj; otherwise the stored and
// compared depths belong to different views.
inline const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The empty body is enough, because the rasterizer writes depth without any colour output.
inline const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace host::desktop::shaders
