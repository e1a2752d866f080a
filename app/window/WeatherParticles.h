#pragma once

#include "app/window/GlFunctions.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace app {

// Falling rain (short streaks) and snow (soft round flakes) in a box round
// the eye. The drops are fixed in the world and fall on the GPU: each
// frame sends a few uniforms and draws the share of a fixed batch the amount
// asks for, so a heavy shower costs the same as a light one to set up.
// Needs a current GL context for its whole life.
class WeatherParticles {
public:
    static constexpr int kMaxRainDrops = 2000;
    static constexpr int kMaxSnowFlakes = 1500;

    struct Frame {
        engine::Mat4 viewProjection;
        engine::Vec3 eye;
        float time = 0.0f;           // seconds; the drops' fall
        float pixelsPerMetre = 0.0f; // at one metre from the eye
        float rain = 0.0f;           // 0..1, the share of drops drawn
        float snow = 0.0f;
        engine::Color light; // what lights the drops
    };

    // Throws std::runtime_error with the compiler's log when the shaders fail.
    WeatherParticles();
    ~WeatherParticles();
    WeatherParticles(const WeatherParticles&) = delete;
    WeatherParticles& operator=(const WeatherParticles&) = delete;

    // Blends over what is drawn, behind what is nearer; writes no depth.
    void draw(const Frame& frame);

private:
    struct Batch {
        GLuint vertexArray = 0;
        GLuint buffer = 0;
    };
    struct Uniforms {
        GLint viewProjection = -1;
        GLint centre = -1;
        GLint size = -1;
        GLint time = -1;
        GLint fallSpeed = -1;
        GLint wind = -1;
        GLint streak = -1;
        GLint sway = -1;
        GLint pointScale = -1;
        GLint color = -1;
    };

    void drawRain(const Frame& frame, int drops);
    void drawSnow(const Frame& frame, int flakes);

    GLuint m_program = 0;
    Uniforms m_uniforms;
    Batch m_rain; // two vertices a drop: its head and its tail
    Batch m_snow; // one point a flake
};

} // namespace app
