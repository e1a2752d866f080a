#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// How a surface is drawn: the name of a shader and the values it reads, by
// property name ("_Color", "_MainTex"). A property exists once it has been
// set; every material starts with "_Color" (white) and "_MainTex" (none).
// Reading a property that does not exist gives zero (clear, 0, none).
class Material {
public:
    explicit Material(std::string shaderName = "Standard");

    std::string name;
    std::string shaderName;

    bool hasProperty(std::string_view property) const;

    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    std::shared_ptr<const Texture2D> getTexture(std::string_view property) const;
    // A null texture still declares the property. A slot holds a picture or
    // a render texture: setting one clears the other.
    void setTexture(std::string_view property, std::shared_ptr<const Texture2D> texture);
    std::shared_ptr<RenderTexture> getRenderTexture(std::string_view property) const;
    void setRenderTexture(std::string_view property, std::shared_ptr<RenderTexture> texture);
    Vec2 getTextureOffset(std::string_view property) const;
    // Also declares the property as a texture slot.
    void setTextureOffset(std::string_view property, Vec2 offset);

    Color color() const { return getColor("_Color"); }
    void setColor(Color value) { setColor("_Color", value); }
    std::shared_ptr<const Texture2D> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<const Texture2D> texture) { setTexture("_MainTex", std::move(texture)); }
    Vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vec2 offset) { setTextureOffset("_MainTex", offset); }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return m_keywords; }

    struct TextureSlot {
        std::shared_ptr<const Texture2D> texture;
        std::shared_ptr<RenderTexture> renderTexture;
        Vec2 offset;
    };
    // The property bags, for the window's shaders.
    const std::map<std::string, Color, std::less<>>& colors() const { return m_colors; }
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return m_textures; }

private:
    TextureSlot& slot(std::string_view property);

    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, TextureSlot, std::less<>> m_textures;
    std::set<std::string, std::less<>> m_keywords;
};

} // namespace engine
