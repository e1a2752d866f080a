/*
 * Builds two timed collecting challenges and the counter and result panels they share.
 * addTownChallenges makes the panels first, then turns each plan into an inactive GameEvent with
 * its spots, finish place, item template and icon, and finally appends the events to the spawner's
 * EventsList. The spawner at /NPCManager must exist before the call. Since both challenges write
 * to the same texts and panels, they are made to run one at a time.
 */
#include "content/TownChallenges.h"

#include "content/PlayerKit.h"
#include "content/UiParts.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/events/GameEvent.h"
#include "game/events/ObjectTaker.h"
#include "game/lang/TextoUI.h"
#include "game/npc/NPCManagerv2.h"

#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using veradell::game::GameEvent;
using veradell::game::GameState;

// Filled once by buildPanels and copied as references into each challenge. The world owns the
// objects, so this struct need not outlive the setup.
struct SharedPanels {
    SceneObject* counter = nullptr;
    engine::Text* time = nullptr;
    engine::Text* count = nullptr;
    SceneObject* complete = nullptr;
    SceneObject* label = nullptr;
};

// A 32 x 32 icon of one colour, filled where `inside` holds (x, y from -1 to 1).
template <class Inside>
std::shared_ptr<const engine::Sprite> icon(const char* name, Color colour, Inside inside) {
    // The pixels start fully transparent and only those inside the shape are painted, so the
    // counter's background shows round the icon. Colour parts must lie between 0 and 1; they are
    // cut to whole bytes, so 0.45 becomes 114.
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = texture->height = 32;
    texture->rgba.assign(32 * 32 * 4, 0);
    const unsigned char rgba[] = {static_cast<unsigned char>(colour.r * 255.0f),
                                  static_cast<unsigned char>(colour.g * 255.0f),
                                  static_cast<unsigned char>(colour.b * 255.0f), 255};
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            // Samples the pixel's centre: column 0 gives x = -0.969 and column 31 gives 0.969. Row
            // 0 is treated as the top, so y is turned over and starts at 0.969. The book's limits
            // of 0.7 and 0.85 then fill 22 columns by 28 rows.
            const float x = (static_cast<float>(column) + 0.5f) / 16.0f - 1.0f;
            const float y = 1.0f - (static_cast<float>(row) + 0.5f) / 16.0f;
            if (!inside(x, y)) continue;
            const auto at = static_cast<std::size_t>(row * 32 + column) * 4;
            for (std::size_t c = 0; c < 4; ++c) texture->rgba[at + c] = rgba[c];
        }
    return engine::Sprite::fromTexture(texture, {0.5f, 0.5f});
}

// The counter at the top left: the item's icon, the seconds left and the
// items taken; and the result panel in the middle with its Continue button.
SharedPanels buildPanels(engine::World& world, SceneObject& canvas) {
    SharedPanels panels;
    SceneObject& counter = ui::area(world, canvas, "PanelCounter", {-470.0f, 300.0f}, {300.0f, 90.0f});
    SceneObject& back = ui::panel(world, counter, "Panel_counter", Color(0.0f, 0.0f, 0.0f, 0.6f));
    // The counter only displays, so neither its background nor its icon may catch clicks or
    // touches meant for what lies beneath.
    back.getComponent<engine::Image>()->raycastTarget = false;
    // Left without a sprite and not returned in SharedPanels: the picture differs by challenge,
    // and each one carries its own in imgCounter.
    ui::area(world, back, "Image", {-110.0f, 0.0f}, {56.0f, 56.0f}).addComponent<engine::Image>().raycastTarget = false;
    panels.time =
        ui::onDark(ui::text(world, back, "Time", {30.0f, 20.0f}, {200.0f, 40.0f}, 30)).getComponent<engine::Text>();
    panels.count =
        ui::onDark(ui::text(world, back, "Count", {30.0f, -20.0f}, {200.0f, 40.0f}, 30)).getComponent<engine::Text>();
    counter.setActive(false);
    panels.counter = &counter;

    SceneObject& complete = ui::area(world, canvas, "PanelComplete", {0.0f, 0.0f}, {640.0f, 260.0f});
    ui::panel(world, complete, "Background", Color(0.1f, 0.12f, 0.2f, 0.9f));
    SceneObject& label =
        ui::onDark(ui::label(world, complete, "TextComplete", "evet_complete", {0.0f, 50.0f}, {600.0f, 120.0f}, 30));
    // The game state is looked up when the button is pressed, not when it is built, so it may be
    // created later; without one the press does nothing.
    ui::button(world, complete, "Button Continue", "quest_continue", {0.0f, -80.0f}, {240.0f, 60.0f}, [] {
        if (const auto& hub = GameState::Instance()) hub->ContinueGame();
    });
    complete.setActive(false);
    panels.complete = &complete;
    panels.label = &label;
    return panels;
}

// One row of data per challenge. A yaw of 270 degrees faces towards negative x, so from the finish
// at (13, 0, 10) the player is placed at (11, 0, 10). The flowers flag picks the item's model and
// the icon together, so they can't disagree.
struct ChallengePlan {
    const char* name;
    Vec3 finish;     // where the offering NPC stands
    float finishYaw; // the player is placed 2 m along the finish spot's forward
    std::vector<Vec3> spots;
    bool flowers; // flowers or books
};

