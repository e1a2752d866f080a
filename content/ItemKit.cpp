/*
 * Makes carriable items, their sounds and the interaction marker entirely from code, with no asset
 * files. The bat, knife, lamp and umbrella share one path: item() makes the physical body, the
 * pickup trigger and the Weapon, and part() then hangs painted shapes on it. The box is built
 * separately, because it is carried in two arms and is no Weapon. Sounds are computed once and
 * shared afterwards, while the marker's icons are drawn pixel by pixel from small shape tests. The
 * marker is created before the prompt, which keeps a reference to it.
 */
#include "content/ItemKit.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/interaction/TwoHandedItem.h"
#include "game/interaction/UsePrompt.h"
#include "game/interaction/WaypointInteraction.h"
#include "game/interaction/Weapon.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using veradell::game::Weapon;

constexpr float kPi = 3.14159265f;
// How far from its grip the player notices an item.
constexpr float kNoticeRadius = 0.9f;

// A tick of `hz` starting at `at`, fading over `seconds`, with a little noise for the snap.
void addClick(std::vector<float>& samples, float at, float hz, float seconds) {
    // The seed is fixed, so the noise comes out the same on every run and for every click.
    SoundNoise noise{12345u};
    const auto first = static_cast<std::size_t>(at * kSoundSampleRate);
    const auto count = static_cast<std::size_t>(seconds * kSoundSampleRate);
    // Stops at the end of the buffer as well as at the click's own length, so a click placed near
    // the end is cut short instead of writing past it.
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSoundSampleRate;
        const float hiss = noise.next();
        // Falls fast enough that after 0.15 s only exp(-9), about 0.0001, is left, so the click
        // can stop there without an audible step.
        const float fade = std::exp(-t * 60.0f);
        // Added to what is already there, so clicks that overlap mix instead of replacing each
        // other.
        samples[first + i] += fade * (0.6f * std::sin(2.0f * kPi * hz * t) + 0.3f * hiss);
    }
}

// Returns the new child so that a caller can hang further objects on it. Such children also
// inherit the scale set here.
SceneObject& part(engine::World& world, SceneObject& item, const char* name, const char* shape, Vec3 at, Vec3 scale,
                  Color color) {
    SceneObject& object = world.createObject(name, &item.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(scale);
    paint(object, shape, color);
    return object;
}

// The carriable body: capsule, rigid body, the trigger the player notices it
// through, and the Weapon that says what it is. Hitting with it (tag
// "WeaponHand") knocks down whoever it strikes while it swings.
// It lies on its side on `ground`, its grip on the ground's x and z.
SceneObject& item(engine::World& world, const char* name, Vec3 ground, engine::Transform* parent, bool returnsToParent,
                  Weapon::WeaponType type, float radius, float height, float middle) {
    SceneObject& object = world.createObject(name, parent);
    object.setTag("WeaponHand");
    // Lying down, the capsule's axis must be one radius above the ground. The extra 0.01 keeps it
    // from starting in contact with or inside the floor.
    object.transform().setPosition(ground + Vec3(0.0f, radius + 0.01f, 0.0f));
    // A quarter turn about z lays the item's long +y axis flat.
    object.transform().setRotation(Quat::euler(0.0f, 0.0f, 90.0f));
    auto& capsule = object.addComponent<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    // Moves the capsule along the item, because the origin is the grip and not the middle. The bat
    // uses +0.3, as it reaches up from the hand, and the lamp -0.18, as it hangs below.
    capsule.center = {0.0f, middle, 0.0f};
    auto& body = object.addComponent<engine::RigidBody>();
    // Rolls to a stop on flat ground instead of rolling on and on.
    body.angularDrag = 2.0f;
    body.drag = 1.0f;
    auto& weapon = object.addComponent<Weapon>();
    weapon.weaponType = type;
    // The item's +y along the back of the fist, up while the forearm points ahead.
    weapon.weaponRotation = Quat::euler(90.0f, 0.0f, 0.0f);
    // Set only when there is a parent and the item should go back to it; otherwise itemCollection
    // keeps its default.
    if (parent && returnsToParent) weapon.itemCollection = parent->object();

    // Being noticed and hitting need different tags, and an object is given one, so the pickup
    // zone is a child of its own. It is a trigger, so it detects the player without blocking the
    // way.
    SceneObject& notice = world.createObject("Pickup", &object.transform());
    notice.setTag("Weapon");
    auto& sphere = notice.addComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = kNoticeRadius;
    return object;
}

// A 32 x 32 white icon: the pixels where `inside` holds (x and y from -1 to 1, y up).
std::shared_ptr<const engine::Sprite> icon(const char* name, const std::function<bool(float, float)>& inside) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = texture->height = 32;
    // Starts fully transparent; pixels outside the shape are skipped below and stay that way.
    texture->rgba.assign(32 * 32 * 4, 0);
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            // The half pixel samples the centre of the pixel: column 0 gives -0.96875 and column
            // 31 gives 0.96875, so the icon is symmetric.
            const float x = (static_cast<float>(column) + 0.5f) / 16.0f - 1.0f;
            // Rows count downwards while y points up, so row 0 is the top, at 0.96875.
            const float y = 1.0f - (static_cast<float>(row) + 0.5f) / 16.0f;
            if (!inside(x, y)) continue;
            // Four bytes to a pixel: row 1, column 2 is pixel 34 and starts at byte 136.
            const auto at = static_cast<std::size_t>(row * 32 + column) * 4;
            for (int c = 0; c < 4; ++c) texture->rgba[at + static_cast<std::size_t>(c)] = 255;
        }
    return engine::Sprite::fromTexture(texture, {0.5f, 0.5f});
}

