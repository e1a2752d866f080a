/*
 * Runs full-screen image effects: each blit draws one triangle that reads a source texture and
 * writes to a render target or the screen. draw picks the destination, asks programFor for the
 * shader named by the material, sets the built-in uniforms and lets setProperties add the
 * material's own. Programs are linked on first use and cached by name, and a plain copy stands in
 * for a shader that is unknown or fails to build. Construction, drawing and destruction all need
 * the OpenGL context to be current.
 */
#include "app/window/ImageEffectPasses.h"

#include "app/window/RenderTargets.h"
#include "app/window/ShaderProgram.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

#include <array>
#include <cmath>
#include <exception>
#include <string_view>

namespace app {
namespace {

// GLSL wants the version line before any other code, so it is joined on at link time and the
// sources below leave it out.
constexpr const char* kVersion = "#version 330 core\n";

// One triangle that covers the destination, its uv 0..1 over it.
constexpr const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Used for blits without a material and as the fallback in programFor.
constexpr const char* kCopy = R"(
uniform sampler2D _MainTex;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// Has no main of its own; it is put in front of the fragments that call luminance. The weights add
// up to 1, so a grey keeps its value.
constexpr const char* kLuminance = R"(
float luminance(vec3 c) { return dot(c, vec3(0.2125, 0.7154, 0.0721)); }
)";

// Brightness comes first, then saturation around the brightened colour's luminance, then contrast
// around 0.5. An amount of 1 changes nothing, and values above 1 push away from the centre. A grey
// of 0.4 with brightness 1.5 and contrast 2 goes to 0.6 and then 0.7.
constexpr const char* kBrightnessSaturationContrast = R"(
uniform sampler2D _MainTex;
uniform float _BrightnessAmount;
uniform float _SatAmount;
uniform float _ConAmount;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 source = texture(_MainTex, vUv);
    vec3 c = source.rgb * _BrightnessAmount;
    c = mix(vec3(luminance(c)), c, _SatAmount);
    c = mix(vec3(0.5), c, _ConAmount);
    fragColor = vec4(c, source.a);
}
)";

// The sums can pass 1, hence the min: white gives 1.351, 1.203 and 0.937, which ends as (1, 1,
// 0.937). An effect amount of 0 leaves the picture as it was.
constexpr const char* kSepia = R"(
uniform sampler2D _MainTex;
uniform float _EffectAmount;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 source = texture(_MainTex, vUv);
    vec3 c = source.rgb;
    vec3 toned = vec3(dot(c, vec3(0.393, 0.769, 0.189)), dot(c, vec3(0.349, 0.686, 0.168)),
                      dot(c, vec3(0.272, 0.534, 0.131)));
    fragColor = vec4(mix(c, min(toned, vec3(1.0)), _EffectAmount), source.a);
}
)";

// Slow waves across the picture, as through moving water.
constexpr const char* kDistortion = R"(
uniform sampler2D _MainTex;
uniform float _Strength;
uniform float uTime;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 wave = vec2(sin(vUv.y * 23.0 + uTime * 2.1), cos(vUv.x * 19.0 + uTime * 1.7)) * 0.012 * _Strength;
    fragColor = texture(_MainTex, clamp(vUv + wave, 0.001, 0.999));
}
)";

// An amount of 0 keeps the colours and 1 gives full grey; alpha passes through.
constexpr const char* kGrayscale = R"(
uniform sampler2D _MainTex;
uniform float _LuminosityAmount;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 source = texture(_MainTex, vUv);
    fragColor = vec4(mix(source.rgb, vec3(luminance(source.rgb)), _LuminosityAmount), source.a);
}
)";

