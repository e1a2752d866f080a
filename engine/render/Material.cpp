/*
 * Keeps the values a shader reads in one map per type, keyed by property name, with the keywords
 * in a set beside them. Getters fall back to a zero value and add no entry, while setters create
 * or overwrite one, so setting is what makes hasProperty true. The texture setters go through
 * slot, which holds picture, render texture and offset under one name.
 */
#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::string shaderName) : shaderName(std::move(shaderName)) {
    m_colors.emplace("_Color", Color::white());
    m_textures.emplace("_MainTex", TextureSlot{});
}

bool Material::hasProperty(std::string_view property) const {
    // The maps are independent: one name can be both a colour and a float, and each getter sees
    // its own kind.
    return m_colors.contains(property) || m_floats.contains(property) || m_textures.contains(property);
}

Color Material::getColor(std::string_view property) const {
    auto it = m_colors.find(property);
    return it == m_colors.end() ? Color::clear() : it->second;
}

void Material::setColor(std::string_view property, Color value) {
    m_colors.insert_or_assign(std::string(property), value);
}

float Material::getFloat(std::string_view property) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    m_floats.insert_or_assign(std::string(property), value);
}

std::shared_ptr<const Texture2D> Material::getTexture(std::string_view property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void Material::setTexture(std::string_view property, std::shared_ptr<const Texture2D> texture) {
    // Only the image is swapped; an offset set earlier on this slot stays.
    TextureSlot& s = slot(property);
    s.texture = std::move(texture);
    s.renderTexture.reset();
}

std::shared_ptr<RenderTexture> Material::getRenderTexture(std::string_view property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second.renderTexture;
}

void Material::setRenderTexture(std::string_view property, std::shared_ptr<RenderTexture> texture) {
    TextureSlot& s = slot(property);
    s.renderTexture = std::move(texture);
    s.texture.reset();
}

Vec2 Material::getTextureOffset(std::string_view property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? Vec2::zero() : it->second.offset;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) { slot(property).offset = offset; }

// Creates the slot when it is missing, so getters must not use it. Map entries do not move, so the
// reference survives later insertions.
Material::TextureSlot& Material::slot(std::string_view property) {
    auto it = m_textures.find(property);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

// Keywords are not counted: enabling one twice still takes a single disable to remove it.
void Material::enableKeyword(std::string_view keyword) { m_keywords.emplace(keyword); }

void Material::disableKeyword(std::string_view keyword) {
    if (auto it = m_keywords.find(keyword); it != m_keywords.end()) m_keywords.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const { return m_keywords.contains(keyword); }

} // namespace engine
