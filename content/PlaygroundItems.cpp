/*
 * Lays out five things to pick up in a row beside the start, spaced 1.5 m apart along z under one
 * station object, and adds a key that switches the sky's time. The marker goes on a canvas looked
 * up by path, so that canvas has to be built earlier; without it the items still appear.
 */
#include "content/PlaygroundItems.h"

#include "content/ItemKit.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/SkySystem.h"
#include "game/core/GameState.h"

namespace content {
namespace {

// N turns the sky between mid-morning and night, for trying the lamp.
class NightSwitch : public engine::ComponentOf<NightSwitch> {
public:
    void onFrame() override {
        if (!engine::Input::getKeyDown(engine::Key::N)) return;
        engine::SkySystem* sky = engine::SkySystem::find(world());
        if (!sky) return;
        // Night runs across midnight, hence the "or": 22:30 gives hour 22 and goes to 10:00, while
        // hour 10 fails both tests and goes to 22:30.
        const bool night = sky->hour() >= 20 || sky->hour() < 6;
        if (night) {
            sky->setTime(10, 0, 0);
        } else {
            sky->setTime(22, 30, 0);
        }
    }
};

} // namespace

void addPlaygroundItems(engine::World& world, veradell::game::GameState& hub) {
    engine::SceneObject* canvas = world.findPath("/Canvas");
    if (canvas) buildInteractionMarker(world, hub, *canvas);

    engine::Transform& station = world.createObject("ItemStation").transform();
    batItem(world, "Bat", {-4.0f, 0.0f, -3.0f}, &station);
    // Dropped, the knife stays where it falls, outside the station.
    knifeItem(world, "Knife", {-4.0f, 0.0f, -1.5f}, &station, false);
    lampItem(world, "Lamp", {-4.0f, 0.0f, 0.0f}, &station);
    umbrellaItem(world, "Umbrella", {-4.0f, 0.0f, 1.5f}, &station);
    boxItem(world, "Box", {-4.0f, 0.0f, 3.0f}, &station);

    world.createObject("NightSwitch").addComponent<NightSwitch>();
}

} // namespace content