// Bends the picture, reduces it to one brightness level and tints that. Points the lens maps
// outside the picture turn black and skip the rest. Scan lines, noise and vignette are sampled at
// the unbent vUv, so they do not warp with the scene, and each multiplies in only while its _Set
// flag is 1.
constexpr const char* kNightVision = R"(
uniform sampler2D _MainTex;
uniform float _Contrast;
uniform float _Brightness;
uniform vec4 _NightVisionColor;
uniform float _RandomValue;
uniform float _distortion;
uniform float _scale;
uniform sampler2D _Vignette;
uniform int _Vignette_Set;
uniform sampler2D _ScanLineTex;
uniform int _ScanLineTex_Set;
uniform float _ScanLineTileAmount;
uniform sampler2D _NoiseTex;
uniform int _NoiseTex_Set;
uniform float _NoiseXSpeed;
uniform float _NoiseYSpeed;
uniform float uTime;
in vec2 vUv;
out vec4 fragColor;
void main() {
    // A barrel lens: pulled in at the middle, stretched at the rim.
    vec2 centred = vUv - 0.5;
    float r2 = dot(centred, centred);
    vec2 uv = centred * _scale * (1.0 + r2 * _distortion * sqrt(r2) * 4.0) + 0.5;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) {
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    float level = clamp(luminance(texture(_MainTex, uv).rgb) * 1.2 * _Brightness, 0.0, 1.0);
    level = clamp((level - 0.5) * _Contrast + 0.5, 0.0, 1.0);
    vec3 c = vec3(0.12, 1.0, 0.25) * level * _NightVisionColor.rgb;
    if (_ScanLineTex_Set == 1) c *= texture(_ScanLineTex, vUv * _ScanLineTileAmount).rgb;
    if (_NoiseTex_Set == 1) {
        vec2 drift = vec2(_RandomValue * _NoiseXSpeed, uTime * _NoiseYSpeed) * 0.01;
        c *= texture(_NoiseTex, vUv + drift).rgb;
    }
    if (_Vignette_Set == 1) c *= texture(_Vignette, vUv).rgb;
    fragColor = vec4(c, 1.0);
}
)";

// Depth is stored as the window's depth buffer keeps it: uDepthParams turns
// it back into distance (x + y / (d * 2 - 1 - x) for a perspective view)
// and z is the far distance.
constexpr const char* kSceneDepth = R"(
uniform sampler2D _CameraDepthTexture;
uniform float _DepthPower;
uniform vec3 uDepthParams;
in vec2 vUv;
out vec4 fragColor;
void main() {
    float ndc = texture(_CameraDepthTexture, vUv).r * 2.0 - 1.0;
    float distance = uDepthParams.y / (ndc - uDepthParams.x);
    float linear = clamp(distance / uDepthParams.z, 0.0, 1.0);
    fragColor = vec4(vec3(pow(linear, _DepthPower)), 1.0);
}
)";

// The blend modes, numbered as the keywords DARKEN .. EXCLUSION.
constexpr const char* kVignette = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Vignette;
uniform float _VignetteAmount;
uniform int uBlendMode;
in vec2 vUv;
out vec4 fragColor;
vec3 burn(vec3 a, vec3 b) { return 1.0 - (1.0 - a) / max(b, 1e-3); }
vec3 dodge(vec3 a, vec3 b) { return a / max(1.0 - b, 1e-3); }
vec3 overlay(vec3 a, vec3 b) { return mix(2.0 * a * b, 1.0 - 2.0 * (1.0 - a) * (1.0 - b), step(0.5, a)); }
vec3 blend(vec3 a, vec3 b) {
    if (uBlendMode == 0) return min(a, b);
    if (uBlendMode == 1) return a * b;
    if (uBlendMode == 2) return burn(a, b);
    if (uBlendMode == 3) return a + b - 1.0;
    if (uBlendMode == 4) return 1.0 - (1.0 - a) * (1.0 - b);
    if (uBlendMode == 5) return dodge(a, b);
    if (uBlendMode == 6) return a + b;
    if (uBlendMode == 7) return overlay(a, b);
    if (uBlendMode == 8) return mix(2.0 * a * b + a * a * (1.0 - 2.0 * b), sqrt(a) * (2.0 * b - 1.0) + 2.0 * a * (1.0 - b), step(0.5, b));
    if (uBlendMode == 9) return overlay(b, a);
    if (uBlendMode == 10) return mix(burn(a, 2.0 * b), dodge(a, 2.0 * (b - 0.5)), step(0.5, b));
    if (uBlendMode == 11) return a + 2.0 * b - 1.0;
    if (uBlendMode == 12) return mix(min(a, 2.0 * b), max(a, 2.0 * (b - 0.5)), step(0.5, b));
    if (uBlendMode == 13) return abs(a - b);
    return a + b - 2.0 * a * b;
}
void main() {
    vec4 source = texture(_MainTex, vUv);
    vec3 rim = texture(_Vignette, vUv).rgb;
    fragColor = vec4(mix(source.rgb, clamp(blend(source.rgb, rim), 0.0, 1.0), _VignetteAmount), source.a);
}
)";