// The marker's pictures, in the order of WaypointInteraction's picture indices.
std::vector<std::shared_ptr<const engine::Sprite>> markerPictures() {
    // A ring with a filled dot in its middle; the gap from 0.3 to 0.7 stays transparent.
    auto ring = [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        return (r > 0.7f && r < 0.95f) || r < 0.3f;
    };
    auto bubble = [](float x, float y) {
        const bool body = std::fabs(x) < 0.9f && y > -0.35f && y < 0.75f;
        // The tail is a triangle with a straight left edge: 0.55 wide where it meets the body at y
        // = -0.35, narrowing to nothing at y = -0.9.
        const bool tail = y <= -0.35f && y > -0.9f && x > -0.6f && x < -0.6f + (y + 0.9f);
        return body || tail;
    };
    auto door = [](float x, float y) {
        // An outer rectangle minus an inner one. The inner one has no lower limit, so the frame is
        // open at the bottom like a doorway.
        const bool frame = std::fabs(x) < 0.6f && std::fabs(y) < 0.95f && !(std::fabs(x) < 0.45f && y < 0.8f);
        const bool knob = (x - 0.25f) * (x - 0.25f) + y * y < 0.01f;
        return frame || knob;
    };
    auto chair = [](float x, float y) {
        const bool back = x > -0.7f && x < -0.45f && y > -0.9f && y < 0.9f;
        const bool seat = x > -0.7f && x < 0.7f && y > -0.15f && y < 0.1f;
        const bool leg = x > 0.45f && x < 0.7f && y > -0.9f && y < 0.0f;
        return back || seat || leg;
    };
    auto arrow = [](float x, float y) {
        const bool shaft = std::fabs(x) < 0.2f && y > -0.9f && y < 0.3f;
        // The half width shrinks with height, from 0.715 at y = 0.3 to zero at the tip, y = 0.95.
        const bool head = y >= 0.3f && y < 0.95f && std::fabs(x) < (0.95f - y) * 1.1f;
        return shaft || head;
    };
    // The position in this list is the picture's index, so entries must not be reordered. Index 0
    // is a blank picture, which lets "nothing to do" be shown like any other state.
    return {icon("InteractionNone", [](float, float) { return false; }),
            icon("InteractionUse", ring),
            icon("InteractionTalk", bubble),
            icon("InteractionOpen", door),
            icon("InteractionSit", chair),
            icon("InteractionStand", arrow)};
}

} // namespace

std::shared_ptr<const engine::AudioClip> pickupSound() {
    // Made on the first call and kept for the rest of the program, so later calls share the same
    // clip.
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        return writtenClip("PickUp", 0.3f, [](float t) {
            // The phase is hz times t, so the pitch heard climbs twice as fast as this value: it
            // starts at 380 Hz and reaches 380 + 3200 * 0.3 = 1340 Hz at the end.
            const float hz = 380.0f + 1600.0f * t;
            return 0.5f * std::exp(-t * 12.0f) * std::sin(2.0f * kPi * hz * t);
        });
    }();
    return clip;
}

