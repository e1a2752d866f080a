/*
 * Turns loaded model data into shared textures and materials once, at construction, keeping them
 * in the data's order so that its indexes can be used directly.
 */
#include "engine/kits/Model.h"

namespace engine {

// The data must not be null. The body reads it through m_data, since the parameter has been moved
// from.
Model::Model(std::shared_ptr<const ModelData> data) : m_data(std::move(data)) {
    for (const ModelImage& image : m_data->images)
        m_textures.push_back(
            std::make_shared<const Texture2D>(Texture2D{image.name, image.width, image.height, image.rgba}));
    // Comes after the textures, because makeMaterial() looks them up in m_textures.
    for (const ModelMaterial& material : m_data->materials) m_materials.push_back(makeMaterial(material));
    m_plain = std::make_shared<Material>();
    m_plain->name = "Default";
}

// A negative index gives the shared default material; one past the end throws std::out_of_range.
const std::shared_ptr<Material>& Model::material(int index) const {
    return index >= 0 ? m_materials.at(static_cast<std::size_t>(index)) : m_plain;
}

std::shared_ptr<Material> Model::makeMaterial(const ModelMaterial& source) const {
    auto material = std::make_shared<Material>();
    material->name = source.name;
    material->setColor(source.baseColor);
    if (source.baseColorImage >= 0)
        material->setMainTexture(m_textures.at(static_cast<std::size_t>(source.baseColorImage)));
    if (source.alphaMode == AlphaMode::Blend) material->enableKeyword(kTransparentKeyword);
    if (source.alphaMode == AlphaMode::Mask) {
        material->enableKeyword(kCutoutKeyword);
        material->setFloat("_Cutoff", source.alphaCutoff);
    }
    if (source.doubleSided) material->enableKeyword(kTwoSidedKeyword);
    return material;
}

} // namespace engine
