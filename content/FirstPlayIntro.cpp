/*
 * Assembles the first-play cutscene in code and hands its pieces to the menu through four of its
 * fields. The chicken, the camera, the captions' canvas and the intro object are left inactive, so
 * building them shows nothing but the tower. The director on the intro object holds the timeline:
 * camera keys move the view, signals change the caption, and the end callback calls back into the
 * menu. Callbacks run long after the builder has returned, so they hold engine refs and test them
 * first.
 */
#include "content/FirstPlayIntro.h"

#include "content/PlayerKit.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/kits/Director.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/lang/LanguageManager.h"
#include "game/menu/MenuGame.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// Where the intro puts the chicken: on top of the bell tower.
constexpr Vec3 kPerch{-35.95f, 16.22f, 39.78f};
// Used both as the timeline's length and as the time of the last camera key, so the flight ends
// exactly when the intro does.
constexpr float kIntroSeconds = 7.5f;

// Centre and size are local to the chicken, so the boxes follow wherever the chicken is moved or
// turned.
void part(engine::World& world, engine::SceneObject& chicken, const char* name, Vec3 centre, Vec3 size, Color color) {
    engine::SceneObject& piece = world.createObject(name, &chicken.transform());
    piece.transform().setLocalPosition(centre);
    piece.transform().setLocalScale(size);
    paint(piece, "box", color);
}

// A chicken of boxes, its feet at its origin, facing +z.
engine::SceneObject& buildChicken(engine::World& world) {
    const Color white{0.96f, 0.94f, 0.9f};
    const Color red{0.85f, 0.12f, 0.1f};
    const Color yellow{0.95f, 0.7f, 0.15f};
    engine::SceneObject& chicken = world.createObject("ChickenIntro");
    part(world, chicken, "Body", {0.0f, 0.42f, 0.0f}, {0.36f, 0.34f, 0.5f}, white);
    part(world, chicken, "Tail", {0.0f, 0.6f, -0.26f}, {0.26f, 0.3f, 0.1f}, white);
    part(world, chicken, "Head", {0.0f, 0.72f, 0.22f}, {0.2f, 0.24f, 0.2f}, white);
    part(world, chicken, "Comb", {0.0f, 0.88f, 0.22f}, {0.06f, 0.1f, 0.16f}, red);
    part(world, chicken, "Beak", {0.0f, 0.7f, 0.36f}, {0.08f, 0.06f, 0.1f}, yellow);
    part(world, chicken, "LegLeft", {-0.08f, 0.13f, 0.0f}, {0.04f, 0.26f, 0.04f}, yellow);
    part(world, chicken, "LegRight", {0.08f, 0.13f, 0.0f}, {0.04f, 0.26f, 0.04f}, yellow);
    return chicken;
}

// The rotation is worked out from the two points, so position and lookAt must differ or there is
// no direction to look in.
engine::TransformKey key(float time, Vec3 position, Vec3 lookAt) {
    return {time, position, Quat::lookRotation(lookAt - position)};
}

} // namespace

void buildFirstPlayIntro(engine::World& world, veradell::game::MenuGame& menu) {
    // Centred at half its height, 7.95 of 15.9, so the tower stands on y = 0 and tops out just
    // below the perch.
    block(world, "BellTower", {kPerch.x, 7.95f, kPerch.z}, {2.4f, 15.9f, 2.4f}, Color(0.8f, 0.7f, 0.55f));

    engine::SceneObject& chicken = buildChicken(world);
    chicken.setActive(false);
    menu.chickenIntro = chicken;

    engine::SceneObject& cameraObject = world.createObject("IntroCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.farClip = 300.0f;
    cameraObject.setActive(false);

    engine::SceneObject& canvas = ui::canvas(world, "CanvasIntro", 6);
    auto& caption = *ui::onDark(ui::text(world, canvas, "Caption", {0.0f, -280.0f}, {1100.0f, 70.0f}, 32))
                         .getComponent<engine::Text>();
    canvas.setActive(false);

    engine::SceneObject& intro = world.createObject("Intro");
    auto& director = intro.addComponent<engine::Director>();
    engine::Timeline& timeline = director.timeline;
    timeline.duration = kIntroSeconds;
    // 0.7 above the perch, about the height of the Head box's centre (0.72), so the camera looks
    // at the face and not the feet.
    const Vec3 head = kPerch + Vec3(0.0f, 0.7f, 0.0f);
    // The first two keys aim at the same head while the offset shrinks from (3, 1.2, -3) to (2, 1,
    // -2.2), a slow approach. From 3 s to 6 s the camera flies to the plaza, and the last 1.5 s
    // settle it lower and further forward.
    timeline.transforms.push_back(
        {cameraObject,
         {key(0.0f, kPerch + Vec3(3.0f, 1.2f, -3.0f), head), key(3.0f, kPerch + Vec3(2.0f, 1.0f, -2.2f), head),
          key(6.0f, {0.0f, 6.0f, -6.0f}, {0.0f, 2.0f, 20.0f}),
          key(kIntroSeconds, {0.0f, 3.0f, -2.0f}, {0.0f, 1.5f, 10.0f})},
         engine::Ease::InOutSine});
    timeline.cameraCuts.push_back({0.0f, camera});
    // The signals outlive this function's local reference, so they capture a ref that can be
    // tested.
    engine::Ref<engine::Text> line(caption);
    const std::pair<float, const char*> captions[] = {{0.0f, "intro_1"}, {3.0f, "intro_2"}, {5.5f, "intro_3"}};
    for (const auto& [time, textKey] : captions)
        timeline.signals.push_back({time, [line, textKey = std::string(textKey)] {
                                        // The text is looked up when the signal fires, not when
                                        // the scene is built, so a language chosen in between is
                                        // respected.
                                        if (line) line->text = veradell::game::LanguageManager::GetText(textKey);
                                    }});
    engine::Ref<veradell::game::MenuGame> to(menu);
    director.onEnd = [to] {
        if (to) to->StarGame();
    };
    intro.setActive(false);

    menu.introv2 = intro;
    menu.camaracutscenesv2 = cameraObject;
    menu.canvasv2 = canvas;
}

} // namespace content
