/*
 * Turns a pair of GLSL sources into a linked program: each stage is compiled on its own, then both
 * are attached and linked. A failure at any step deletes what was made so far and throws with GL's
 * log.
 */
#include "app/window/ShaderProgram.h"

#include <array>
#include <stdexcept>

namespace app {
namespace {

// The caller owns the shader returned. A log longer than the 2048-byte array is cut short, still
// ending in a null.
GLuint compile(GLenum kind, const std::string& source, const char* what) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("the ") + what + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log.data());
}

} // namespace

GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* what,
                   const std::vector<const char*>& captured) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, what);
    GLuint fragment = 0;
    // If the fragment stage throws, the vertex shader already exists and nothing else would delete
    // it.
    try {
        fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, what);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Must come before glLinkProgram, since the captured outputs take effect only at linking.
    if (!captured.empty())
        glTransformFeedbackVaryings(program, static_cast<GLsizei>(captured.size()), captured.data(),
                                    GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, so this
    // serves both outcomes of the link.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    std::array<char, 2048> log{};
    // Read before the program is deleted, as the log goes with it.
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    throw std::runtime_error(std::string("the ") + what + " shader does not link: " + log.data());
}

} // namespace app
