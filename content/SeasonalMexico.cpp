/*
 * Dresses a plaza for September and sets up a two-part event in it. The decoration is fixed
 * scenery under the event group's object, while the event plays a delivery quest and then a timed
 * ceremony. In the ceremony control runs along a Director timeline, whose end passes through a
 * relay component to the EventSeason. Both parts are built inactive and handed to the event as an
 * ordered list.
 */
#include "content/DeliveryQuestKit.h"
#include "content/Scenes.h"
#include "content/SeasonalFireworks.h"
#include "content/SeasonalKit.h"
#include "content/SoundMaking.h"
#include "content/UiParts.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/kits/Director.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/AnimationEvent.h"
#include "game/events/EventController.h"
#include "game/events/EventSeason.h"

#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using veradell::game::EventSeason;
using namespace seasonal;

const Color kGreen{0.0f, 0.45f, 0.25f};
const Color kWhite{0.97f, 0.97f, 0.95f};
const Color kRed{0.8f, 0.1f, 0.15f};
const std::vector<Color> kPapelPicado{Color(0.95f, 0.2f, 0.55f), Color(0.1f, 0.7f, 0.35f), Color(0.98f, 0.98f, 0.95f),
                                      Color(0.9f, 0.15f, 0.15f), Color(1.0f, 0.75f, 0.1f), Color(0.2f, 0.5f, 0.95f)};

// Rows of cut-paper flags across the plaza.
void papelPicado(engine::World& world, SceneObject& parent) {
    SceneObject& rows = world.createObject("PapelPicado", &parent.transform());
    for (int row = 0; row < 3; ++row) {
        // The rows stand at z 8, 12.5 and 17, each 26 metres wide.
        const float z = 8.0f + 4.5f * static_cast<float>(row);
        hangRow(world, rows, "Row" + std::to_string(row + 1), {-13.0f, 6.0f, z}, {13.0f, 6.0f, z}, 18, kPapelPicado,
                0.9f, "box", {0.5f, 0.6f, 0.02f});
    }
}

// A flagpole before the school with the green, white and red flag.
void flag(engine::World& world, SceneObject& parent) {
    SceneObject& pole = world.createObject("Flag", &parent.transform());
    piece(world, pole, "Pole", "cylinder", {0.0f, 4.5f, 22.0f}, {0.18f, 4.5f, 0.18f}, Color(0.8f, 0.8f, 0.82f));
    // Each band is 1.0 wide and the centres are 1.0 apart, so the three meet edge to edge from x
    // 0.2 to 3.2. Changing one width means moving its neighbours too.
    piece(world, pole, "Green", "box", {0.7f, 7.8f, 22.0f}, {1.0f, 1.6f, 0.04f}, kGreen);
    piece(world, pole, "White", "box", {1.7f, 7.8f, 22.0f}, {1.0f, 1.6f, 0.04f}, kWhite);
    piece(world, pole, "Red", "box", {2.7f, 7.8f, 22.0f}, {1.0f, 1.6f, 0.04f}, kRed);
    // Its centre lies 0.03 in front of the cloth's, so it shows on the white band instead of
    // sinking into it.
    piece(world, pole, "Eagle", "sphere", {1.7f, 7.8f, 21.97f}, {0.4f, 0.4f, 0.04f}, Color(0.55f, 0.35f, 0.15f));
}

// Tricolour bunting along the school's front.
void schoolBunting(engine::World& world, SceneObject& parent) {
    hangRow(world, parent, "SchoolBunting", {-18.0f, 7.6f, 24.8f}, {18.0f, 7.6f, 24.8f}, 30, {kGreen, kWhite, kRed},
            0.5f, "box", {1.1f, 0.5f, 0.03f});
}

// The clip is written once, on the first call; the static then hands the same clip to later calls.
std::shared_ptr<const engine::AudioClip> bellSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        return writtenClip("Campana", 2.5f, [](float t) {
            const float phase = 2.0f * engine::math::kPi * 392.0f * t;
            // The three partials sum to at most 1.75, so the peak stays under 0.45 times 1.75,
            // about 0.79, inside the -1 to 1 range. By 2.5 seconds the decay has fallen to
            // exp(-4.5), about 0.011, so the clip's end makes no audible cut.
            return 0.45f * std::exp(-t * 1.8f) *
                   (std::sin(phase) + 0.5f * std::sin(2.76f * phase) + 0.25f * std::sin(5.4f * phase));
        });
    }();
    return clip;
}

