#pragma once

#include "app/window/GlFunctions.h"

#include <string>
#include <vector>

namespace app {

// Compiles and links a GLSL program from its vertex and fragment sources.
// `what` names it in the error; `captured` names the vertex outputs that
// transform feedback writes, interleaved. Throws std::runtime_error with the
// compiler's or linker's log when it fails, leaving no GL object behind.
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* what,
                   const std::vector<const char*>& captured = {});

} // namespace app
