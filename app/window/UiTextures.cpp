/*
 * Caches one GL texture for each engine texture the UI draws. textureOf uploads on first use and
 * afterwards returns the stored name, while sweep drops entries whose engine texture is gone. All
 * of it, the destructor included, needs the GL context current.
 */
#include "app/window/UiTextures.h"

#include "engine/render/Texture2D.h"

#include <cstdint>

namespace app {

UiTextures::~UiTextures() {
    for (auto& [key, entry] : m_entries) glDeleteTextures(1, &entry.name);
}

ImTextureID UiTextures::textureOf(const std::shared_ptr<const engine::Texture2D>& texture) {
    if (!texture || !texture->hasPixels()) return nullptr;
    Entry& entry = m_entries[texture.get()];
    // The key is a bare address, which a new texture may reuse after an old one dies; the weak
    // pointer tells them apart, and the new pixels then go into the same GL name.
    if (entry.name && entry.source.lock() == texture)
        return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(entry.name));
    if (!entry.name) glGenTextures(1, &entry.name);
    entry.source = texture;
    GLint previous = 0;
    // The caller's binding is put back after the upload.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(entry.name));
}

void UiTextures::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.source.expired()) {
            // Handles already given out for this name stop working, so draw lists using them must
            // have been rendered.
            glDeleteTextures(1, &it->second.name);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app
