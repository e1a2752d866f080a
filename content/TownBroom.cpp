/*
 * Places a rideable broom in the town and runs the switch between parked and ridden. While parked,
 * the broom is a kinematic body with its flight controller off; mounting seats the player under
 * its transform, frees the body and turns the flight on, and dismounting undoes this. The rider
 * reference doubles as the state: empty means parked. Each frame the ride component holds a ridden
 * broom inside the town, updates the hint and then handles at most one press.
 */
#include "content/TownBroom.h"

#include "content/PlayerKit.h"
#include "content/UiParts.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/fx/VignetteFX.h"
#include "game/input/InputController.h"
#include "game/lang/LanguageManager.h"
#include "game/vehicles/BroomControllerStable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace content {
namespace {

constexpr engine::Vec3 kParking{-21.5f, 1.0f, 1.0f};
// Measured in three dimensions between origins. With the broom 1 metre above the player's origin,
// 2.2 leaves about 1.96 metres along the ground.
constexpr float kReach = 2.2f;                     // how near the player must stand to mount
constexpr float kTownHalfWidth = 74.0f;            // inside the town wall
constexpr float kDrag = 1.5f;                      // tops the speed at 10 m/s, 20 boosted
constexpr engine::Vec3 kSeat{0.0f, -0.55f, -0.1f}; // where the seated rider stands, under the stick

// A grey ring fading to white at the middle: multiplied in, it darkens the rim.
std::shared_ptr<const engine::Texture2D> rimTexture() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = "BroomRim";
    texture->width = kSize;
    texture->height = kSize;
    texture->rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to -1..1, so the ring is symmetric about the middle of the
            // texture.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Within radius 0.55 the level stays 255. At the middle of a side the radius is about
            // 0.98, rim about 0.72 and the level 141; in the corners rim is clamped to 1 and the
            // level is 38. Squaring rim makes the darkening begin softly.
            const float rim = std::clamp((std::sqrt(u * u + v * v) - 0.55f) / 0.6f, 0.0f, 1.0f);
            const auto level = static_cast<std::uint8_t>(255.0f * (1.0f - 0.85f * rim * rim));
            std::uint8_t* p = &texture->rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    return texture;
}

// F, the release of a touch "Talk" press (on a keyboard "Talk" follows F,
// so F's own release is no second press) or a pad's action.
bool usePressed() {
    const auto& state = veradell::game::InputController::Instance();
    // Without the F test one tap of F would act twice: mount on the way down and dismount on the
    // way up.
    const bool talkReleased = engine::VirtualInput::getButtonUp("Talk") && !engine::Input::getKeyUp(engine::Key::F);
    return engine::Input::getKeyDown(engine::Key::F) || talkReleased || (state && state->action3);
}

// Mounts the hub's current player on the broom and lets it off again with
// the use button, handing the broom its flight while someone rides it.
class BroomRide : public engine::ComponentOf<BroomRide> {
public:
    // flight and body are used without a test when mounting and dismounting, so they must be set
    // before the first frame; hint may be left empty.
    engine::Ref<veradell::game::BroomControllerStable> flight;
    engine::Ref<engine::RigidBody> body;
    std::shared_ptr<const engine::Texture2D> rim;
    engine::Ref<engine::SceneObject> rider;
    engine::Ref<engine::Text> hint;

    void onFrame() override {
        if (rider) keepInTown();
        // With a rider there is no search for a player, so the hint and the button can only mean
        // dismounting.
        engine::SceneObject* player = rider ? nullptr : playerWithinReach();
        showHint(rider ? "broom_dismount" : (player ? "broom_mount" : ""));
        if (!usePressed()) return;
        // The two branches exclude each other, so one press cannot mount and dismount in the same
        // frame.
        if (rider)
            dismount();
        else if (player)
            mount(*player);
    }

    void describe(engine::FieldWriter& out) const override { out.boolean("ridden", rider.get() != nullptr); }

private:
    // Gives null without a hub, without a current player, during a pause or beyond kReach. That
    // hides the mounting hint as well as blocking the mount.
    engine::SceneObject* playerWithinReach() const {
        const auto& hub = veradell::game::GameState::Instance();
        engine::SceneObject* player = hub ? hub->CurrentPlayer.get() : nullptr;
        if (!player || veradell::game::GameState::pause) return nullptr;
        const float away = engine::Vec3::distance(player->transform().position(), transform().position());
        return away <= kReach ? player : nullptr;
    }

    void showHint(const std::string& key) {
        if (!hint) return;
        const bool shown = !key.empty();
        // The text is fetched again each frame while shown, so it follows a change of language;
        // the object is switched only when its state differs.
        if (shown) hint->text = veradell::game::LanguageManager::GetText(key);
        if (hint->object().activeSelf() != shown) hint->object().setActive(shown);
    }

    void mount(engine::SceneObject& player) {
        rider = engine::Ref<engine::SceneObject>(player);
        // Walking and collision go off before the player is moved, so neither works against the
        // seat position. The parent is then set without keeping the world pose, since the seat's
        // local pose replaces it.
        setRiderFree(player, false);
        player.transform().setParent(&transform(), false);
        player.transform().setLocalPosition(kSeat);
        player.transform().setLocalRotation(engine::Quat::identity());
        // The body must stop being kinematic for physics to move it under the flight controller.
        body->isKinematic = false;
        flight->setEnabled(true);
        if (engine::Camera* eye = engine::Camera::main()) vignetteOn(*eye);
    }

