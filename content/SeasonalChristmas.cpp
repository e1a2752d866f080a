/*
 * Builds the December scene: a decorated plaza and two season events, one a plain greeting and the
 * other a New Year countdown with fireworks. Everything starts from an event group with its dates,
 * whose object is the parent of the decorations and events. Both events are made disabled and then
 * passed, with the group, to the call that sets up the people from a JSON file, so they must exist
 * before it. The song is added last. Defining the scene only registers the builder under the
 * scene's name.
 */
#include "content/Scenes.h"
#include "content/SeasonalFireworks.h"
#include "content/SeasonalKit.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Text.h"
#include "game/events/EventController.h"
#include "game/events/EventSeason.h"
#include "game/events/NewYearEvent.h"

#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using veradell::game::EventSeason;
using namespace seasonal;

const Color kPine{0.05f, 0.35f, 0.15f};
// Shared by the tree's baubles and the strings of lights. The baubles wrap round the list by its
// size, so colours can be added or taken out as long as one remains.
const std::vector<Color> kBulbs{Color(1.0f, 0.2f, 0.2f), Color(1.0f, 0.85f, 0.2f), Color(0.2f, 0.5f, 1.0f),
                                Color(0.3f, 1.0f, 0.4f), Color(1.0f, 0.4f, 0.9f)};

// The plaza's tree: tiers of branches narrowing to a star, with baubles,
// lights winding round it and presents at its foot.
void tree(engine::World& world, SceneObject& parent, Vec3 at) {
    SceneObject& root = world.createObject("ArbolDeNavidad", &parent.transform());
    piece(world, root, "Trunk", "cylinder", at + Vec3(0.0f, 0.6f, 0.0f), {0.5f, 0.6f, 0.5f}, Color(0.4f, 0.25f, 0.1f));
    for (int tier = 0; tier < 6; ++tier) {
        // The radius shrinks from 3.2 on the lowest tier to 0.7 on the sixth. A seventh would
        // still have 0.2, an eighth would turn negative.
        const float radius = 3.2f - 0.5f * static_cast<float>(tier);
        piece(world, root, "Tier" + std::to_string(tier + 1), "cylinder",
              at + Vec3(0.0f, 1.6f + 1.05f * static_cast<float>(tier), 0.0f), {radius * 2.0f, 0.45f, radius * 2.0f},
              kPine);
        // From 10 baubles at the bottom to 5 at the top, as the rim gets shorter.
        const int baubles = 10 - tier;
        for (int i = 0; i < baubles; ++i) {
            // Each tier is turned by half a bauble step more per level, so baubles don't line up
            // in columns: on tier 1, with 9 baubles 40 degrees apart, the first sits at 20
            // degrees.
            const float angle = 2.0f * engine::math::kPi * (static_cast<float>(i) + 0.5f * static_cast<float>(tier)) /
                                static_cast<float>(baubles);
            // The number in the name stays unique because a tier has at most 10 baubles: tier 0
            // uses 0 to 9, tier 1 uses 10 to 18. Adding the tier to the colour index shifts the
            // colours by one from tier to tier.
            piece(
                world, root, "Bauble" + std::to_string(tier * 10 + i), "sphere",
                at + Vec3(radius * std::sin(angle), 1.35f + 1.05f * static_cast<float>(tier), radius * std::cos(angle)),
                {0.32f, 0.32f, 0.32f}, kBulbs[static_cast<std::size_t>(i + tier) % kBulbs.size()]);
        }
    }
    // Two equal squares on the same centre, one turned by 45 degrees, together make a star with
    // eight points.
    piece(world, root, "Star", "box", at + Vec3(0.0f, 8.1f, 0.0f), {0.7f, 0.7f, 0.2f}, Color(1.0f, 0.9f, 0.2f),
          engine::Quat::euler(0.0f, 0.0f, 45.0f));
    piece(world, root, "StarCross", "box", at + Vec3(0.0f, 8.1f, 0.0f), {0.7f, 0.7f, 0.2f}, Color(1.0f, 0.9f, 0.2f));
    glow(world, root, "StarLight", at + Vec3(0.0f, 8.1f, -1.0f), Color(1.0f, 0.9f, 0.5f), 14.0f, 1.5f);
    glow(world, root, "TreeLights", at + Vec3(0.0f, 3.0f, -3.5f), Color(1.0f, 0.8f, 0.6f), 10.0f, 1.2f);
    const Color wraps[] = {Color(0.85f, 0.1f, 0.15f), Color(0.1f, 0.4f, 0.85f), Color(0.95f, 0.8f, 0.2f),
                           Color(0.6f, 0.2f, 0.7f)};
    for (int i = 0; i < 6; ++i) {
        // The six presents run from 2.5 left of the trunk to 2.5 right of it, one unit apart.
        const float x = at.x - 2.5f + static_cast<float>(i);
        // Sizes repeat as 0.5, 0.65 and 0.8. Half the size is used as the height of the centre, so
        // each present rests on y = 0; unlike the rest of the tree, presents ignore at.y.
        const float size = 0.5f + 0.15f * static_cast<float>(i % 3);
        piece(world, root, "Present" + std::to_string(i + 1), "box", {x, size * 0.5f, at.z - 2.6f - 0.3f * (i % 2)},
              {size, size, size}, wraps[i % 4], engine::Quat::euler(0.0f, 20.0f * static_cast<float>(i), 0.0f));
    }
}

