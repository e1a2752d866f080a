#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "engine::AudioSource" for a type, readable in logs.
std::string qualifiedTypeName(const std::type_info& type);

// "AudioSource": the class name without its namespaces or template arguments.
std::string shortTypeName(const std::type_info& type);

} // namespace engine
