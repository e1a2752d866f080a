#pragma once

#include "engine/assets/ModelData.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A model file that could not be read: missing, not glTF, or damaged. The
// message starts with the file's shown name and names the part at fault
// ("models/girl.glb: accessor 12 of mesh 'Body' (POSITION) points past its buffer").
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a glTF 2.0 model (.glb, or .gltf with its buffers and images) into
// the engine's space, checking every index and range before use, so a
// damaged file throws ModelError and never reads out of bounds. Images are
// decoded to RGBA; uvs stay as in the file, (0, 0) at the picture's top-left
// corner, its first row. `shownName` names the file in errors (its path when empty).
std::shared_ptr<const ModelData> loadModelFile(const std::filesystem::path& file, std::string_view shownName = {});

} // namespace engine
