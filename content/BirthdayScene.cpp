
/*
 * Builds the birthday scene: a table with three cakes, six balloons on strings and a starred
 * banner, all under one party object, plus a trigger volume for the greeting. buildBirthday places
 * everything as offsets from the table's floor point and shapes it through one helper. It keeps
 * the cakes and the greeting's popup as it makes them, because the party's BirthdayManager is
 * given both at the end, together with the data loaded from birthdays.json.
 */
#include "content/PlayerKit.h"
#include "content/Scenes.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/events/Birthday.h"
#include "game/events/BirthdayManager.h"
#include "game/events/InformationManager.h"

#include <memory>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// Floor point under the middle of the table. The party's positions are sums with it, so changing
// it moves the party as one.
constexpr Vec3 kTable{0.0f, 0.0f, 6.0f};

// The position is in world space but the scale is local and multiplies with the parent's, so a
// child of a scaled part has to allow for that, as the candle does.
SceneObject& part(engine::World& world, SceneObject& parent, std::string name, Vec3 at, Vec3 scale, const char* shape,
                  Color colour) {
    SceneObject& object = world.createObject(std::move(name), &parent.transform());
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    paint(object, shape, colour);
    return object;
}

// The first cake is iced: its second material is the icing.
SceneObject& cake(engine::World& world, SceneObject& parent, int number, Vec3 at, bool iced) {
    const Color sponge{0.95f, 0.9f, 0.8f};
    SceneObject& object =
        part(world, parent, "Cake" + std::to_string(number), at, {0.5f, 0.25f, 0.5f}, "cylinder", sponge);
    if (iced) {
        // The sponge stays the first material and the icing follows it. paint must already have
        // given the renderer a material for front() to read.
        auto& renderer = *object.getComponent<engine::MeshRenderer>();
        auto icing = std::make_shared<engine::Material>();
        icing->setColor(Color(0.45f, 0.3f, 0.9f));
        renderer.setSharedMaterials({renderer.sharedMaterials().front(), icing});
    }
    // The cake's scale also shrinks its child, so the local scale set last replaces the one passed
    // in: 0.5 * 0.1 = 0.05 wide and 0.25 * 1.2 = 0.3 tall.
    part(world, object, "Candle", at + Vec3(0.0f, 0.35f, 0.0f), {0.05f, 0.3f, 0.05f}, "cylinder",
         Color(1.0f, 0.95f, 0.4f))
        .transform()
        .setLocalScale({0.1f, 1.2f, 0.1f});
    return object;
}

void balloons(engine::World& world, SceneObject& party) {
    const Color colours[] = {{0.9f, 0.2f, 0.25f}, {0.2f, 0.5f, 0.95f}, {1.0f, 0.8f, 0.15f},
                             {0.3f, 0.8f, 0.35f}, {0.8f, 0.3f, 0.85f}, {1.0f, 0.5f, 0.1f}};
    // Three balloons go to each side of the table, at depths -1, 0 and 1. For i = 4 the side is 1
    // and the depth 0; the string is 2.5 tall with its middle at 1.25, and the balloon's centre is
    // at 2.8.
    for (int i = 0; i < 6; ++i) {
        const float side = i < 3 ? -1.0f : 1.0f;
        const Vec3 foot = kTable + Vec3(side * 2.4f, 0.0f, static_cast<float>(i % 3) - 1.0f);
        const float height = 2.2f + 0.3f * static_cast<float>(i % 3);
        part(world, party, "String" + std::to_string(i + 1), foot + Vec3(0.0f, height * 0.5f, 0.0f),
             {0.02f, height, 0.02f}, "box", Color(0.9f, 0.9f, 0.9f));
        part(world, party, "Balloon" + std::to_string(i + 1), foot + Vec3(0.0f, height + 0.3f, 0.0f),
             {0.5f, 0.6f, 0.5f}, "sphere", colours[i]);
    }
}

void buildBirthday(engine::World& world) {
    SceneObject& party = world.createObject("BirthdayParty");
    part(world, party, "Table", kTable + Vec3(0.0f, 0.8f, 0.0f), {3.0f, 0.1f, 1.2f}, "box", Color(0.55f, 0.35f, 0.2f));
    for (float x : {-1.3f, 1.3f})
        part(world, party, "TableLeg", kTable + Vec3(x, 0.4f, 0.0f), {0.1f, 0.8f, 1.0f}, "box",
             Color(0.45f, 0.28f, 0.15f));
    std::vector<engine::Ref<SceneObject>> cakes;
    for (int i = 0; i < 3; ++i)
        cakes.emplace_back(cake(world, party, i + 1, kTable + Vec3(-1.0f + static_cast<float>(i), 1.0f, 0.0f), i == 0));
    balloons(world, party);
    for (float x : {-3.5f, 3.5f})
        part(world, party, "BannerPole", kTable + Vec3(x, 1.75f, 1.5f), {0.12f, 3.5f, 0.12f}, "cylinder",
             Color(0.5f, 0.5f, 0.55f));
    part(world, party, "Banner", kTable + Vec3(0.0f, 3.1f, 1.5f), {7.0f, 0.8f, 0.05f}, "box", Color(1.0f, 0.45f, 0.7f));
    // The stars stand one unit apart from x -3 to 3, and 0.05 nearer the greeting side than the
    // banner so that it does not hide them.
    for (int i = 0; i < 7; ++i)
        part(world, party, "BannerStar" + std::to_string(i + 1),
             kTable + Vec3(-3.0f + static_cast<float>(i), 3.1f, 1.45f), {0.35f, 0.35f, 0.05f}, "sphere",
             i % 2 ? Color(1.0f, 0.95f, 0.3f) : Color(0.3f, 0.8f, 1.0f));

    SceneObject& area = world.createObject("BirthdayGreeting", &party.transform());
    area.transform().setPosition(kTable + Vec3(0.0f, 1.0f, -1.5f));
    auto& volume = area.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // Centred on z 4.5, the volume runs from z 2.5 to 6.5 and from the floor to 2, so it ends just
    // past the middle of the table.
    volume.size = {7.0f, 2.0f, 4.0f};
    auto& popup = area.addComponent<veradell::game::InformationManager>();
    popup.key = "bday_banner";

    auto& manager = party.addComponent<veradell::game::BirthdayManager>();
    manager.InformationManager = popup;
    manager.Birthday = veradell::game::loadBirthday("birthdays.json");
    manager.cakeModels = cakes;
}

} // namespace

void defineBirthday(engine::World& world) { world.scenes().define(kBirthdayScene, buildBirthday); }

} // namespace content
