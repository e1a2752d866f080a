/*
 * Builds the whole set of the ghost story and hands it to one EventGhost, which receives
 * references to the house door, triggers, blood, footprints, ghost figure, notes, items and
 * panels. The scenery is permanent, while the staging for the acts is created hidden in groups
 * that can be shown as a whole. Positions are world coordinates, and the constants at the top tie
 * the pieces of a scene together. addTownGhost fixes the order: the house comes before the search
 * for its door, and the panels are built before their pointers are copied.
 */
#include "content/TownGhost.h"

#include "content/DoorKit.h"
#include "content/PlayerKit.h"
#include "content/TownGhostLook.h"
#include "content/UiParts.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AnimatedAlpha.h"
#include "game/core/GameState.h"
#include "game/events/EventCollider.h"
#include "game/ghost/EventGhost.h"
#include "game/interaction/DoorSystem.h"
#include "game/menu/MenuGame.h"

#include <cmath>
#include <string>

namespace content {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using veradell::game::EventCollider;
using veradell::game::EventGhost;

namespace {

// The abandoned house at the west end of the street, its door to the street.
const Vec3 kHouse{-60.0f, 2.5f, -24.0f};
// Where the ghost shows in each act, and which way it looks.
const Vec3 kGhostInHouse{-59.5f, 0.0f, -23.2f};
const Vec3 kGhostAtWell{-48.0f, 0.0f, 5.2f};
const Vec3 kGhostInCemetery{-61.0f, 0.0f, 33.0f};
// The well, its candles, its trigger and both footprint trails are placed from this point, so they
// move together. The ghost's spot beside it is a separate constant, 3.2 further along z.
const Vec3 kWell{-48.0f, 0.0f, 2.0f};
// The middle of the gap in the south wall. Its z must equal z0 in buildCemetery, or the candles,
// petals and trigger part from the wall.
const Vec3 kCemeteryGate{-58.0f, 0.0f, 24.0f};
const Vec3 kOffering{-56.0f, 0.0f, 37.0f};

const Color kBlood{0.42f, 0.02f, 0.03f, 1.0f};
const Color kCandle{0.95f, 0.9f, 0.75f, 1.0f};
const Color kFlame{1.0f, 0.7f, 0.2f, 1.0f};
const Color kMarigold{0.98f, 0.55f, 0.05f, 1.0f};
const Color kStone{0.55f, 0.55f, 0.52f, 1.0f};

// Hiding the returned root hides the shapes placed under it, so a whole stage can be switched at
// once.
SceneObject& group(engine::World& world, const char* name, bool active) {
    SceneObject& root = world.createObject(name);
    root.setActive(active);
    return root;
}

// A painted shape below `parent`, placed in world space, with no collider.
SceneObject& shape(engine::World& world, const char* name, SceneObject& parent, Vec3 centre, Vec3 size, Color color,
                   const char* mesh = "box") {
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setPosition(centre);
    object.transform().setLocalScale(size);
    paint(object, mesh, color);
    return object;
}

void candle(engine::World& world, SceneObject& parent, Vec3 feet) {
    shape(world, "Candle", parent, feet + Vec3(0.0f, 0.12f, 0.0f), {0.07f, 0.12f, 0.07f}, kCandle, "cylinder");
    shape(world, "Flame", parent, feet + Vec3(0.0f, 0.28f, 0.0f), {0.05f, 0.08f, 0.05f}, kFlame, "sphere");
}

// The box is a trigger, so it reports entry without blocking the way.
EventCollider& triggerBox(engine::World& world, const char* name, Vec3 centre, Vec3 size) {
    SceneObject& object = world.createObject(name);
    object.transform().setPosition(centre);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return object.addComponent<EventCollider>();
}

// A note or an item: a small thing lying in the world with a reach round it.
SceneObject& findable(engine::World& world, const std::string& name, Vec3 at, float reach) {
    // The root starts hidden, and note() and item() add their shapes to it afterwards. Those
    // shapes are placed in world space, which is why both add `at` to their offsets again.
    SceneObject& root = world.createObject(name);
    root.transform().setPosition(at);
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.radius = reach;
    capsule.height = 2.0f;
    // Raised by half its height, so the capsule stands on `at` and reaches from the ground to 2
    // above it.
    capsule.center = {0.0f, 1.0f, 0.0f};
    root.addComponent<EventCollider>();
    root.setActive(false);
    return root;
}

SceneObject& note(engine::World& world, int index, Vec3 at) {
    SceneObject& root = findable(world, "GhostNote" + std::to_string(index + 1), at, 1.0f);
    shape(world, "Paper", root, at + Vec3(0.0f, 0.03f, 0.0f), {0.3f, 0.02f, 0.4f}, Color{0.93f, 0.89f, 0.76f, 1.0f});
    // The ink's underside is at 0.0425 and the paper's top at 0.04; the small gap keeps the two
    // surfaces from flickering against each other.
    shape(world, "Ink", root, at + Vec3(0.0f, 0.045f, 0.0f), {0.2f, 0.005f, 0.28f}, Color{0.35f, 0.3f, 0.28f, 1.0f});
    candle(world, root, at + Vec3(0.35f, 0.0f, 0.0f));
    return root;
}

// The candle of the offering, Elena's silver locket and her rosary.
SceneObject& item(engine::World& world, int index, Vec3 at) {
    SceneObject& root = findable(world, "GhostItem" + std::to_string(index + 1), at, 0.8f);
    const Color silver{0.8f, 0.82f, 0.86f, 1.0f};
    // The index picks the look: 0 is the candle, 1 the locket, and whatever else the rosary. The
    // object's name counts from 1, so index 0 is "GhostItem1".
    if (index == 0) {
        candle(world, root, at);
    } else if (index == 1) {
        shape(world, "Locket", root, at + Vec3(0.0f, 0.06f, 0.0f), {0.12f, 0.12f, 0.04f}, silver, "sphere");
        shape(world, "Chain", root, at + Vec3(0.0f, 0.16f, 0.0f), {0.02f, 0.1f, 0.02f}, silver, "cylinder");
    } else {
        for (int bead = 0; bead < 8; ++bead) {
            // 0.785 radians is about 45 degrees, so eight beads close a ring of radius 0.1. The
            // cross below hangs just outside it, on the -z side.
            const float angle = 0.785f * static_cast<float>(bead);
            const Vec3 offset{0.1f * std::cos(angle), 0.03f, 0.1f * std::sin(angle)};
            shape(world, "Bead", root, at + offset, {0.035f, 0.035f, 0.035f}, Color{0.25f, 0.12f, 0.08f, 1.0f},
                  "sphere");
        }
        shape(world, "Cross", root, at + Vec3(0.0f, 0.03f, -0.16f), {0.03f, 0.02f, 0.09f}, silver);
    }
    // An item stands out from far: a pale light over it.
    auto& glow = world.createObject("Glow", &root.transform()).addComponent<engine::Light>();
    // The light hangs under the item's root, so it appears and vanishes with the item.
    glow.transform().setPosition(at + Vec3(0.0f, 0.6f, 0.0f));
    glow.type = engine::LightType::Point;
    glow.color = Color{0.7f, 0.85f, 1.0f, 1.0f};
    glow.intensity = 1.5f;
    glow.range = 3.0f;
    return root;
}

void buildAbandonedHouse(engine::World& world) {
    const Color walls{0.42f, 0.38f, 0.34f, 1.0f};
    // This name matters: addTownGhost finds the door through a path made from it. The centre at
    // 2.5 with a height of 5 puts the base on the ground, and the roof block rests on top, from
    // 5.0 to 5.6.
    buildBuilding(world, "CasaAbandonada", kHouse, {9.0f, 5.0f, 8.0f}, walls, false);
    block(world, "CasaAbandonadaRoof", kHouse + Vec3(0.0f, 2.8f, 0.0f), {9.6f, 0.6f, 8.6f},
          Color{0.3f, 0.2f, 0.17f, 1.0f});
    SceneObject& inside = world.createObject("CasaAbandonadaInside");
    // Centred at 0.01 above the ground, so it doesn't share a plane with the ground at 0.
    shape(world, "Floor", inside, kHouse + Vec3(0.0f, -2.49f, 0.0f), {8.4f, 0.01f, 7.4f},
          Color{0.3f, 0.24f, 0.19f, 1.0f});
    shape(world, "OldTable", inside, {-56.8f, 0.4f, -26.6f}, {1.4f, 0.8f, 0.9f}, Color{0.28f, 0.2f, 0.14f, 1.0f});
    shape(world, "BrokenChair", inside, {-57.9f, 0.2f, -25.6f}, {0.5f, 0.4f, 0.5f}, Color{0.3f, 0.22f, 0.15f, 1.0f});
    auto& lamp = world.createObject("Moonlight", &inside.transform()).addComponent<engine::Light>();
    lamp.transform().setPosition({-60.0f, 3.8f, -23.5f});
    lamp.type = engine::LightType::Point;
    lamp.color = Color{0.55f, 0.65f, 1.0f, 1.0f};
    lamp.intensity = 2.0f;
    lamp.range = 9.0f;
}

SceneObject& buildBlood(engine::World& world) {
    SceneObject& blood = group(world, "GhostBlood", false);
    shape(world, "Pool", blood, {-60.2f, 0.015f, -22.0f}, {1.6f, 0.01f, 1.1f}, kBlood, "cylinder");
    shape(world, "Trail", blood, {-60.0f, 0.012f, -21.0f}, {0.35f, 0.01f, 1.4f}, kBlood);
    for (int i = 0; i < 5; ++i) {
        const float x = -61.6f + 0.28f * static_cast<float>(i);
        // Lengths cycle through 0.4, 0.65 and 0.9. The centre is lowered by half the length, so
        // all drips start at 1.6: the third spans 1.6 down to 0.7.
        const float length = 0.4f + 0.25f * static_cast<float>(i % 3);
        shape(world, "Drip", blood, {x, 1.6f - length * 0.5f, -20.32f}, {0.08f, length, 0.01f}, kBlood);
    }
    shape(world, "Hand", blood, {-58.6f, 1.3f, -20.32f}, {0.22f, 0.26f, 0.01f}, kBlood, "sphere");
    return blood;
}

SceneObject& buildFootprints(engine::World& world, const char* name, Vec3 from, Vec3 to, int count) {
    SceneObject& trail = group(world, name, false);
    // `count` must be above zero, and the ends must differ for the direction to exist. The first
    // print is at `from` and the last one step short of `to`. The first trail covers (12, 0, 19.8)
    // in 24 prints, so a step is (0.5, 0, 0.825).
    const Vec3 step = (to - from) * (1.0f / static_cast<float>(count));
    // Perpendicular to the walk and level with the ground; the loop flips its sign so that left
    // and right feet alternate, 0.12 off the line.
    const Vec3 side = Vec3::cross(Vec3::up(), step.normalized()) * 0.12f;
    for (int i = 0; i < count; ++i) {
        const Vec3 at = from + step * static_cast<float>(i) + side * ((i % 2) ? 1.0f : -1.0f);
        SceneObject& print = shape(world, "Print", trail, at + Vec3(0.0f, 0.015f, 0.0f), {0.1f, 0.01f, 0.24f},
                                   Color{0.2f, 0.25f, 0.3f, 0.8f});
        // The print's longer side, 0.24, is its z, so this turns it along the walk.
        print.transform().setRotation(Quat::lookRotation(step));
    }
    return trail;
}

// The stone well where the girl was last seen; its candles are lit by the intro.
SceneObject& buildWell(engine::World& world) {
    block(world, "OldWell", kWell + Vec3(0.0f, 0.45f, 0.0f), {1.6f, 0.9f, 1.6f}, kStone);
    block(world, "OldWellPost", kWell + Vec3(0.7f, 1.3f, 0.0f), {0.12f, 1.0f, 0.12f}, Color{0.3f, 0.2f, 0.12f, 1.0f});
    // Only the candles belong to the hidden group; the well and its post are always there.
    SceneObject& staging = group(world, "GhostEventTwo", false);
    for (int i = 0; i < 6; ++i) {
        // 1.047 radians is about 60 degrees, so six candles close a ring of radius 1.5, clear of
        // the well, whose corners are about 1.13 from its centre.
        const float angle = 1.047f * static_cast<float>(i);
        candle(world, staging, kWell + Vec3(1.5f * std::cos(angle), 0.0f, 1.5f * std::sin(angle)));
    }
    return staging;
}

// The old cemetery north-west of the school: a low wall with a gate to the
// south, graves, and the offering table where the items go.
SceneObject& buildCemetery(engine::World& world) {
    const Color wall{0.7f, 0.62f, 0.5f, 1.0f};
    const float x0 = -70.0f, x1 = -50.0f, z0 = 24.0f, z1 = 42.0f;
    block(world, "CemeteryWallNorth", {(x0 + x1) * 0.5f, 0.5f, z1}, {x1 - x0, 1.0f, 0.4f}, wall);
    block(world, "CemeteryWallWest", {x0, 0.5f, (z0 + z1) * 0.5f}, {0.4f, 1.0f, z1 - z0}, wall);
    block(world, "CemeteryWallEast", {x1, 0.5f, (z0 + z1) * 0.5f}, {0.4f, 1.0f, z1 - z0}, wall);
    // The south wall is two blocks that leave a gap 3 wide at the gate. This one runs from -70 to
    // -59.5, so it is 10.5 long and centred at -64.75; the other runs from -56.5 to -50.
    block(world, "CemeteryWallSouthWest", {(x0 + kCemeteryGate.x - 1.5f) * 0.5f, 0.5f, z0},
          {kCemeteryGate.x - 1.5f - x0, 1.0f, 0.4f}, wall);
    block(world, "CemeteryWallSouthEast", {(kCemeteryGate.x + 1.5f + x1) * 0.5f, 0.5f, z0},
          {x1 - kCemeteryGate.x - 1.5f, 1.0f, 0.4f}, wall);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const float x = -67.0f + 3.2f * static_cast<float>(column);
            const float z = 28.0f + 4.0f * static_cast<float>(row);
            const std::string name = "Grave" + std::to_string(row * 4 + column + 1);
            block(world, name.c_str(), {x, 0.12f, z}, {0.9f, 0.24f, 1.9f}, kStone);
            // The headstone stands at the slab's +z end, half its 1.9 length from the middle, and
            // the cross rises from it to 1.4.
            block(world, (name + "Stone").c_str(), {x, 0.55f, z + 0.95f}, {0.7f, 0.9f, 0.15f}, kStone);
            block(world, (name + "Cross").c_str(), {x, 1.15f, z + 0.95f}, {0.1f, 0.5f, 0.1f}, Color{0.3f, 0.3f, 0.3f});
        }
    block(world, "OfferingTable", kOffering + Vec3(0.0f, 0.45f, 0.0f), {2.0f, 0.9f, 0.8f},
          Color{0.45f, 0.3f, 0.18f, 1.0f});
    block(world, "OfferingArch", kOffering + Vec3(0.0f, 1.9f, 0.35f), {2.2f, 0.15f, 0.15f}, kMarigold);
    SceneObject& staging = group(world, "GhostEventThree", false);
    for (int i = 0; i < 8; ++i) {
        // Even i goes to one side of the path and odd i to the other, while i / 2 in whole numbers
        // gives both the same z. For i = 5 that is x -56.7 and z 21.9. The petals use i itself, so
        // they run on further south than the candles.
        const float x = kCemeteryGate.x - 1.3f + (i % 2) * 2.6f;
        candle(world, staging, {x, 0.0f, kCemeteryGate.z - 0.5f - 0.8f * static_cast<float>(i / 2)});
        shape(world, "Petals", staging,
              {kCemeteryGate.x, 0.012f, kCemeteryGate.z - 0.4f - 0.8f * static_cast<float>(i)}, {0.5f, 0.01f, 0.3f},
              kMarigold);
    }
    return staging;
}

// A camera in the back corner of the abandoned house, on its shut door.
SceneObject& buildCutSceneCamera(engine::World& world) {
    SceneObject& camera = world.createObject("GhostCutSceneCamera");
    camera.setTag("MainCamera");
    const Vec3 eye{-63.4f, 2.1f, -27.2f};
    camera.transform().setPosition(eye);
    camera.transform().setRotation(Quat::lookRotation(Vec3(-59.8f, 1.1f, -20.4f) - eye));
    camera.addComponent<engine::Camera>().fieldOfView = 55.0f;
    // Tagged as a main camera but inactive, so it exists without taking the view until the story
    // switches it on.
    camera.setActive(false);
    return camera;
}

// The ghost story's two canvases: the notes (side list and reading panel)
// and, above everything, the chapter's title card and closing notice.
struct GhostPanels {
    // Plain pointers, null until the two panel builders fill them. addTownGhost copies them into
    // the EventGhost, and this struct is then dropped.
    SceneObject* canvas = nullptr;
    SceneObject* side = nullptr;
    std::vector<engine::Ref<SceneObject>> entries;
    SceneObject* reading = nullptr;
    // The page area that holds the "Text" child, not the text itself.
    SceneObject* noteText = nullptr;
    engine::Image* portrait = nullptr;
    SceneObject* title = nullptr;
    std::vector<engine::Ref<SceneObject>> titleTexts;
    SceneObject* notice = nullptr;
};

void buildNotesPanels(engine::World& world, GhostPanels& panels, engine::Ref<EventGhost> ghost) {
    SceneObject& canvas = ui::canvas(world, "CanvasGhost", 6);
    SceneObject& side = ui::area(world, canvas, "PanelLateralNotas", {540.0f, 150.0f}, {190.0f, 250.0f});
    side.addComponent<engine::Image>().color = Color{0.08f, 0.08f, 0.12f, 0.75f};
    ui::onDark(ui::label(world, side, "Title", "ghost_notes", {0.0f, 95.0f}, {170.0f, 40.0f}, 24));
    for (int i = 0; i < EventGhost::kNotes; ++i) {
        // The button captures its own i by value, so it opens the matching note. Rows are 60
        // apart: y is 40, then -20, then -80.
        SceneObject& entry = ui::button(
            world, side, "Note" + std::to_string(i + 1), "ghost_note" + std::to_string(i + 1),
            {0.0f, 40.0f - 60.0f * static_cast<float>(i)}, {170.0f, 48.0f}, [ghost, i] { ghost->OpenNote(i); });
        entry.setActive(false);
        panels.entries.emplace_back(entry);
    }
    side.setActive(false);

    SceneObject& reading = ui::area(world, canvas, "PanelNotaS", {0.0f, 0.0f}, {1000.0f, 580.0f});
    reading.addComponent<engine::Image>().color = Color{0.92f, 0.86f, 0.7f, 0.97f};
    SceneObject& photo = ui::area(world, reading, "Portrai", {-310.0f, 50.0f}, {320.0f, 240.0f});
    panels.portrait = &photo.addComponent<engine::Image>();
    panels.portrait->color = Color::white();
    SceneObject& page = ui::area(world, reading, "PanelNota", {170.0f, 40.0f}, {580.0f, 440.0f});
    ui::text(world, page, "Text", {0.0f, 0.0f}, {580.0f, 440.0f}, 24);
    ui::button(world, reading, "Button Close", "ghost_close", {0.0f, -240.0f}, {220.0f, 56.0f},
               [ghost] { ghost->Close_note(); });
    reading.setActive(false);
    // The canvas is hidden as well as both panels, so showing a panel takes the canvas and the
    // panel.
    canvas.setActive(false);

    panels.canvas = &canvas;
    panels.side = &side;
    panels.reading = &reading;
    panels.noteText = &page;
}

// Fades in, holds and fades out over five seconds, then goes.
void fadeAway(SceneObject& panel, std::vector<engine::Ref<engine::Graphic>> graphics) {
    engine::AnimatorGraphBuilder graph("TitleCard");
    graph.floatParameter("CardAlpha");
    constexpr float kSeconds = 5.0f;
    // The curve's times are fractions of the state: alpha reaches 1 after one second, holds until
    // the fourth and is back at 0 at the fifth, when the event hides the panel.
    graph.state("Card", kSeconds)
        .event(kSeconds, "onCardEnd")
        .curve("CardAlpha", {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}});
    auto& animation = panel.addComponent<engine::AnimationController>();
    animation.graph = graph.build();
    animation.setEventHandler("onCardEnd", [card = engine::Ref<SceneObject>(panel)](int) {
        if (card) card->setActive(false);
    });
    auto& fade = panel.addComponent<veradell::game::AnimatedAlpha>();
    fade.animator = animation;
    // This must be the parameter name the graph declares and its curve drives, or the fade has no
    // value to follow.
    fade.parameter = "CardAlpha";
    fade.graphics = std::move(graphics);
}