    void dismount() {
        // The player is taken out of the Ref first, because clearing rider on the next line would
        // lose it.
        engine::SceneObject& player = *rider;
        rider = nullptr;
        flight->setEnabled(false);
        // Kinematic and without speed, the broom stays where it was left, even in the air. Reach
        // is measured from its own transform, so it can be mounted again there.
        body->isKinematic = true;
        body->setVelocity(engine::Vec3::zero());
        // The world pose is kept on leaving the broom; then only the broom's yaw is carried over,
        // so the player stands upright whatever the pitch or roll.
        player.transform().setParent(nullptr, true);
        const engine::Vec3 at = player.transform().position();
        player.transform().setPositionAndRotation(at, engine::Quat::euler(0.0f, transform().eulerAngles().y, 0.0f));
        setRiderFree(player, true);
        if (engine::Camera* eye = engine::Camera::main())
            if (auto* vignette = eye->getComponent<veradell::game::VignetteFX>()) vignette->setEnabled(false);
    }

    // The town's wall is low enough to fly over: the broom stops at it instead.
    void keepInTown() {
        engine::Vec3 at = body->position();
        engine::Vec3 velocity = body->velocity();
        bool out = false;
        // Each axis is handled by itself. At x 75.2 and z 10, x returns to 74 and the x speed
        // becomes 0, while z and its speed stay, so the broom slides along the wall. Height is not
        // limited here.
        for (float* axis : {&at.x, &at.z}) {
            if (std::fabs(*axis) <= kTownHalfWidth) continue;
            *axis = std::clamp(*axis, -kTownHalfWidth, kTownHalfWidth);
            (axis == &at.x ? velocity.x : velocity.z) = 0.0f;
            out = true;
        }
        // Inside the limits the body is left untouched, so normal flight is not disturbed by
        // position writes.
        if (!out) return;
        body->setPosition(at);
        body->setVelocity(velocity);
    }

    // A rider sits astride, neither walking nor colliding: the broom carries them.
    static void setRiderFree(engine::SceneObject& player, bool free) {
        // Each component is optional; a player without one simply skips that step.
        if (auto* motor = player.getComponent<veradell::game::Character>()) motor->setEnabled(free);
        if (auto* capsule = player.getComponent<engine::CharacterCapsule>()) capsule->setEnabled(free);
        if (auto* animator = player.getComponent<engine::AnimationController>()) {
            animator->setBool("IsGrounded", true);
            animator->setTrigger(free ? "Getup" : "Sitdown");
        }
    }

    void vignetteOn(engine::Camera& eye) {
        auto* vignette = eye.getComponent<veradell::game::VignetteFX>();
        // The effect is added once per camera and found again on later rides; dismounting only
        // disables it.
        if (!vignette) {
            vignette = &eye.object().addComponent<veradell::game::VignetteFX>();
            vignette->CurShader = engine::Shader::find(engine::shaders::kVignette);
            vignette->vignetteTexture = rim;
            vignette->blendMode = veradell::game::VignetteFX::BlendMode::Multiply;
        }
        vignette->setEnabled(true);
    }
};

} // namespace

void addTownBroom(engine::World& world) {
    engine::SceneObject& canvas = ui::canvas(world, "CanvasBroom", 4);
    engine::SceneObject& hint = ui::onDark(ui::text(world, canvas, "BroomHint", {0.0f, -230.0f}, {700.0f, 40.0f}, 26));
    hint.setActive(false);

    const engine::Color stick{0.5f, 0.33f, 0.18f};
    const engine::Color straw{0.86f, 0.72f, 0.36f};
    engine::SceneObject& broom = world.createObject("Broom");
    broom.transform().setPosition(kParking);
    // The camera's arm looks through the player's layer: a ridden broom does not push it in.
    broom.setLayer(kPlayerLayer);
    auto& body = broom.addComponent<engine::RigidBody>();
    // Kinematic from the start, so the parked broom does not fall from its height of 1 metre.
    body.isKinematic = true;
    body.drag = kDrag;
    // Physics may not turn the body, so a bump cannot tip the broom over.
    body.constraints = engine::Freeze::Rotation;
    auto& shape = broom.addComponent<engine::BoxCollider>();
    shape.size = {0.3f, 0.3f, 1.9f};

    engine::SceneObject& handle = world.createObject("Stick", &broom.transform());
    handle.setLayer(kPlayerLayer);
    // A cylinder stands along y; 90 degrees about x lays it along z, the broom's length, with the
    // bristles at the rear end.
    handle.transform().setLocalRotation(engine::Quat::euler(90.0f, 0.0f, 0.0f));
    handle.transform().setLocalScale({0.06f, 0.9f, 0.06f});
    paint(handle, "cylinder", stick);
    engine::SceneObject& bristles = world.createObject("Bristles", &broom.transform());
    bristles.setLayer(kPlayerLayer);
    bristles.transform().setLocalPosition({0.0f, 0.0f, -1.0f});
    bristles.transform().setLocalScale({0.22f, 0.22f, 0.45f});
    paint(bristles, "sphere", straw);

    auto& flight = broom.addComponent<veradell::game::BroomControllerStable>();
    // Off until someone mounts, so input does not steer a parked broom.
    flight.setEnabled(false);
    auto& ride = broom.addComponent<BroomRide>();
    ride.flight = flight;
    ride.body = body;
    ride.rim = rimTexture();
    ride.hint = hint.getComponent<engine::Text>();
}

} // namespace content