// Pairs a material's shader name with the fragment source to link for it, without the version
// line.
struct Definition {
    std::string_view shader;
    std::string fragment;
};

// Built on the first call and kept, so the sources are joined only once. A new effect needs an
// entry here and a larger array size.
const std::array<Definition, 7>& definitions() {
    static const std::array<Definition, 7> table{{
        {engine::shaders::kBrightnessSaturationContrast, std::string(kLuminance) + kBrightnessSaturationContrast},
        {engine::shaders::kSepia, kSepia},
        {engine::shaders::kDistortion, kDistortion},
        {engine::shaders::kGrayscale, std::string(kLuminance) + kGrayscale},
        {engine::shaders::kNightVision, std::string(kLuminance) + kNightVision},
        {engine::shaders::kSceneDepth, kSceneDepth},
        {engine::shaders::kVignette, kVignette},
    }};
    return table;
}

// The position in this list is the number kVignette compares with uBlendMode, so both must keep
// the same order. SCREEN, for one, is 4; EXCLUSION, 14, is the shader's final return.
constexpr std::array<std::string_view, 15> kBlendKeywords{
    "DARKEN",    "MULTIPLY",  "COLORBURN",  "LINEARBURN",  "SCREEN",   "COLORDODGE", "LINEARDODGE", "OVERLAY",
    "SOFTLIGHT", "HARDLIGHT", "VIVIDLIGHT", "LINEARLIGHT", "PINLIGHT", "DIFFERENCE", "EXCLUSION"};

// If several keywords are on, the earliest in the list wins; with none, the result is 0, the same
// as DARKEN.
int blendMode(const std::set<std::string, std::less<>>& keywords) {
    for (std::size_t i = 0; i < kBlendKeywords.size(); ++i)
        if (keywords.contains(kBlendKeywords[i])) return static_cast<int>(i);
    return 0;
}

} // namespace

// Caches each location, including the -1 of a name the shader lacks. OpenGL ignores writes to -1,
// so callers can set uniforms without asking whether the program has them.
GLint ImageEffectPasses::Program::uniform(const std::string& name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name.c_str())).first;
    return it->second;
}

ImageEffectPasses::ImageEffectPasses() {
    // The triangle needs no vertex data, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &m_vertexArray);
    m_copy = std::make_unique<Program>();
    m_copy->id = linkProgram(std::string(kVersion) + kVertex, std::string(kVersion) + kCopy, "copy");
}

ImageEffectPasses::~ImageEffectPasses() {
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteProgram(m_copy->id);
    // Null entries mark shaders that fell back to the copy, which is deleted once above.
    for (auto& [name, program] : m_programs)
        if (program) glDeleteProgram(program->id);
}

// Never returns null: the result is either the shader's own program or the shared copy.
ImageEffectPasses::Program* ImageEffectPasses::programFor(const std::string& shader, engine::Logger* log) {
    auto it = m_programs.find(shader);
    if (it != m_programs.end()) return it->second ? it->second.get() : m_copy.get();
    // The empty slot is made before the build. If that fails or the name is unknown, it stays
    // null, and later calls return the copy without compiling or logging again.
    std::unique_ptr<Program>& slot = m_programs[shader];
    for (const Definition& definition : definitions()) {
        if (definition.shader != shader) continue;
        try {
            auto program = std::make_unique<Program>();
            program->id = linkProgram(std::string(kVersion) + kVertex, std::string(kVersion) + definition.fragment,
                                      shader.c_str());
            slot = std::move(program);
            return slot.get();
        } catch (const std::exception& error) {
            if (log) log->write(engine::LogLevel::Warning, std::string("Image effect copies instead: ") + error.what());
            return m_copy.get();
        }
    }
    if (log) log->write(engine::LogLevel::Warning, "Image effect shader '" + shader + "' is unknown; it copies");
    return m_copy.get();
}

