#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veradell::game {

// Dresses the town for the sky's season (orange leaves and the autumn grass
// in autumn, white leaves and the normal grass otherwise) and switches its
// lamps. The season is applied once a run, two seconds after SetSeason.
class CityManager : public engine::ComponentOf<CityManager> {
public:
    std::vector<engine::Ref<engine::Light>> ligthsCollection;
    std::vector<std::shared_ptr<engine::Material>> LeaftTrees;
    std::vector<std::shared_ptr<const engine::Texture2D>> GrassTexture; // 0 normal, 1 autumn
    std::vector<std::shared_ptr<engine::Material>> GrassMaterial;

    static constexpr float kSeasonDelaySeconds = 2.0f;

    void SetSeason();
    void TurnLigth(bool action);
    void ChangeLeafColor(const std::string& colorhex);
    void ChangeGrassTexture(int mode);

    void describe(engine::FieldWriter& out) const override;

private:
    engine::Routine seasonRoutine();
    void applySeason();

    bool m_seasonStarted = false; // the routine runs at most once a run
    bool m_seasonApplied = false;
};

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" as a colour; nothing for any
// other text.
std::optional<engine::Color> parseHtmlColor(const std::string& text);

} // namespace veradell::game
