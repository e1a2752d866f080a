/*
 * Answers shader queries and changes global keywords by asking the current world's RenderSystem on
 * each call. A Shader object holds just its name, so support and keyword state depend on which
 * world is current.
 */
#include "engine/render/Shader.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

RenderSystem& system() { return World::current().system<RenderSystem>(); }

} // namespace

bool Shader::isSupported() const { return system().isShaderSupported(m_name); }

std::shared_ptr<const Shader> Shader::find(std::string_view name) {
    // Each successful lookup makes a new object, so compare shaders by name, not by pointer.
    if (!system().knowsShader(name)) return nullptr;
    return std::make_shared<const Shader>(std::string(name));
}

void Shader::enableKeyword(std::string_view keyword) { system().globalKeywords().emplace(keyword); }

void Shader::disableKeyword(std::string_view keyword) {
    auto& keywords = system().globalKeywords();
    if (auto it = keywords.find(keyword); it != keywords.end()) keywords.erase(it);
}

bool Shader::isKeywordEnabled(std::string_view keyword) { return system().globalKeywords().contains(keyword); }

} // namespace engine
