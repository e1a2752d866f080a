#include "content/PlaygroundItems.h"

#include "content/ItemKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "game/core/GameState.h"

namespace content {
namespace {

// N switches the sun between day and a dusk dark enough for the lamp to show.
class DuskSwitch : public engine::ComponentOf<DuskSwitch> {
public:
    engine::Ref<engine::Light> sun;
    float dayIntensity = 1.0f;
    float duskIntensity = 0.05f;

    void onFrame() override {
        if (!sun || !engine::Input::getKeyDown(engine::Key::N)) return;
        sun->intensity = sun->intensity == duskIntensity ? dayIntensity : duskIntensity;
    }
};

// The Playground has no hub of its own: this one carries the sounds and the marker.
veradell::game::GameState& buildHub(engine::World& world, engine::SceneObject* player, engine::SceneObject* rig) {
    auto& hub = world.createObject("GameState").addComponent<veradell::game::GameState>();
    hub.CurrentPlayer = player;
    hub.MainCameraGame = rig;
    world.createObject("SoundPlayers").addComponent<engine::AudioSource>().spatialBlend = 1.0f;
    return hub;
}

} // namespace

void addPlaygroundItems(engine::World& world) {
    engine::SceneObject* canvas = world.findPath("/Canvas");
    veradell::game::GameState& hub = buildHub(world, world.findPath("/Player"), world.findPath("/CameraRig"));
    if (canvas) buildInteractionMarker(world, hub, *canvas);

    engine::Transform& station = world.createObject("ItemStation").transform();
    batItem(world, "Bat", {-4.0f, 0.0f, -3.0f}, &station);
    // Dropped, the knife stays where it falls, outside the station.
    knifeItem(world, "Knife", {-4.0f, 0.0f, -1.5f}, &station, false);
    lampItem(world, "Lamp", {-4.0f, 0.0f, 0.0f}, &station);
    umbrellaItem(world, "Umbrella", {-4.0f, 0.0f, 1.5f}, &station);
    boxItem(world, "Box", {-4.0f, 0.0f, 3.0f}, &station);

    if (engine::SceneObject* sun = world.findPath("/Sun")) {
        auto& dusk = world.createObject("Dusk").addComponent<DuskSwitch>();
        dusk.sun = sun->getComponent<engine::Light>();
    }
}

} // namespace content
