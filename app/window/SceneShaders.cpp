/*
 * Assembles the GLSL programs for surfaces, shadow depth, GPU skinning and the sky, and looks up
 * their uniform locations once, at construction. Surface, depth and skinning programs share one
 * placement snippet and a generated block of defines, so a single source yields many variants
 * without branches at run time. Skinning writes world-space vertices that the surface and depth
 * programs then draw as plain meshes, and the depth drawn from the light is what the surface
 * shader compares against for shadows. Constructors and destructors call GL, so a context must be
 * current for both; apart from sampler units, uniform values are left to the code that draws.
 */
#include "app/window/SceneShaders.h"

#include "app/window/BonePalette.h"
#include "app/window/ShaderProgram.h"

#include <string>
#include <vector>

namespace app {
namespace {

// Places a vertex in the world: skinned in the skinning program, by the
// model matrix in the others.
constexpr const char* kPlacement = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if SKINNED
layout(location = 3) in vec4 aBones;
layout(location = 4) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
mat4 placement() {
    return uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y +
           uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;
}
#else
uniform mat4 uModel;
mat4 placement() { return uModel; }
#endif
)";

// Ambient and directional light are summed per vertex, which is exact for
// flat faces and keeps the software renderer fast; point and spot lights,
// whose light changes across a face, are added per pixel. With shadows the
// sun's share is kept apart for the fragment shader to shade.
constexpr const char* kSurfaceVertex = R"(
const int kMaxDirectional = 4;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[kMaxDirectional]; // the way each shines
uniform vec3 uDirectionalColor[kMaxDirectional];
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vLight;
out vec2 vUv;
#if SHADOWS > 0
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform mat4 uShadowMatrix; // world to the shadow map's 0..1 texture and depth
uniform float uShadowNormalOffset;
out vec3 vSunLight;
out vec3 vShadowCoord;
#endif
void main() {
    mat4 place = placement();
    vec4 world = place * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    for (int i = 0; i < uDirectionalCount; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
#if SHADOWS > 0
    vSunLight = uSunColor * max(dot(n, -uSunDirection), 0.0);
    // Pushed out along the normal so a surface does not shade itself.
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
    vWorldPosition = world.xyz;
    vNormal = n;
    vLight = light;
    vUv = aUv + uUvOffset;
    gl_Position = uViewProjection * world;
}
)";

// uLocalPosition.w is 0 for a point light and 1 for a spot light, whose
// uLocalDirection holds its axis and the cosine of half its cone.
constexpr const char* kSurfaceFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uCutoff;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensitySquared;
#if LOCAL_LIGHTS > 0
uniform vec4 uLocalPosition[LOCAL_LIGHTS];
uniform vec4 uLocalDirection[LOCAL_LIGHTS];
uniform vec3 uLocalColor[LOCAL_LIGHTS];
uniform float uLocalRange[LOCAL_LIGHTS];
#endif
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vLight;
in vec2 vUv;
#if SHADOWS > 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength; // 0 for surfaces that take no shadows
in vec3 vSunLight;
in vec3 vShadowCoord;
float sunShare() {
#if SHADOWS == 1
    return texture(uShadowMap, vShadowCoord);
#else
    // Nine filtered taps, each blending four texels: a soft edge.
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vShadowCoord + vec3(float(x) * uShadowTexel, float(y) * uShadowTexel, 0.0));
    return lit / 9.0;
#endif
}
#endif
#if REFLECTIVE
uniform sampler2D uReflectionTex;
uniform vec2 uViewportSize;
#endif
out vec4 fragColor;
void main() {
    vec4 surface = texture(uMainTex, vUv) * uColor;
#if REFLECTIVE
    // The reflection was drawn with this view's projection: it lines up with the screen.
    vec3 reflected = texture(uReflectionTex, gl_FragCoord.xy / uViewportSize).rgb * surface.rgb;
    vec3 away = vWorldPosition - uEye;
    fragColor = vec4(mix(uFogColor, reflected, exp(-dot(away, away) * uFogDensitySquared)), surface.a);
    return;
#endif
#if CUTOUT
    if (surface.a < uCutoff) discard;
    surface.a = 1.0;
#endif
    vec3 light = vLight;
#if SHADOWS > 0
    if (vSunLight != vec3(0.0)) light += vSunLight * mix(1.0, sunShare(), uShadowStrength);
#endif
#if LOCAL_LIGHTS > 0
    vec3 n = normalize(vNormal);
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 offset = uLocalPosition[i].xyz - vWorldPosition;
        float distance = length(offset);
        vec3 toLight = offset / max(distance, 1e-4);
        float reach = clamp(1.0 - distance / uLocalRange[i], 0.0, 1.0);
        reach *= reach;
        if (uLocalPosition[i].w == 1.0) {
            float edge = uLocalDirection[i].w;
            reach *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-toLight, uLocalDirection[i].xyz));
        }
        light += uLocalColor[i] * max(dot(n, toLight), 0.0) * reach;
    }
