/*
 * Keeps one framebuffer with a colour and a depth texture for each render texture, looked up by
 * its id. bind is the way in: it creates or resizes the storage, stamps it with the frame and
 * makes it the drawing destination, while the lookups only report what bind has made. sweep
 * compares those stamps with the current frame to free what has gone idle, so callers must pass
 * the same running frame count to both.
 */
#include "app/window/RenderTargets.h"

#include "engine/render/RenderTexture.h"

namespace app {
namespace {

GLuint texture(GLint format, GLenum layout, GLenum type, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

} // namespace

RenderTargets::~RenderTargets() {
    for (auto& [id, target] : m_targets) release(target);
}

bool RenderTargets::bind(const engine::RenderTexture& rt, std::size_t frame) {
    Target& target = m_targets[rt.id()];
    // A fresh map entry has size 0 by 0 and no framebuffer, so first use and a change of size take
    // the same path.
    if (target.width != rt.width || target.height != rt.height || !target.framebuffer) {
        release(target);
        if (rt.width < 1 || rt.height < 1 || !make(target, rt.width, rt.height)) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // The entry is dropped on failure, so the lookups return 0 and the next bind tries
            // again from nothing.
            m_targets.erase(rt.id());
            return false;
        }
    }
    target.used = frame;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    return true;
}

bool RenderTargets::make(Target& target, int width, int height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > largest || height > largest) return false;
    target.color = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    target.depth = texture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
    // texture() left the depth texture bound, so these two calls replace its linear filters; the
    // colour texture keeps them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.depth, 0);
    target.width = width;
    target.height = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    release(target);
    return false;
}

GLuint RenderTargets::framebuffer(const engine::RenderTexture& rt) const {
    auto it = m_targets.find(rt.id());
    return it == m_targets.end() ? 0 : it->second.framebuffer;
}

GLuint RenderTargets::color(const engine::RenderTexture& rt) const {
    auto it = m_targets.find(rt.id());
    return it == m_targets.end() ? 0 : it->second.color;
}

GLuint RenderTargets::depth(const engine::RenderTexture& rt) const {
    auto it = m_targets.find(rt.id());
    return it == m_targets.end() ? 0 : it->second.depth;
}

void RenderTargets::sweep(std::size_t frame, std::size_t age) {
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        // With an age of 300 at frame 900, storage used at frame 601 stays (299) and storage used
        // at frame 600 goes (300).
        if (frame - it->second.used < age) {
            ++it;
            continue;
        }
        release(it->second);
        it = m_targets.erase(it);
    }
}

void RenderTargets::release(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteTextures(1, &target.depth);
    target = Target{};
}

} // namespace app
