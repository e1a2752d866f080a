#pragma once

#include "engine/assets/ModelData.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// What a model's materials carry for the renderer besides "_Color" and
// "_MainTex": blended ones the transparency keyword, cut-out ones the cut-out
// keyword with the "_Cutoff" alpha, two-sided ones the two-sided keyword.
inline constexpr std::string_view kTransparentKeyword = "_ALPHABLEND_ON";
inline constexpr std::string_view kCutoutKeyword = "_ALPHATEST_ON";
inline constexpr std::string_view kTwoSidedKeyword = "_TWO_SIDED";

// A loaded model ready to build into objects: its data, with one Material
// per material of the file and one Texture2D per image, shared by every copy
// built from it.
class Model {
public:
    explicit Model(std::shared_ptr<const ModelData> data);

    const ModelData& data() const { return *m_data; }
    const std::vector<AnimationClip>& clips() const { return m_data->clips; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return m_materials; }
    const std::vector<std::shared_ptr<const Texture2D>>& textures() const { return m_textures; }
    // The material of a primitive; a plain white one for -1.
    const std::shared_ptr<Material>& material(int index) const;

private:
    std::shared_ptr<Material> makeMaterial(const ModelMaterial& source) const;

    std::shared_ptr<const ModelData> m_data;
    std::vector<std::shared_ptr<const Texture2D>> m_textures;
    std::vector<std::shared_ptr<Material>> m_materials;
    std::shared_ptr<Material> m_plain;
};

} // namespace engine
