/*
 * Prepares the birthday scene once, in onStart(): it looks up today's enabled entry by the device
 * clock, writes the greeting into the information pop-up and turns the cakes pink for a girl. With
 * no list or no entry the component disables itself and leaves the pop-up and cakes as they are.
 */
#include "game/events/BirthdayManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/render/Renderer.h"
#include "game/events/Birthday.h"
#include "game/events/InformationManager.h"
#include "game/lang/LanguageManager.h"

namespace veradell::game {
namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    // Blank text ends here; otherwise npos would go into the arithmetic below.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

const engine::Color kPink{1.0f, 0.0f, 0.6492653f, 1.0f};

} // namespace

// "Happy birthday, " and " Ana" give "Happy birthday, Ana.", with one space put between the
// trimmed parts.
std::string BirthdayManager::greeting(std::string_view message, std::string_view name) {
    return std::string(trimmed(message)) + " " + std::string(trimmed(name)) + ".";
}

void BirthdayManager::onStart() {
    const auto entry = Birthday ? Birthday->GetCurrentBirthday(engine::Device::now()) : std::nullopt;
    if (!entry) {
        setEnabled(false);
        return;
    }
    // The pop-up is optional: without it the cakes are still coloured.
    if (InformationManager)
        InformationManager->alternative_text =
            greeting(LanguageManager::GetText("happy_birthday_message"), entry->name);
    if (entry->gender == BirthdayData::Gender::Girl) colourCakes();
}

// A cake without the material it needs keeps its colours; the others still turn pink.
void BirthdayManager::colourCakes() {
    for (std::size_t i = 0; i < cakeModels.size(); ++i) {
        // The first cake is coloured in slot 1, so it needs at least two materials; the others
        // need one.
        const std::size_t slot = i == 0 ? 1 : 0;
        auto* renderer = cakeModels[i] ? cakeModels[i]->getComponentInChildren<engine::Renderer>(true) : nullptr;
        if (!renderer || renderer->materials().size() <= slot) {
            engine::Log::error("Birthday cake " + std::to_string(i) + " has no material " + std::to_string(slot) +
                                   " to colour pink: it keeps its colours",
                               this);
            continue;
        }
        renderer->materials()[slot]->setColor("_Color", kPink);
    }
}

void BirthdayManager::describe(engine::FieldWriter& out) const {
    out.integer("cakeModels", static_cast<int>(cakeModels.size()));
    out.text("greeting", InformationManager ? InformationManager->alternative_text : std::string());
}

} // namespace veradell::game