// A template to be copied, with its origin at ground level so that a copy can be placed straight
// on a spot. The stem ends at 0.6 and the bloom starts at about 0.53, so the two join.
SceneObject& flowerPawn(engine::World& world) {
    SceneObject& pawn = world.createTemplate("FlowerPawn");
    SceneObject& stem = world.createObject("Stem", &pawn.transform());
    stem.transform().setLocalPosition({0.0f, 0.3f, 0.0f});
    stem.transform().setLocalScale({0.06f, 0.6f, 0.06f});
    paint(stem, "cylinder", Color(0.2f, 0.55f, 0.2f));
    SceneObject& bloom = world.createObject("Bloom", &pawn.transform());
    bloom.transform().setLocalPosition({0.0f, 0.7f, 0.0f});
    bloom.transform().setLocalScale({0.35f, 0.35f, 0.35f});
    paint(bloom, "sphere", Color(1.0f, 0.45f, 0.1f));
    return pawn;
}

// Has the same ground-level origin as the flower, with the cover floating at 0.5, so both items
// can share the trigger added in buildChallenge.
SceneObject& bookPawn(engine::World& world) {
    SceneObject& pawn = world.createTemplate("BookPawn");
    SceneObject& cover = world.createObject("Cover", &pawn.transform());
    cover.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    cover.transform().setLocalScale({0.4f, 0.08f, 0.3f});
    paint(cover, "box", Color(0.2f, 0.3f, 0.85f));
    return pawn;
}

// The root is left unmoved, so the plan's positions are world positions. Returns the event
// component of an inactive root; the object stays in the world.
GameEvent& buildChallenge(engine::World& world, const ChallengePlan& plan, const SharedPanels& panels) {
    SceneObject& root = world.createObject(plan.name);
    SceneObject& spots = world.createObject("Spots", &root.transform());
    for (std::size_t i = 0; i < plan.spots.size(); ++i)
        world.createObject("Spot" + std::to_string(i + 1), &spots.transform()).transform().setPosition(plan.spots[i]);
    SceneObject& finish = world.createObject("Finish", &root.transform());
    finish.transform().setPosition(plan.finish);
    finish.transform().setEulerAngles({0.0f, plan.finishYaw, 0.0f});

    SceneObject& pawn = plan.flowers ? flowerPawn(world) : bookPawn(world);
    // Added to the template, so every copy carries the trigger and its taker. The sphere spans
    // from -0.1 to 1.3 in height and is widest, 0.7 m, at 0.6, round the book's or bloom's height.
    auto& reach = pawn.addComponent<engine::SphereCollider>();
    reach.isTrigger = true;
    reach.radius = 0.7f;
    reach.center = {0.0f, 0.6f, 0.0f};
    pawn.addComponent<veradell::game::ObjectTaker>();

    auto& challenge = root.addComponent<GameEvent>();
    challenge.hasTime = true;
    challenge.autoFillCollection = true;
    // The parent of the spots is handed over, not a list of them.
    challenge.ObjectCollection = spots;
    challenge.ObjectPawn = pawn;
    challenge.time = *panels.time;
    challenge.count = *panels.count;
    challenge.panelCounter = *panels.counter;
    challenge.panelComplete = *panels.complete;
    challenge.textComplete = *panels.label;
    challenge.placesFinish = finish.transform();
    challenge.imgCounter =
        plan.flowers
            ? icon("FlowerIcon", Color(1.0f, 0.45f, 0.1f), [](float x, float y) { return x * x + y * y < 0.6f; })
            : icon("BookIcon", Color(0.3f, 0.45f, 1.0f),
                   [](float x, float y) { return x > -0.7f && x < 0.7f && y > -0.85f && y < 0.85f; });
    // Switched off last, once all fields are set, so the challenge waits until something activates
    // it.
    root.setActive(false);
    return challenge;
}

} // namespace

void addTownChallenges(engine::World& world, SceneObject& canvas) {
    const SharedPanels panels = buildPanels(world, canvas);
    // Rosa stands east of the plaza, Tomás by the school's east end.
    const ChallengePlan plans[] = {
        {"ChallengeFlowers",
         {13.0f, 0.0f, 10.0f},
         270.0f,
         {{-12.0f, 0.0f, 2.0f},
          {-8.0f, 0.0f, 16.0f},
          {0.0f, 0.0f, 12.0f},
          {12.0f, 0.0f, 16.0f},
          {13.0f, 0.0f, 1.0f},
          {2.0f, 0.0f, 1.0f}},
         true},
        {"ChallengeBooks",
         {17.0f, 0.0f, 16.0f},
         270.0f,
         {{-14.0f, 0.0f, 24.0f},
          {-2.0f, 0.0f, 21.0f},
          {9.0f, 0.0f, 24.0f},
          {18.0f, 0.0f, 23.5f},
          {-19.0f, 0.0f, 17.0f}},
         false},
    };
    // Keeps the plans' order, which is also the order in EventsList; swapping two plans would swap
    // which event each index there means.
    std::vector<engine::Ref<SceneObject>> challenges;
    for (const ChallengePlan& plan : plans) challenges.emplace_back(buildChallenge(world, plan, panels).object());

    SceneObject* spawner = world.findPath("/NPCManager");
    auto* manager = spawner ? spawner->getComponent<veradell::game::NPCManagerv2>() : nullptr;
    // Without a spawner the challenges and panels still exist but stay inactive, and the town goes
    // on without them.
    if (!manager) {
        engine::Log::error("The town's challenges found no spawner at /NPCManager: nobody offers them");
        return;
    }
    // Appends, so events already listed keep their indexes: with two there before, the flowers
    // become number 2 and the books number 3, counting from 0.
    manager->EventsList.insert(manager->EventsList.end(), challenges.begin(), challenges.end());
}

} // namespace content
