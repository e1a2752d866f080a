#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A shader known by name: the surface shaders and the image effects the
// window can draw (see BuiltinShaders.h), and any a scene registers with
// the RenderSystem. Global keywords switch variants of every material's
// shader at once.
class Shader {
public:
    explicit Shader(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    // False once the device has said it cannot run it.
    bool isSupported() const;

    // Null for a name nobody registered.
    static std::shared_ptr<const Shader> find(std::string_view name);

    static void enableKeyword(std::string_view keyword);
    static void disableKeyword(std::string_view keyword);
    static bool isKeywordEnabled(std::string_view keyword);

private:
    std::string m_name;
};

} // namespace engine