void buildTitlePanels(engine::World& world, GhostPanels& panels, veradell::game::MenuGame& menu) {
    SceneObject& canvas = ui::canvas(world, "CanvasGhostTitle", 8);
    SceneObject& title = ui::area(world, canvas, "PanelText", {0.0f, 0.0f}, {1280.0f, 220.0f});
    auto& band = title.addComponent<engine::Image>();
    band.color = Color{0.0f, 0.0f, 0.0f, 0.85f};
    SceneObject& chapter = ui::onDark(ui::text(world, title, "Chapter", {0.0f, 45.0f}, {1000.0f, 50.0f}, 30));
    SceneObject& name = ui::onDark(ui::text(world, title, "Title", {0.0f, -25.0f}, {1000.0f, 70.0f}, 46));
    for (SceneObject* line : {&chapter, &name}) {
        auto* text = line->getComponent<engine::Text>();
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->color = Color{0.85f, 0.9f, 1.0f, 1.0f};
    }
    // The band and both lines are passed together so that they fade as one. The call needs the
    // text components, so it comes after they are made.
    fadeAway(title, {band, *chapter.getComponent<engine::Text>(), *name.getComponent<engine::Text>()});
    title.setActive(false);

    SceneObject& notice = ui::area(world, canvas, "PanelProxiamente", {0.0f, 0.0f}, {720.0f, 300.0f});
    notice.addComponent<engine::Image>().color = Color{0.06f, 0.06f, 0.1f, 0.95f};
    ui::onDark(ui::label(world, notice, "Text", "ghost_soon", {0.0f, 50.0f}, {660.0f, 140.0f}, 28));
    engine::Ref<veradell::game::MenuGame> to(menu);
    engine::Ref<SceneObject> self(notice);
    ui::button(world, notice, "Button Ok", "ui_ok", {0.0f, -100.0f}, {200.0f, 56.0f}, [to, self] {
        if (self) self->setActive(false);
        if (to) to->ClosePanelSoon();
    });
    notice.setActive(false);

    panels.title = &title;
    // Both lines are created without words. The chapter comes first and the title second, and
    // EventGhost receives them in that order.
    panels.titleTexts = {chapter, name};
    panels.notice = &notice;
}