#endif
    // Squared-exponential fog needs the squared distance only: no root per pixel.
    vec3 fromEye = vWorldPosition - uEye;
    fragColor = vec4(mix(uFogColor, surface.rgb * light, exp(-dot(fromEye, fromEye) * uFogDensitySquared)), surface.a);
}
)";

// Takes aPosition, aUv and placement() from the shared snippet, so it compiles only with
// kPlacement in front. The uv offset is added just as in the surface shader, which keeps the holes
// of a cutout's shadow in line with those of its surface.
constexpr const char* kDepthVertex = R"(
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
out vec2 vUv;
void main() {
    vUv = aUv + uUvOffset;
    gl_Position = uViewProjection * (placement() * vec4(aPosition, 1.0));
}
)";

// Writes no colour, since depth comes from rasterising alone. The cutout test matches the surface
// shader's: texture alpha 0.6 times colour alpha 0.5 is 0.3, so a cutoff of 0.4 discards that
// texel and light passes through.
constexpr const char* kDepthFragment = R"(
#if CUTOUT
uniform sampler2D uMainTex;
uniform float uColorAlpha;
uniform float uCutoff;
in vec2 vUv;
void main() {
    if (texture(uMainTex, vUv).a * uColorAlpha < uCutoff) discard;
}
#else
void main() {}
#endif
)";

// Writes each vertex skinned into world space, with its uv, for the other
// programs to draw as a plain mesh; nothing is rasterised.
constexpr const char* kSkinVertex = R"(
out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
    mat4 place = placement();
    vPosition = (place * vec4(aPosition, 1.0)).xyz;
    vNormal = normalize(mat3(place) * aNormal);
    vUv = aUv;
}
)";

// Fills the fragment stage of the skinning program, whose results leave through its vertex
// outputs.
constexpr const char* kEmptyFragment = R"(
void main() {}
)";

// One triangle over the whole screen; the view direction through each
// corner is linear across the screen, so it interpolates exactly.
constexpr const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight; // scaled to the view's half width at unit distance
uniform vec3 uUp;    // and to its half height
out vec3 vDirection;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = uForward + corner.x * uRight + corner.y * uUp;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The interpolated direction is not of unit length, so it is normalised per pixel before its y is
// used as height. At height 0.5, 30 degrees up, the mix is 1 - 0.5^3 = 0.875 of the way to the
// zenith; at -0.25 it is halfway to uBelow, and from -0.5 down it is fully uBelow. Both branches
// give uHorizon at 0, so they meet there.
constexpr const char* kSkyFragment = R"(
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    // Eased both ways from the horizon, so that no bright seam runs along it.
    float height = normalize(vDirection).y;
    vec3 sky = height >= 0.0 ? mix(uHorizon, uZenith, 1.0 - pow(1.0 - height, 3.0))
                             : mix(uHorizon, uBelow, smoothstep(0.0, 0.5, -height));
    fragColor = vec4(sky, 1.0);
}
)";

// Both stages of a program must get the same header, because inputs and outputs such as vSunLight
// exist only under its defines and have to match across the stages.
std::string header(const SceneProgramKind& kind) {
    // The version directive has to be the first thing in the source, so this text goes before
    // every snippet. LOCAL_LIGHTS is both array size and loop bound: a kind built for three lights
    // always adds three, so all three must be filled in. MAX_BONES comes from the C++ constant,
    // which keeps the shader's array the same size as that limit.
    return "#version 330 core\n#define LOCAL_LIGHTS " + std::to_string(kind.localLights) + "\n#define SKINNED " +
           (kind.skinned ? "1" : "0") + "\n#define CUTOUT " + (kind.cutout ? "1" : "0") + "\n#define SHADOWS " +
           std::to_string(kind.shadows) + "\n#define REFLECTIVE " + (kind.reflective ? "1" : "0") +
           "\n#define MAX_BONES " + std::to_string(kMaxSkinBones) + "\n";
}

} // namespace