// Lights strung over the plaza and poinsettias along it.
void plazaLights(engine::World& world, SceneObject& parent) {
    for (int row = 0; row < 3; ++row) {
        // Rows at z 8, 12 and 16, all short of the tree's centre at z 17.
        const float z = 8.0f + 4.0f * static_cast<float>(row);
        hangRow(world, parent, "Luces" + std::to_string(row + 1), {-13.0f, 5.2f, z}, {13.0f, 5.2f, z}, 30, kBulbs, 0.8f,
                "sphere", {0.22f, 0.3f, 0.22f});
    }
    SceneObject& flowers = world.createObject("Nochebuenas", &parent.transform());
    for (int i = 0; i < 8; ++i) {
        // The first four pots stand on the left and the last four on the right; i % 4 restarts z,
        // so they form facing pairs at 8, 11, 14 and 17.
        const float x = i < 4 ? -9.0f : 9.0f;
        const float z = 8.0f + 3.0f * static_cast<float>(i % 4);
        piece(world, flowers, "Pot" + std::to_string(i + 1), "cylinder", {x, 0.25f, z}, {0.6f, 0.25f, 0.6f},
              Color(0.6f, 0.35f, 0.2f));
        piece(world, flowers, "Leaves" + std::to_string(i + 1), "sphere", {x, 0.75f, z}, {0.9f, 0.5f, 0.9f},
              Color(0.85f, 0.08f, 0.12f));
    }
}

// Don Nicolás only wishes a merry Christmas.
EventSeason& navidad(engine::World& world, SceneObject& parent) {
    auto& event = world.createObject("Navidad", &parent.transform()).addComponent<EventSeason>();
    event.events = EventSeason::Events::Navidad;
    event.hasInitQuestion = false;
    event.keysMainNPC = {"ev_navidad_0"};
    event.keyProgessMainNPC = "ev_navidad_progress";
    event.keyFinishMainNPC = "ev_navidad_finish";
    // Left disabled here; the caller passes its object on together with the group.
    event.setEnabled(false);
    return event;
}

// Doña Pilar's New Year: the countdown with its texts and the fireworks over the school.
EventSeason& newYear(engine::World& world, SceneObject& parent) {
    SceneObject& root = world.createObject("AnoNuevo", &parent.transform());
    auto& event = root.addComponent<EventSeason>();
    event.events = EventSeason::Events::NewYear;
    event.hasInitQuestion = false;
    event.keysMainNPC = {"ev_newyear_stage0", "ev_newyear_stage1"};
    event.keyProgessMainNPC = "ev_newyear_progress";
    event.keyFinishMainNPC = "ev_newyear_finish";
    event.setEnabled(false);

    SceneObject& countdownObject = world.createObject("NewYearEvent", &root.transform());
    auto& countdown = countdownObject.addComponent<veradell::game::NewYearEvent>();
    // The canvas is not given the event's root as parent, unlike the countdown object, so the
    // texts are not below that root.
    SceneObject& canvas = ui::canvas(world, "NewYearCanvas", 4);
    countdown.CountdownText = ui::onDark(ui::text(world, canvas, "CountdownText", {0.0f, 250.0f}, {900.0f, 60.0f}, 40))
                                  .getComponent<engine::Text>();
    countdown.FinalText = ui::onDark(ui::text(world, canvas, "FinalText", {0.0f, 150.0f}, {1000.0f, 90.0f}, 64))
                              .getComponent<engine::Text>();
    // The loop goes over copies of the two handles, but the settings reach the Text components
    // they point to. The handles must therefore be filled in first.
    for (const auto& text : {countdown.CountdownText, countdown.FinalText}) {
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->bold = true;
    }
    // The link goes both ways: the countdown knows its season event, and the event lists the
    // countdown's object among its game events.
    countdown.EventSeason = event;
    // Ten units behind the tree, which stands at z 17.
    countdown.Fireworks = addFireworks(world, root, {0.0f, 0.0f, 27.0f});
    event.gameEvents = {countdownObject};
    return event;
}

void buildChristmas(engine::World& world) {
    // Made first because its object is the root that the tree, lights, events and song are
    // attached to.
    veradell::game::EventController& group = eventGroup(world, "Christmas", "12/1", "12/31", 4);
    SceneObject& root = group.object();
    tree(world, root, {0.0f, 0.0f, 17.0f});
    plazaLights(world, root);
    EventSeason& christmas = navidad(world, root);
    EventSeason& countdown = newYear(world, root);
    // Takes the objects of both events, the greeting before the countdown.
    eventPeople(world, group, "npcs/Christmas.json", {christmas.object(), countdown.object()});
    eventSong(world, root,
              song("NavidadSong",
                   {{7, 1.5f},
                    {9, 0.5f},
                    {7, 1},
                    {4, 3},
                    {7, 1.5f},
                    {9, 0.5f},
                    {7, 1},
                    {4, 3},
                    {14, 2},
                    {14, 1},
                    {11, 3},
                    {12, 2},
                    {12, 1},
                    {7, 3},
                    {-100, 1}},
                   0.38f, 0.15f));
}

} // namespace

void defineChristmas(engine::World& world) { world.scenes().define(kChristmasScene, buildChristmas); }

} // namespace content
