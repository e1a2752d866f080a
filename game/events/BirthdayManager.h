#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veradell::game {

class InformationManager;
struct Birthday;

// The birthday scene's greeting: on a listed birthday it puts "Happy
// birthday, <name>." into its information pop-up and, for a girl, colours the
// cakes pink (the first cake's second material, the others' first). Without
// an enabled entry for today it disables itself.
class BirthdayManager : public engine::ComponentOf<BirthdayManager> {
public:
    engine::Ref<::veradell::game::InformationManager> InformationManager;
    std::shared_ptr<const ::veradell::game::Birthday> Birthday;
    std::vector<engine::Ref<engine::SceneObject>> cakeModels;

    // The greeting for `name`, from the localised message; both trimmed.
    static std::string greeting(std::string_view message, std::string_view name);

    void onStart() override;
    void describe(engine::FieldWriter& out) const override;

private:
    void colourCakes();
};

} // namespace veradell::game
