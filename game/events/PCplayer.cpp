/*
 * Drives one computer's screen from the use button. onFrame switches between off and starting up,
 * LoadOS finishes the start after a delay, and both change the picture through showScreen, which
 * takes its textures from the shared PCcontroller. isOn and canoff together give the state: off,
 * starting, or running.
 */
#include "game/events/PCplayer.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/events/EventCollider.h"
#include "game/events/PCcontroller.h"
#include "game/input/InteractPress.h"

#include <stdexcept>
#include <string>

namespace veradell::game {

namespace {

bool interactionPressed() { return interactTapped(); }

} // namespace

void PCplayer::onStart() {
    // An unavailable computer removes its interaction zone and disables itself.
    if (isAvailable) return;
    if (eventCollider) {
        if (auto* collider = eventCollider->getComponent<engine::Collider>()) collider->setEnabled(false);
        world().destroy(eventCollider->object());
    }
    setEnabled(false);
}

void PCplayer::onFrame() {
    if (!isAvailable || !interactionPressed() || !eventCollider || !eventCollider->playerIsOnEvent) return;
    if (!isOn) {
        // showScreen can throw, so it runs before the flags change; a missing start-up picture
        // leaves the computer off.
        showScreen(PCcontroller::kScreenStartUp);
        isOn = true;
        canoff = true;
        startRoutine(LoadOS());
    } else if (!canoff) {
        isOn = false;
        showScreen(PCcontroller::kScreenOff);
    }
}

engine::Routine PCplayer::LoadOS() {
    co_await engine::wait::seconds(kStartUpSeconds);
    canoff = false;
    // Just a draw of 0 gives the first desktop, so the other one turns up more often.
    showScreen(engine::Random::range(0, 3) == 0 ? PCcontroller::kScreenDesktop : PCcontroller::kScreenDesktopOther);
}

void PCplayer::showScreen(int index) {
    const auto& screens = PCcontroller->PCScreens;
    if (index < 0 || index >= static_cast<int>(screens.size()))
        throw std::out_of_range("PCcontroller has no screen " + std::to_string(index));
    auto* renderer = pcScreen->getComponent<engine::MeshRenderer>();
    if (!renderer) throw std::runtime_error(pcScreen->name() + " has no MeshRenderer");
    renderer->material()->setMainTexture(screens[static_cast<std::size_t>(index)]);
    // Recorded after the texture is set, so a throw above leaves the previous index in place.
    m_screen = index;
}

void PCplayer::describe(engine::FieldWriter& out) const {
    out.boolean("isOn", isOn);
    out.boolean("canoff", canoff);
    out.boolean("isAvailable", isAvailable);
    out.integer("screen", m_screen);
}

} // namespace veradell::game
