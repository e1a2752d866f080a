/*
 * Draws rain as line streaks and snow as soft points, out of two vertex buffers that the
 * constructor fills once. Each frame draw() turns the two amounts into counts, sets the shared
 * uniforms and GL state, and calls drawRain and drawSnow, which draw the first part of their
 * buffers. Positions follow from seed and time in the vertex shader, so no drop has state on the
 * CPU. Both passes share one program, whose uniforms keep their last value, so each pass must set
 * all those in which rain and snow differ.
 */
#include "app/window/WeatherParticles.h"

#include "app/window/ShaderProgram.h"

#include <random>
#include <string>
#include <vector>

namespace app {
namespace {

// aSeed: the drop's place in the box (0..1 each way) and its speed factor.
// The head wraps inside the box round the centre, and the tail trails it by
// the way it moved over the streak's time, so a streak never splits across
// the box. Drops fade out towards the box's sides.
constexpr const char* kVertex = R"(
#version 330 core
layout(location = 0) in vec4 aSeed;
layout(location = 1) in float aTail;
uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform vec3 uSize;
uniform float uTime;
uniform float uFallSpeed;
uniform vec2 uWind;
uniform float uStreak;
uniform float uSway;
uniform float uPointScale;
out float vFade;
void main() {
    vec3 velocity = vec3(uWind.x, -uFallSpeed * aSeed.w, uWind.y);
    vec3 drift = uSway * vec3(sin(uTime * 1.3 + aSeed.x * 40.0), 0.0, cos(uTime * 1.1 + aSeed.z * 40.0));
    vec3 place = aSeed.xyz * uSize + velocity * uTime + drift;
    vec3 local = (fract((place - uCentre) / uSize + 0.5) - 0.5) * uSize;
    vec3 world = uCentre + local - velocity * (aTail * uStreak);
    vec3 edge = abs(local) / uSize;
    vFade = 1.0 - smoothstep(0.3, 0.5, max(max(edge.x, edge.z), edge.y));
    gl_Position = uViewProjection * vec4(world, 1.0);
    gl_PointSize = clamp(uPointScale / max(gl_Position.w, 0.1), 1.0, 6.0);
}
)";

// uPointScale doubles as the switch between the two shapes: rain sends 0 and keeps full strength,
// since gl_PointCoord means nothing on a line. A flake is solid up to 0.25 from the point's centre
// and fades to nothing at 0.5, which rounds off the square.
constexpr const char* kFragment = R"(
#version 330 core
uniform vec4 uColor;
uniform float uPointScale;
in float vFade;
out vec4 fragColor;
void main() {
    float shape = 1.0;
    if (uPointScale > 0.0) shape = 1.0 - smoothstep(0.25, 0.5, length(gl_PointCoord - vec2(0.5)));
    fragColor = vec4(uColor.rgb, uColor.a * vFade * shape);
}
)";

// Rain falls fast and a little aslant, in long thin streaks.
constexpr engine::Vec3 kRainBox{36.0f, 24.0f, 36.0f};
// Multiplied by the seed's 0.8 to 1.2, so drops fall at 7.2 to 10.8. With a streak time of 0.05 a
// middling drop's streak is about 0.45 tall.
constexpr float kRainSpeed = 9.0f;
constexpr float kRainWind[2] = {1.2f, 0.4f};
constexpr float kRainStreak = 0.05f;
// Snow drifts down slowly, swaying, nearer the eye.
constexpr engine::Vec3 kSnowBox{24.0f, 16.0f, 24.0f};
constexpr float kSnowSpeed = 1.1f;
constexpr float kSnowWind[2] = {0.3f, 0.1f};
constexpr float kSnowSway = 0.5f;
constexpr float kFlakeMetres = 0.05f;

// Five floats a vertex: the seed and whether it is a tail. A fixed seed, so
// the weather looks the same from run to run.
std::vector<float> seeds(int count, int verticesEach, unsigned seed) {
    // The generator's sequence is set by the C++ standard, but the distributions' mapping to
    // floats is not, so another standard library may scatter the drops differently.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> speed(0.8f, 1.2f);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(count * verticesEach * 5));
    for (int i = 0; i < count; ++i) {
        // A braced list is evaluated from left to right, so the order of the random draws is
        // fixed: three for the place, then the speed factor.
        const float seedValues[4] = {unit(random), unit(random), unit(random), speed(random)};
        // The vertices of a drop share one seed and differ in the last float: 0 for the head, 1
        // for the tail. A flake has the head alone.
        for (int v = 0; v < verticesEach; ++v) {
            out.insert(out.end(), seedValues, seedValues + 4);
            out.push_back(static_cast<float>(v));
        }
    }
    return out;
}

// The vertex array remembers the buffer and the layout, so drawing later needs only the vertex
// array bound. A vertex takes 20 bytes, with the tail flag at byte 16 behind the four seed floats;
// this must match the shader's two locations.
void upload(GLuint& vertexArray, GLuint& buffer, const std::vector<float>& data) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