SurfaceProgram::SurfaceProgram(const SceneProgramKind& kind) {
    const std::string top = header(kind);
    id = linkProgram(top + kPlacement + kSurfaceVertex, top + kSurfaceFragment, "scene");
    model = glGetUniformLocation(id, "uModel");
    normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    color = glGetUniformLocation(id, "uColor");
    uvOffset = glGetUniformLocation(id, "uUvOffset");
    cutoff = glGetUniformLocation(id, "uCutoff");
    skyAmbient = glGetUniformLocation(id, "uSkyAmbient");
    groundAmbient = glGetUniformLocation(id, "uGroundAmbient");
    eye = glGetUniformLocation(id, "uEye");
    fogColor = glGetUniformLocation(id, "uFogColor");
    // The surface keeps exp(-distance² * this value) of its colour and fog takes the rest. With a
    // density of 0.1 this is 0.01, so at distance 10 about 0.37 of the surface remains; 0 means no
    // fog.
    fogDensitySquared = glGetUniformLocation(id, "uFogDensitySquared");
    // Bounds the vertex shader's loop over arrays of four, so it must not exceed 4. At 0 the
    // ambient light remains, plus the sun's separate share in kinds with shadows.
    directionalCount = glGetUniformLocation(id, "uDirectionalCount");
    directionalDirection = glGetUniformLocation(id, "uDirectionalDirection");
    directionalColor = glGetUniformLocation(id, "uDirectionalColor");
    // Uniforms a kind leaves out stay -1, which GL ignores.
    localPosition = glGetUniformLocation(id, "uLocalPosition");
    // For a spot with w = 0.5, a half cone of 60 degrees, light starts at cosine 0.5 and is full
    // from 0.625, a quarter of the way to the axis.
    localDirection = glGetUniformLocation(id, "uLocalDirection");
    localColor = glGetUniformLocation(id, "uLocalColor");
    // Light falls off as (1 - distance / range)², so at half the range a quarter is left and
    // beyond it nothing. The shader divides by this value, so it must be above zero.
    localRange = glGetUniformLocation(id, "uLocalRange");
    // The sun is added on top of the directional arrays, so a light given here must be left out of
    // them or it would count twice.
    sunDirection = glGetUniformLocation(id, "uSunDirection");
    sunColor = glGetUniformLocation(id, "uSunColor");
    shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
    shadowNormalOffset = glGetUniformLocation(id, "uShadowNormalOffset");
    shadowTexel = glGetUniformLocation(id, "uShadowTexel");
    // Blends between full sun and the shadow map's answer: at 0.5 a fully shaded point still gets
    // half the sun.
    shadowStrength = glGetUniformLocation(id, "uShadowStrength");
    viewportSize = glGetUniformLocation(id, "uViewportSize");
    // glUniform calls act on the program in use, so it is bound first, and it stays bound when the
    // constructor returns.
    glUseProgram(id);
    // Sampler units are stored in the program and need setting just once. Left at their default of
    // 0, the shadow sampler and the plain 2D samplers would share a unit, which GL rejects at draw
    // time for samplers of different types.
    glUniform1i(glGetUniformLocation(id, "uMainTex"), kMainTextureUnit);
    glUniform1i(glGetUniformLocation(id, "uShadowMap"), kShadowMapUnit);
    glUniform1i(glGetUniformLocation(id, "uReflectionTex"), kReflectionUnit);
}

SurfaceProgram::~SurfaceProgram() { glDeleteProgram(id); }

DepthProgram::DepthProgram(bool cutout) {
    // Built unskinned, because skinned meshes reach this pass as copies already in world space.
    const std::string top = header(SceneProgramKind{0, false, cutout, 0});
    id = linkProgram(top + kPlacement + kDepthVertex, top + kDepthFragment, "shadow");
    model = glGetUniformLocation(id, "uModel");
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    // Alpha is the one part of the colour that the cutout test needs; the solid variant has no
    // such uniform and gets -1.
    colorAlpha = glGetUniformLocation(id, "uColorAlpha");
    uvOffset = glGetUniformLocation(id, "uUvOffset");
    cutoff = glGetUniformLocation(id, "uCutoff");
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uMainTex"), kMainTextureUnit);
}

DepthProgram::~DepthProgram() { glDeleteProgram(id); }

SkinProgram::SkinProgram() {
    const std::string top = header(SceneProgramKind{0, true, false, 0});
    // The three names are the vertex outputs to capture, eight floats per vertex in this order.
    // Whatever reads the skinned buffer as a mesh has to use the same order.
    id = linkProgram(top + kPlacement + kSkinVertex, top + kEmptyFragment, "skinning", {"vPosition", "vNormal", "vUv"});
    bones = glGetUniformLocation(id, "uBones");
}

SkinProgram::~SkinProgram() { glDeleteProgram(id); }

SkyProgram::SkyProgram() {
    // The sky has no variants and no mesh attributes, so a bare version line replaces the header
    // and placement snippet.
    id = linkProgram(std::string("#version 330 core\n") + kSkyVertex, std::string("#version 330 core\n") + kSkyFragment,
                     "sky");
    forward = glGetUniformLocation(id, "uForward");
    right = glGetUniformLocation(id, "uRight");
    up = glGetUniformLocation(id, "uUp");
    horizon = glGetUniformLocation(id, "uHorizon");
    zenith = glGetUniformLocation(id, "uZenith");
    below = glGetUniformLocation(id, "uBelow");
    // Stays without attributes, as the corners come from gl_VertexID: (-1, -1), (3, -1) and (-1,
    // 3) for vertices 0 to 2. A core profile still needs a vertex array bound to draw.
    glGenVertexArrays(1, &vertexArray);
}

SkyProgram::~SkyProgram() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(id);
}

} // namespace app