std::shared_ptr<const engine::AudioClip> lanternSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        // Starts silent so that the two clicks can be placed at exact times. They cover 0.62 to
        // 0.77 s and 1.22 to 1.37 s, and anything that switches the light along with the sound
        // depends on those moments.
        std::shared_ptr<engine::AudioClip> made = silentClip("LanternSwitch", 1.6f);
        addClick(made->samples, 0.62f, 1500.0f, 0.15f);
        addClick(made->samples, 1.22f, 900.0f, 0.15f);
        return made;
    }();
    return clip;
}

SceneObject& batItem(engine::World& world, const char* name, Vec3 at, engine::Transform* parent, bool returnsToParent) {
    // The last three numbers are the capsule's radius, height and centre. With the centre at 0.3,
    // most of the capsule lies on the barrel side of the grip.
    SceneObject& bat = item(world, name, at, parent, returnsToParent, Weapon::WeaponType::Weapon, 0.06f, 0.85f, 0.3f);
    part(world, bat, "Handle", "cylinder", {0.0f, 0.0f, 0.0f}, {0.05f, 0.12f, 0.05f}, Color(0.2f, 0.15f, 0.1f));
    part(world, bat, "Barrel", "cylinder", {0.0f, 0.42f, 0.0f}, {0.09f, 0.3f, 0.09f}, Color(0.75f, 0.55f, 0.3f));
    return bat;
}

SceneObject& knifeItem(engine::World& world, const char* name, Vec3 at, engine::Transform* parent,
                       bool returnsToParent) {
    // The handle reaches from -0.05 to 0.05 and the blade from 0.05 to 0.25, so the two meet
    // without a gap.
    SceneObject& knife = item(world, name, at, parent, returnsToParent, Weapon::WeaponType::Knife, 0.04f, 0.3f, 0.08f);
    part(world, knife, "Handle", "box", {0.0f, 0.0f, 0.0f}, {0.03f, 0.1f, 0.03f}, Color(0.15f, 0.1f, 0.08f));
    part(world, knife, "Blade", "box", {0.0f, 0.15f, 0.0f}, {0.012f, 0.2f, 0.04f}, Color(0.85f, 0.87f, 0.9f));
    return knife;
}

SceneObject& lampItem(engine::World& world, const char* name, Vec3 at, engine::Transform* parent,
                      bool returnsToParent) {
    // The one item that hangs below its grip: its parts have negative y, and so has the capsule's
    // centre.
    SceneObject& lamp = item(world, name, at, parent, returnsToParent, Weapon::WeaponType::Lamp, 0.12f, 0.4f, -0.18f);
    part(world, lamp, "Handle", "box", {0.0f, -0.02f, 0.0f}, {0.02f, 0.06f, 0.12f}, Color(0.1f, 0.1f, 0.1f));
    part(world, lamp, "Frame", "box", {0.0f, -0.07f, 0.0f}, {0.18f, 0.03f, 0.18f}, Color(0.15f, 0.15f, 0.15f));
    part(world, lamp, "Base", "box", {0.0f, -0.33f, 0.0f}, {0.18f, 0.04f, 0.18f}, Color(0.15f, 0.15f, 0.15f));
    SceneObject& glass = part(world, lamp, "LinternaGlass", "box", {0.0f, -0.2f, 0.0f}, {0.15f, 0.22f, 0.15f},
                              Color(1, 0.95f, 0.7f, 0.45f));
    // Under the glass, whose scale it must not take.
    SceneObject& flame = world.createObject("Light", &glass.transform());
    // The inverse of the glass's scale on each axis, so that 0.15 * (1 / 0.15) = 1 and the flame
    // below can be sized in plain units. If the glass is resized, these numbers must change with
    // it.
    flame.transform().setLocalScale({1.0f / 0.15f, 1.0f / 0.22f, 1.0f / 0.15f});
    part(world, flame, "Flame", "sphere", Vec3::zero(), {0.07f, 0.1f, 0.07f}, Color(1, 0.85f, 0.3f));
    auto& light = flame.addComponent<engine::Light>();
    light.color = Color(1.0f, 0.78f, 0.45f);
    light.intensity = 2.0f;
    light.range = 7.0f;
    // Both the light component and its object are off, so lighting the lamp has to turn on both.
    light.setEnabled(false);
    flame.setActive(false);
    return lamp;
}