// Clamping keeps the count within the buffer. Adding a half rounds to the nearest: 0.25 of 2000
// gives 500, while 0.0002 gives 0.4 and so no drop at all.
int share(float amount, int most) {
    const float clamped = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    return static_cast<int>(clamped * static_cast<float>(most) + 0.5f);
}

} // namespace

// Locations hold as long as the program is not linked again, so they are looked up once here.
WeatherParticles::WeatherParticles() {
    m_program = linkProgram(kVertex, kFragment, "weather");
    m_uniforms.viewProjection = glGetUniformLocation(m_program, "uViewProjection");
    m_uniforms.centre = glGetUniformLocation(m_program, "uCentre");
    m_uniforms.size = glGetUniformLocation(m_program, "uSize");
    m_uniforms.time = glGetUniformLocation(m_program, "uTime");
    m_uniforms.fallSpeed = glGetUniformLocation(m_program, "uFallSpeed");
    m_uniforms.wind = glGetUniformLocation(m_program, "uWind");
    m_uniforms.streak = glGetUniformLocation(m_program, "uStreak");
    m_uniforms.sway = glGetUniformLocation(m_program, "uSway");
    m_uniforms.pointScale = glGetUniformLocation(m_program, "uPointScale");
    m_uniforms.color = glGetUniformLocation(m_program, "uColor");
    upload(m_rain.vertexArray, m_rain.buffer, seeds(kMaxRainDrops, 2, 17u));
    upload(m_snow.vertexArray, m_snow.buffer, seeds(kMaxSnowFlakes, 1, 29u));
}

WeatherParticles::~WeatherParticles() {
    for (Batch* batch : {&m_rain, &m_snow}) {
        glDeleteVertexArrays(1, &batch->vertexArray);
        glDeleteBuffers(1, &batch->buffer);
    }
    glDeleteProgram(m_program);
}

void WeatherParticles::draw(const Frame& frame) {
    const int drops = share(frame.rain, kMaxRainDrops);
    const int flakes = share(frame.snow, kMaxSnowFlakes);
    // Leaves before any GL state is touched, so dry weather costs no GL calls.
    if (drops == 0 && flakes == 0) return;
    glUseProgram(m_program);
    glUniformMatrix4fv(m_uniforms.viewProjection, 1, GL_FALSE, frame.viewProjection.m);
    glUniform3f(m_uniforms.centre, frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform1f(m_uniforms.time, frame.time);
    glEnable(GL_DEPTH_TEST);
    // Drops are tested against the scene's depth but write none, so they cannot cut holes in one
    // another whatever order they are drawn in. The mask has to be back on afterwards, because
    // glClear obeys it too.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (drops > 0) drawRain(frame, drops);
    if (flakes > 0) drawSnow(frame, flakes);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void WeatherParticles::drawRain(const Frame& frame, int drops) {
    const engine::Color c = frame.light * engine::Color(0.75f, 0.8f, 0.9f);
    glUniform3f(m_uniforms.size, kRainBox.x, kRainBox.y, kRainBox.z);
    glUniform1f(m_uniforms.fallSpeed, kRainSpeed);
    glUniform2f(m_uniforms.wind, kRainWind[0], kRainWind[1]);
    glUniform1f(m_uniforms.streak, kRainStreak);
    glUniform1f(m_uniforms.sway, 0.0f);
    // Zero tells the fragment shader to skip the round shape.
    glUniform1f(m_uniforms.pointScale, 0.0f);
    glUniform4f(m_uniforms.color, c.r, c.g, c.b, 0.5f);
    glBindVertexArray(m_rain.vertexArray);
    // Two vertices make a line, so 500 drops take the first 1000 vertices.
    glDrawArrays(GL_LINES, 0, drops * 2);
}

void WeatherParticles::drawSnow(const Frame& frame, int flakes) {
    const engine::Color c = frame.light * engine::Color(0.95f, 0.96f, 1.0f);
    // Without this GL ignores the shader's gl_PointSize and uses its fixed point size.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glUniform3f(m_uniforms.size, kSnowBox.x, kSnowBox.y, kSnowBox.z);
    glUniform1f(m_uniforms.fallSpeed, kSnowSpeed);
    glUniform2f(m_uniforms.wind, kSnowWind[0], kSnowWind[1]);
    glUniform1f(m_uniforms.streak, 0.0f);
    glUniform1f(m_uniforms.sway, kSnowSway);
    // The shader divides this by the distance: 800 pixels a metre gives 40, so a flake is 4 pixels
    // wide at depth 10. The result is held between 1 and 6 pixels.
    glUniform1f(m_uniforms.pointScale, frame.pixelsPerMetre * kFlakeMetres);
    glUniform4f(m_uniforms.color, c.r, c.g, c.b, 0.9f);
    glBindVertexArray(m_snow.vertexArray);
    glDrawArrays(GL_POINTS, 0, flakes);
    glDisable(GL_PROGRAM_POINT_SIZE);
}

} // namespace app