// The town's ambience, which the ghost night silences: the hub's ambience
// source, given wind and crickets when no seasonal scene has set it.
SceneObject* ambience(veradell::game::GameState& hub) {
    engine::AudioSource* source = hub.asMain.get();
    if (!source) return nullptr;
    // A source that already has a clip keeps its own loop, volume and start settings. Either way
    // the object is returned, so the ghost can reach the ambience.
    if (!source->clip) {
        source->clip = townAmbienceSound();
        source->loop = true;
        source->volume = 0.35f;
        source->playOnActivate = true;
    }
    return &source->object();
}

} // namespace

EventGhost& addTownGhost(engine::World& world, veradell::game::GameState& hub, veradell::game::MenuGame& menu) {
    SceneObject& object = world.createObject("EventGhost");
    EventGhost& ghost = object.addComponent<EventGhost>();
    // Made early because the note buttons capture it. They call through it without a test, so the
    // EventGhost has to outlive the panels.
    const engine::Ref<EventGhost> to(ghost);

    buildAbandonedHouse(world);
    // Works only after buildAbandonedHouse; if the path finds nothing, ghost.door is left as it
    // was.
    if (SceneObject* door = world.findPath("/CasaAbandonada/CasaAbandonadaDoor"))
        ghost.door = door->getComponent<veradell::game::DoorSystem>();
    // In story order: in front of the house, round the well, at the cemetery gate. The ghost's
    // places and the two staging groups follow the same sequence.
    ghost.eventCollider = {
        triggerBox(world, "GhostTriggerStart", {-60.0f, 1.0f, -17.2f}, {3.0f, 2.0f, 2.0f}),
        triggerBox(world, "GhostTriggerWell", kWell + Vec3(0.0f, 1.0f, 0.0f), {5.0f, 2.0f, 5.0f}),
        triggerBox(world, "GhostTriggerCemetery", kCemeteryGate + Vec3(0.0f, 1.0f, -1.0f), {4.0f, 2.0f, 3.0f})};
    ghost.blood = buildBlood(world);
    ghost.Particles = buildParticles(world, "GhostParticles", {-60.0f, 1.4f, -23.2f});
    const std::array<GhostPlace, 3> places{
        {{kGhostInHouse, -135.0f}, {kGhostAtWell, 180.0f}, {kGhostInCemetery, 180.0f}}};
    ghost.Ghost = buildGhostFigure(world, "Ghost", places);
    ghost.CutSceneCamera = buildCutSceneCamera(world);
    ghost.EventTwo = buildWell(world);
    ghost.EventThree = buildCemetery(world);
    // One trail leads from the house towards the well, the next from the well's far side towards
    // the gate. The second aims at a point 1.6 before the gate, outside the wall.
    ghost.foots = {buildFootprints(world, "GhostFoots1", {-60.0f, 0.0f, -19.0f}, kWell + Vec3(0.0f, 0.0f, -1.2f), 24),
                   buildFootprints(world, "GhostFoots2", kWell + Vec3(-1.0f, 0.0f, 1.2f),
                                   kCemeteryGate + Vec3(0.0f, 0.0f, -1.6f), 28)};
    ghost.principalSound = ambience(hub);
    ghost.NoteClipOpen = paperSound();

    const Vec3 notes[] = {{-63.0f, 0.25f, 30.0f}, {-54.0f, 0.0f, -17.0f}, {-23.0f, 0.0f, 30.0f}};
    const Vec3 items[] = {{-66.0f, 0.0f, 31.0f}, {-54.0f, 0.0f, -14.0f}, {-26.0f, 0.0f, 30.5f}};
    // One index ties together a note, an item, its place on the table and the note's button. Both
    // position arrays hold three entries, so kNotes must not exceed three.
    for (int i = 0; i < EventGhost::kNotes; ++i) {
        ghost.GhostNotes.emplace_back(note(world, i, notes[i]));
        ghost.GhostItems.emplace_back(item(world, i, items[i]));
        SceneObject& place = world.createObject("GhostItemPlace" + std::to_string(i + 1));
        // The table is 0.9 high, so the places lie on its top, at x offsets -0.6, 0 and 0.6 from
        // its middle.
        place.transform().setPosition(kOffering + Vec3(-0.6f + 0.6f * static_cast<float>(i), 0.9f, 0.0f));
        ghost.ItemsPositons.emplace_back(place);
    }
    ghost.Photos = notePhotos();

    GhostPanels panels;
    buildNotesPanels(world, panels, to);
    buildTitlePanels(world, panels, menu);
    ghost.canvastexto = *panels.canvas;
    ghost.panelLateralNotas = *panels.side;
    ghost.GhostNotesUI = panels.entries;
    ghost.PanelNotaS = *panels.reading;
    ghost.panelnota = *panels.noteText;
    ghost.Portrai = *panels.portrait;
    ghost.PanelText = *panels.title;
    ghost.TitleText = panels.titleTexts;
    ghost.PanelProxiamente = *panels.notice;
    return ghost;
}

} // namespace content