SceneObject& umbrellaItem(engine::World& world, const char* name, Vec3 at, engine::Transform* parent,
                          bool returnsToParent) {
    // Shares the body and trigger of the other items, but its type is Cosmetic.
    SceneObject& umbrella =
        item(world, name, at, parent, returnsToParent, Weapon::WeaponType::Cosmetic, 0.06f, 0.95f, 0.4f);
    part(world, umbrella, "Shaft", "cylinder", {0.0f, 0.4f, 0.0f}, {0.025f, 0.45f, 0.025f}, Color(0.3f, 0.3f, 0.3f));
    part(world, umbrella, "Crook", "box", {0.0f, -0.03f, 0.03f}, {0.03f, 0.06f, 0.08f}, Color(0.35f, 0.2f, 0.1f));
    SceneObject& canopy =
        part(world, umbrella, "Canopy", "capsule", {0.0f, 0.6f, 0.0f}, {0.12f, 0.18f, 0.12f}, Color(0.75f, 0.1f, 0.2f));
    // The folded canopy is solid while it lies around.
    canopy.addComponent<engine::BoxCollider>().size = {1.0f, 2.0f, 1.0f};
    return umbrella;
}

SceneObject& boxItem(engine::World& world, const char* name, Vec3 at, engine::Transform* parent) {
    SceneObject& box = world.createObject(name, parent);
    // Raised by half the box's 0.4 height, so its underside rests on `at`.
    box.transform().setPosition(at + Vec3(0.0f, 0.2f, 0.0f));
    box.transform().setLocalScale({0.5f, 0.4f, 0.4f});
    box.addComponent<engine::BoxCollider>();
    box.addComponent<engine::RigidBody>().mass = 3.0f;
    paint(box, "box", Color(0.72f, 0.55f, 0.32f));
    // Marks it as a two-armed load. Unlike the items above, it gets no Weapon and no pickup child.
    auto& carried = box.addComponent<veradell::game::TwoHandedItem>();
    // Between the forearms, ahead of the chest.
    carried.localPosition = {0.15f, -0.1f, 0.1f};
    carried.localRotation = {0.0f, 0.0f, 0.0f};
    return box;
}

void buildInteractionMarker(engine::World& world, veradell::game::GameState& hub, SceneObject& canvas) {
    using veradell::game::WaypointInteraction;
    // Null when the hub has no game camera or when the camera has no child at that path. The
    // marker then goes on an object of its own, so it exists in both cases.
    engine::Transform* lens =
        hub.MainCameraGame ? hub.MainCameraGame->transform().find(veradell::game::GlobalsKeys::CameraPath) : nullptr;
    SceneObject& holder = lens ? lens->object() : world.createObject("InteractionPointer");

    SceneObject& icon = ui::area(world, canvas, "WaypointInteraction", {0.0f, 0.0f}, {48.0f, 48.0f});
    auto& image = icon.addComponent<engine::Image>();
    image.color = Color(1.0f, 0.92f, 0.3f);
    // The icon lies over other widgets and must let clicks and touches through to them.
    image.raycastTarget = false;
    icon.setActive(false);

    auto& marker = holder.addComponent<WaypointInteraction>();
    marker.pointer = icon;
    marker.img = image;
    marker.Images = markerPictures();
    // Starts disabled with its icon hidden; the hub receives it below and can switch it on when
    // needed.
    marker.setEnabled(false);
    hub.WaypointInteraction = marker;

    SceneObject& prompt = world.createObject("UsePrompt", &canvas.transform());
    prompt.addComponent<engine::RectTransform>();
    SceneObject& panel = ui::area(world, prompt, "PanelUse", {0.0f, -300.0f}, {420.0f, 48.0f});
    // Like the icon, the backdrop must not catch input meant for what lies beneath it.
    ui::panel(world, panel, "Background", Color(0.0f, 0.0f, 0.0f, 0.55f)).getComponent<engine::Image>()->raycastTarget =
        false;
    SceneObject& words = ui::onDark(ui::text(world, panel, "Text", {0.0f, 0.0f}, {400.0f, 44.0f}, 26));
    panel.setActive(false);
    // Sits on the prompt object and not on the panel, so hiding the panel does not switch off the
    // component that refers to it.
    auto& use = prompt.addComponent<veradell::game::UsePrompt>();
    use.marker = marker;
    use.label = words.getComponent<engine::Text>();
    use.panel = panel;
}

} // namespace content
