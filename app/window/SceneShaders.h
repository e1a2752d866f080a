#pragma once

#include "app/window/GlFunctions.h"

namespace app {

// The scene's GLSL programs. Each is built for one case (how many point and
// spot lights, skinned or not, cut out or not, which shadows) because the
// software renderer pays for every branch and loop round a shader could take,
// and for a discard even where none happens.
struct SceneProgramKind {
    int localLights = 0;
    bool skinned = false;
    bool cutout = false;
    int shadows = 0; // 0 none, 1 hard, 2 soft
    // Shows the reflection texture where the surface lies on the screen.
    bool reflective = false;
};

// A lit, textured surface program and where its uniforms are.
struct SurfaceProgram {
    // Throws std::runtime_error with the compiler's log when it fails.
    explicit SurfaceProgram(const SceneProgramKind& kind);
    ~SurfaceProgram();
    SurfaceProgram(const SurfaceProgram&) = delete;
    SurfaceProgram& operator=(const SurfaceProgram&) = delete;

    GLuint id = 0;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint viewProjection = -1;
    GLint color = -1;
    GLint uvOffset = -1;
    GLint cutoff = -1;
    GLint skyAmbient = -1;
    GLint groundAmbient = -1;
    GLint eye = -1;
    GLint fogColor = -1;
    GLint fogDensitySquared = -1;
    GLint directionalCount = -1;
    GLint directionalDirection = -1;
    GLint directionalColor = -1;
    GLint localPosition = -1;
    GLint localDirection = -1;
    GLint localColor = -1;
    GLint localRange = -1;
    GLint sunDirection = -1;
    GLint sunColor = -1;
    GLint shadowMatrix = -1;
    GLint shadowNormalOffset = -1;
    GLint shadowTexel = -1;
    GLint shadowStrength = -1;
    GLint viewportSize = -1;
    // Which camera pass last gave it the lights and the view.
    unsigned long long pass = 0;
};

// Writes depth only, from the sun, for the shadow map; a cut-out one leaves
// out what the surface program leaves out.
struct DepthProgram {
    explicit DepthProgram(bool cutout);
    ~DepthProgram();
    DepthProgram(const DepthProgram&) = delete;
    DepthProgram& operator=(const DepthProgram&) = delete;

    GLuint id = 0;
    GLint model = -1;
    GLint viewProjection = -1;
    GLint colorAlpha = -1;
    GLint uvOffset = -1;
    GLint cutoff = -1;
};

// Skins a mesh's vertices by transform feedback into a buffer laid out as
// a plain mesh's (position, normal, uv), so that the shadow and the surface
// passes draw it unskinned and skinning is paid once a frame.
struct SkinProgram {
    SkinProgram();
    ~SkinProgram();
    SkinProgram(const SkinProgram&) = delete;
    SkinProgram& operator=(const SkinProgram&) = delete;

    GLuint id = 0;
    GLint bones = -1;
};

// A full-screen sky: from the horizon's colour to the zenith's above and to
// a darker one below, by the height of the view direction.
struct SkyProgram {
    SkyProgram();
    ~SkyProgram();
    SkyProgram(const SkyProgram&) = delete;
    SkyProgram& operator=(const SkyProgram&) = delete;

    GLuint id = 0;
    GLuint vertexArray = 0; // empty: the corners come from the vertex index
    GLint forward = -1;
    GLint right = -1;
    GLint up = -1;
    GLint horizon = -1;
    GLint zenith = -1;
    GLint below = -1;
};

// Texture units the surface programs sample.
constexpr GLint kMainTextureUnit = 0;
constexpr GLint kShadowMapUnit = 1;
constexpr GLint kReflectionUnit = 2;
// Vertex attribute slots.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kNormalAttribute = 1;
constexpr GLuint kUvAttribute = 2;
constexpr GLuint kBonesAttribute = 3;
constexpr GLuint kWeightsAttribute = 4;

} // namespace app
