/*
 * Builds the Day of the Dead scene: an altar, a flower path, rows of cut paper, skeleton figures,
 * event people and a song, all under one dated root object. The builder makes the event group
 * first and passes its root to the helpers as their parent. The helpers place primitive pieces by
 * world position, so figures are put together at the origin and moved into place afterwards. The
 * manager of the dead receives hidden template figures and a list of places.
 */
#include "content/Scenes.h"
#include "content/SeasonalKit.h"

#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "game/events/DiaDeMuertosManager.h"
#include "game/events/EventController.h"
#include "game/events/EventDay.h"

#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using namespace seasonal;

const Color kMarigold{1.0f, 0.55f, 0.0f};
const Color kBone{0.96f, 0.94f, 0.88f};
const Color kBlack{0.05f, 0.05f, 0.06f};
// hangRow picks colours by index modulo the size of this list, so it must keep at least one entry.
// In a row of 18 the sixth piece starts again at the first colour.
const std::vector<Color> kPapel{Color(0.6f, 0.2f, 0.75f), Color(1.0f, 0.55f, 0.0f), Color(0.95f, 0.25f, 0.6f),
                                Color(0.2f, 0.7f, 0.9f), Color(0.98f, 0.85f, 0.2f)};

// A three-step altar with a marigold arch, candles, photos and bread.
void ofrenda(engine::World& world, SceneObject& parent, const std::string& name, Vec3 at) {
    // Only x and z of the position are used; the heights below are measured from world zero.
    SceneObject& root = world.createObject(name, &parent.transform());
    const Color cloth[] = {Color(0.55f, 0.15f, 0.6f), Color(0.98f, 0.98f, 0.96f), Color(0.85f, 0.15f, 0.4f)};
    // Each step is 0.7 high, a metre narrower and half a metre further back than the one below.
    // Widths run 4, 3, 2 and centre heights 0.35, 1.05, 1.75, so each box rests exactly on the
    // last.
    for (int step = 0; step < 3; ++step) {
        const float width = 4.0f - 1.0f * static_cast<float>(step);
        const float y = 0.35f + 0.7f * static_cast<float>(step);
        const float z = at.z + 0.5f * static_cast<float>(step);
        piece(world, root, name + "Step" + std::to_string(step + 1), "box", {at.x, y, z}, {width, 0.7f, 1.4f},
              cloth[step]);
        for (int i = 0; i < 3; ++i) {
            const float x = at.x - width * 0.35f + width * 0.35f * static_cast<float>(i);
            const float top = y + 0.35f;
            if (i == 1)
                piece(world, root, name + "Photo" + std::to_string(step + 1), "box", {x, top + 0.3f, z + 0.3f},
                      {0.45f, 0.6f, 0.05f}, Color(0.3f, 0.25f, 0.2f));
            else {
                piece(world, root, name + "Candle" + std::to_string(step * 3 + i), "cylinder",
                      {x, top + 0.15f, z - 0.45f}, {0.08f, 0.15f, 0.08f}, Color(0.98f, 0.92f, 0.75f));
                piece(world, root, name + "Pan" + std::to_string(step * 3 + i), "sphere",
                      {x + 0.3f, top + 0.1f, z - 0.3f}, {0.3f, 0.2f, 0.3f}, Color(0.75f, 0.5f, 0.25f));
            }
        }
    }
    for (int i = 0; i <= 10; ++i) {
        // Half a turn in ten parts gives eleven flowers, both ends included. They start 2.1 to the
        // left at height 2.4, reach 3.8 over the centre at i = 5 and come down 2.1 to the right.
        const float angle = engine::math::kPi * static_cast<float>(i) / 10.0f;
        piece(world, root, name + "Flor" + std::to_string(i + 1), "sphere",
              {at.x - 2.1f * std::cos(angle), 2.4f + 1.4f * std::sin(angle), at.z + 1.0f}, {0.38f, 0.38f, 0.38f},
              kMarigold);
    }
    // Half a metre in front of the lowest step, whose front face is 0.7 from its centre.
    glow(world, root, name + "Candlelight", {at.x, 1.8f, at.z - 1.2f}, Color(1.0f, 0.6f, 0.25f), 8.0f, 1.6f);
}

// A skeleton figure; the catrina wears a wide hat.
SceneObject& calavera(engine::World& world, SceneObject& parent, const char* name, bool catrina, Color dress) {
    // The parts are given world positions around the origin, so the root has to be there while
    // they are added. Callers move, turn or scale the returned root afterwards, and the parts
    // follow as its children.
    SceneObject& root = world.createObject(name, &parent.transform());
    piece(world, root, "Body", "capsule", {0.0f, 0.8f, 0.0f}, {0.5f, 0.6f, 0.4f}, dress);
    piece(world, root, "Skull", "sphere", {0.0f, 1.65f, 0.0f}, {0.42f, 0.46f, 0.42f}, kBone);
    for (float side : {-1.0f, 1.0f})
        piece(world, root, side < 0 ? "EyeLeft" : "EyeRight", "sphere", {side * 0.09f, 1.7f, -0.18f},
              {0.12f, 0.12f, 0.06f}, kBlack);
    if (catrina) {
        piece(world, root, "HatBrim", "cylinder", {0.0f, 1.9f, 0.0f}, {1.0f, 0.02f, 1.0f}, Color(0.2f, 0.1f, 0.3f));
        piece(world, root, "HatFlower", "sphere", {0.25f, 1.97f, -0.2f}, {0.2f, 0.2f, 0.2f}, kMarigold);
    }
    return root;
}