// The night ceremony: the camera looks up to the school's balcony, the bell
// rings three times, the shout shows and the fireworks go up; at its end
// the event is complete.
SceneObject& ceremony(engine::World& world, SceneObject& parent, EventSeason& event) {
    SceneObject& stage = world.createObject("Ceremony", &parent.transform());
    SceneObject& bell =
        piece(world, stage, "Campana", "sphere", {0.0f, 9.4f, 24.6f}, {0.8f, 0.9f, 0.8f}, Color(0.85f, 0.65f, 0.2f));
    auto& ringer = bell.addComponent<engine::AnimationController>();
    engine::AnimatorGraphBuilder graph("Campana");
    // The bell rests in Quiet until Start is true. The graph has no way back from Ringing, and
    // nothing in this function sets Start; the event is given the animator below.
    graph.boolParameter("Start");
    graph.state("Quiet", 1.0f).loop();
    graph.state("Ringing", 1.0f).loop();
    graph.transition("Quiet", "Ringing").when("Start", engine::ConditionMode::If);
    ringer.graph = graph.build();
    event.Animator = ringer;
    auto& bellSource = bell.addComponent<engine::AudioSource>();
    bellSource.clip = bellSound();
    bellSource.spatialBlend = 0.0f;

    SceneObject& camera = world.createObject("CeremonyCamera", &stage.transform());
    // A second camera with the main camera's tag, so it has to stay off with the stage until the
    // ceremony plays.
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().fieldOfView = 55.0f;
    SceneObject& lights = world.createObject("GritoLights", &stage.transform());
    for (int i = 0; i < 3; ++i)
        glow(world, lights, "Light" + std::to_string(i + 1), {-8.0f + 8.0f * static_cast<float>(i), 8.0f, 20.0f},
             i == 0 ? kGreen : (i == 1 ? kWhite : kRed), 16.0f, 2.0f);
    SceneObject& fireworks = addFireworks(world, stage, {0.0f, 0.0f, 28.0f});
    SceneObject& canvas = ui::canvas(world, "CeremonyCanvas", 5);
    ui::label(world, canvas, "Grito", "ev_mexico_grito", {0.0f, 200.0f}, {900.0f, 90.0f}, 56);
    // The canvas is not made under the stage, so switching the stage off would not hide it. It is
    // switched off by itself here, and the timeline shows it from 6 to 14 seconds.
    canvas.setActive(false);

    auto& director = stage.addComponent<engine::Director>();
    engine::Timeline& timeline = director.timeline;
    timeline.duration = 16.0f;
    timeline.cameraCuts.push_back({0.0f, camera.getComponent<engine::Camera>()});
    // The shot starts aimed 4 metres up over a distance of 20, about 11 degrees, and ends 5.5 up
    // over 12, about 25 degrees, as the camera moves 8 metres closer.
    const engine::Quat look = engine::Quat::lookRotation(Vec3(0.0f, 6.0f, 24.0f) - Vec3(0.0f, 2.0f, 4.0f));
    timeline.transforms.push_back(
        {camera,
         {{0.0f, {0.0f, 2.0f, 4.0f}, look},
          {16.0f, {0.0f, 3.5f, 12.0f}, engine::Quat::lookRotation(Vec3(0.0f, 9.0f, 24.0f) - Vec3(0.0f, 3.5f, 12.0f))}},
         engine::Ease::InOutSine});
    // The strikes fall 2 seconds apart and the clip lasts 2.5, so the last one, at 5, is still
    // fading when the fireworks start at 7.
    for (float at : {1.0f, 3.0f, 5.0f}) timeline.sounds.push_back({at, bellSource, nullptr, {}});
    timeline.activations.push_back({canvas, 6.0f, 14.0f});
    timeline.activations.push_back({lights, 6.0f, 16.0f});
    timeline.activations.push_back({fireworks, 7.0f, 16.0f});
    auto& relay = stage.addComponent<veradell::game::AnimationEvent>();
    // The callback outlives this function, so it holds a Ref and tests it before use.
    relay.OnEventFinish.push_back([season = engine::Ref<EventSeason>(event)] {
        if (season) season->OnFinishAnimation();
    });
    // The finish travels in two steps: the director calls the relay, and the relay's OnEventFinish
    // list reaches the event.
    director.onEnd = [relay = engine::Ref<veradell::game::AnimationEvent>(relay)] {
        if (relay) relay->onAnimationFinish();
    };
    stage.setActive(false);
    return stage;
}

// Don Ignacio's Independence night: first the delivery, then the ceremony.
EventSeason& independence(engine::World& world, SceneObject& parent) {
    SceneObject& root = world.createObject("Independencia", &parent.transform());
    auto& event = root.addComponent<EventSeason>();
    event.events = EventSeason::Events::Sepetember15;
    event.keysMainNPC = {"ev_mexico_stage0", "ev_mexico_stage1"};
    event.keyProgessMainNPC = "ev_mexico_progress";
    event.keyFinishMainNPC = "ev_mexico_finish";
    SceneObject& delivery = world.createObject("DeliveryStage", &root.transform());
    delivery.setActive(false);
    addDeliveryQuest(world, delivery, &event);
    // The order of the list is the order of play: index 0 is the delivery, index 1 the ceremony.
    // keysMainNPC above has one entry for each, so keep the two lists in step.
    event.gameEvents = {delivery, ceremony(world, root, event)};
    event.setEnabled(false);
    return event;
}

void buildMexico(engine::World& world) {
    veradell::game::EventController& group = eventGroup(world, "Mexico", "9/1", "9/30");
    SceneObject& root = group.object();
    papelPicado(world, root);
    flag(world, root);
    schoolBunting(world, root);
    // The event is built before the people because eventPeople takes its object.
    EventSeason& event = independence(world, root);
    eventPeople(world, group, "npcs/Mexico.json", {event.object()});
    eventSong(world, root,
              song("MexicoSong",
                   {{0, 0.5f},
                    {4, 0.5f},
                    {7, 1},
                    {7, 0.5f},
                    {9, 0.5f},
                    {7, 1},
                    {4, 1},
                    {5, 0.5f},
                    {7, 0.5f},
                    {5, 1},
                    {2, 1},
                    {-1, 1},
                    {2, 0.5f},
                    {5, 0.5f},
                    {4, 1},
                    {0, 2},
                    {-100, 1}},
                   0.36f, 0.8f));
}

} // namespace

void defineMexico(engine::World& world) { world.scenes().define(kMexicoScene, buildMexico); }

} // namespace content
