/*
 * Keeps one depth texture and the framebuffer that draws into it. A shadow pass starts with begin,
 * which rebuilds both GL objects when the size differs and leaves the framebuffer bound; setSmooth
 * then sets the filter on that same texture. m_size is recorded only after a complete build, so a
 * failed one leaves it 0 and the next begin tries again.
 */
#include "app/window/ShadowMap.h"

namespace app {

ShadowMap::~ShadowMap() { release(); }

bool ShadowMap::begin(int size) {
    if (size != m_size) {
        release();
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Depth 1 is the far plane, so with the less-or-equal compare below a lookup past the
        // border counts as lit.
        const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            return false;
        }
        m_size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_size, m_size);
    // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old
    // depths.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

void ShadowMap::setSmooth(bool smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // A new texture's default minifying filter expects mipmaps, which begin does not make, so a
    // filter must be set before the map is sampled.
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void ShadowMap::release() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_framebuffer = 0;
    m_texture = 0;
    m_size = 0;
}

} // namespace app
