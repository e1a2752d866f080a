/*
 * Turns type_info names into readable text through the C++ ABI's demangler; the short form and the
 * missing-reference message both build on the qualified one.
 */
#include "engine/core/TypeName.h"

#include "engine/core/Ref.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string qualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free. On failure the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string shortTypeName(const std::type_info& type) {
    std::string name = qualifiedTypeName(type);
    // Template arguments go first, since they may contain "::" themselves: "a::Box<b::C>" becomes
    // "a::Box", then "Box".
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

namespace detail {

void throwMissingReference(const std::type_info& type) {
    throw MissingReference("Missing reference to " + qualifiedTypeName(type));
}

} // namespace detail
} // namespace engine