// Returns the number of draw calls made: 1, or 0 when the source has no texture or the destination
// cannot be bound.
int ImageEffectPasses::draw(const engine::RenderSystem::Blit& blit, const Frame& frame) {
    const GLuint source = blit.source ? frame.targets->color(*blit.source) : 0;
    if (!source) return 0;
    // A blit without a destination, and one aimed at the image that stands for the screen, both go
    // to the default framebuffer.
    const bool toScreen = !blit.destination || blit.destination.get() == frame.screen;
    if (toScreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    } else if (!frame.targets->bind(*blit.destination, frame.frame)) {
        return 0;
    }
    Program& program = blit.material ? *programFor(blit.material->shaderName, frame.log) : *m_copy;
    glUseProgram(program.id);
    // The triangle has to replace every pixel, so nothing may reject or blend it. Only the depth
    // mask is put back at the end; depth test, blending and culling stay off for whatever draws
    // next.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Counts the texture units handed out. setProperties takes it by reference and goes on from
    // the next free one.
    int unit = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(program.uniform("_MainTex"), unit++);
    if (frame.view && frame.view->image) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, frame.targets->depth(*frame.view->image));
        glUniform1i(program.uniform("_CameraDepthTexture"), unit++);
        const engine::Mat4& p = frame.view->projection;
        // This is the shader's distance formula solved at the deepest value, 1. For near 1 and far
        // 3 the matrix terms are 2 and -3, so far = -3 / (1 - 2) = 3. The test avoids dividing by
        // zero.
        const float far = std::abs(1.0f - p(2, 2)) > 1e-6f ? p(2, 3) / (1.0f - p(2, 2)) : 1.0f;
        glUniform3f(program.uniform("uDepthParams"), p(2, 2), p(2, 3), far);
    }
    glUniform1f(program.uniform("uTime"), frame.time);
    if (frame.globalKeywords) glUniform1i(program.uniform("uBlendMode"), blendMode(*frame.globalKeywords));
    if (blit.material) setProperties(program, *blit.material, frame, unit);
    glBindVertexArray(m_vertexArray);
    // Vertex ids 0, 1 and 2 give the corners (0,0), (2,0) and (0,2), in clip space (-1,-1), (3,-1)
    // and (-1,3). The parts outside are clipped, leaving uv 0..1 on the visible area.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // While the mask is off, a depth clear would have no effect either.
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    return 1;
}

void ImageEffectPasses::setProperties(Program& program, const engine::Material& material, const Frame& frame,
                                      int& unit) {
    // Uniforms keep their values between draws, so a flag set by an earlier material must be
    // cleared before this one's textures are looked at.
    for (const char* optional : {"_Vignette_Set", "_ScanLineTex_Set", "_NoiseTex_Set"})
        glUniform1i(program.uniform(optional), 0);
    for (const auto& [name, value] : material.floats()) glUniform1f(program.uniform(name), value);
    for (const auto& [name, c] : material.colors()) glUniform4f(program.uniform(name), c.r, c.g, c.b, c.a);
    for (const auto& [name, slot] : material.textures()) {
        // The blit's source is already bound to this sampler on unit 0; the material's own entry
        // must not replace it.
        if (name == "_MainTex") continue;
        const GLint sampler = program.uniform(name);
        // A texture the shader does not sample takes up no unit.
        if (sampler < 0) continue;
        const GLuint texture = frame.textureOf(slot);
        glActiveTexture(GL_TEXTURE0 + unit);
        // Without a texture, white is bound, which changes nothing where the shader multiplies by
        // it, and the _Set flag goes to 0 for shaders that check it.
        glBindTexture(GL_TEXTURE_2D, texture ? texture : frame.whiteTexture);
        glUniform1i(sampler, unit++);
        glUniform1i(program.uniform(name + "_Set"), texture ? 1 : 0);
    }
}

} // namespace app