// The figures the manager draws from, kept inactive, and the places it fills.
void figures(engine::World& world, SceneObject& parent) {
    SceneObject& root = world.createObject("Muertos", &parent.transform());
    auto& manager = root.addComponent<veradell::game::DiaDeMuertosManager>();
    SceneObject& templates = world.createObject("Figuras", &root.transform());
    manager.Muertos = {calavera(world, templates, "Catrina", true, Color(0.75f, 0.1f, 0.3f)),
                       calavera(world, templates, "Calavera", false, Color(0.15f, 0.15f, 0.2f)),
                       calavera(world, templates, "CatrinaAzul", true, Color(0.2f, 0.35f, 0.8f))};
    // Going through the manager's own list hides a template added later as well. Left active, they
    // would stand inside one another at the origin.
    for (auto& figure : manager.Muertos) figure->setActive(false);
    const Vec3 places[] = {{-8.0f, 0.0f, 11.0f}, {8.0f, 0.0f, 11.0f},  {-10.0f, 0.0f, 16.0f},
                           {10.0f, 0.0f, 16.0f}, {-5.0f, 0.0f, 19.0f}, {5.0f, 0.0f, 19.0f}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        SceneObject& place = world.createObject("Posicion" + std::to_string(i + 1), &root.transform());
        place.transform().setPosition(places[i]);
        place.transform().setRotation(engine::Quat::euler(0.0f, 180.0f, 0.0f));
        manager.Posiciones.push_back(place.transform());
    }
}

// On weekends and on the first of November the calaveras' band plays before the altar.
void weekendBand(engine::World& world, SceneObject& parent) {
    SceneObject& band = world.createObject("EventDay", &parent.transform());
    band.addComponent<veradell::game::EventDay>();
    const Color suits[] = {Color(0.1f, 0.1f, 0.12f), Color(0.55f, 0.1f, 0.5f), Color(0.1f, 0.1f, 0.12f)};
    for (int i = 0; i < 3; ++i) {
        // The temporary string lives until the full expression ends, so the name pointer holds for
        // the whole call.
        SceneObject& player = calavera(world, band, ("Musico" + std::to_string(i + 1)).c_str(), i == 1, suits[i]);
        player.transform().setPosition({-2.0f + 2.0f * static_cast<float>(i), 0.0f, 9.0f});
        player.transform().setRotation(engine::Quat::euler(0.0f, 180.0f, 0.0f));
        // The player has already been moved and piece takes a world position, so the player's x
        // and z are repeated here. Change both together.
        piece(world, player, "Sombrero", "cylinder", {-2.0f + 2.0f * static_cast<float>(i), 1.95f, 9.0f},
              {0.8f, 0.05f, 0.8f}, Color(0.85f, 0.75f, 0.4f));
    }
    SceneObject& giant = calavera(world, band, "CatrinaGigante", true, Color(0.85f, 0.2f, 0.45f));
    giant.transform().setPosition({-6.0f, 0.0f, 13.0f});
    // Scaling after assembly stretches the offsets too: the skull's centre goes from 1.65 up to
    // 3.63.
    giant.transform().setLocalScale({2.2f, 2.2f, 2.2f});
    giant.transform().setRotation(engine::Quat::euler(0.0f, 160.0f, 0.0f));
}

void buildDiadeMuertos(engine::World& world) {
    veradell::game::EventController& group = eventGroup(world, "DiadeMuertos", "10/28", "11/2");
    SceneObject& root = group.object();
    ofrenda(world, root, "Ofrenda", {0.0f, 0.0f, 17.0f});
    SceneObject& path = world.createObject("CaminoDeFlores", &root.transform());
    // The pairs run from z 6 to z 15, ending short of the altar at 17. Left flowers get even
    // numbers and right ones odd, 0 to 19.
    for (int i = 0; i < 10; ++i)
        for (float side : {-0.8f, 0.8f})
            piece(world, path, "Flor" + std::to_string(i * 2 + (side < 0 ? 0 : 1)), "sphere",
                  {side, 0.1f, 6.0f + 1.0f * static_cast<float>(i)}, {0.22f, 0.16f, 0.22f}, kMarigold);
    for (int row = 0; row < 3; ++row) {
        const float z = 8.0f + 4.5f * static_cast<float>(row);
        hangRow(world, root, "PapelPicado" + std::to_string(row + 1), {-13.0f, 6.0f, z}, {13.0f, 6.0f, z}, 18, kPapel,
                0.9f, "box", {0.5f, 0.6f, 0.02f});
    }
    figures(world, root);
    weekendBand(world, root);
    eventPeople(world, group, "npcs/DiadeMuertos.json", {});
    // The notes add up to 17 beats of half a second, 8.5 seconds in all. The closing -100 is a
    // rest, so the last half second is silent.
    eventSong(world, root,
              song("MuertosSong",
                   {{-5, 1},
                    {-2, 1},
                    {0, 1},
                    {2, 2},
                    {0, 1},
                    {-2, 1},
                    {-5, 2},
                    {-3, 1},
                    {-2, 1},
                    {0, 1},
                    {-2, 1},
                    {-5, 3},
                    {-100, 1}},
                   0.5f, 0.5f));
}

} // namespace

void defineDiadeMuertos(engine::World& world) { world.scenes().define(kDiadeMuertosScene, buildDiadeMuertos); }

} // namespace content
