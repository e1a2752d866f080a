/*
 * Furnishes three of the street's houses and wires their doors and lamps to one manager per house.
 * Each row of the table in addTownHouses goes through buildHouse, which makes the manager first
 * because every door and lamp is handed to it. The interior is a single object holding furniture,
 * lamps, arrival point and exits, so it can be switched as a whole. Entrances stand outside that
 * object. Everything starts in the unvisited state: interior inactive, lamps off.
 */
#include "content/TownHouses.h"

#include "content/ComputerKit.h"
#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "game/menu/MenuGame.h"
#include "game/npc/DoorHouseNPC.h"
#include "game/npc/HouseNPCManager.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using veradell::game::DoorHouseNPC;
using veradell::game::HouseNPCManager;

// The street's houses stand at z = -24, 9 x 5 x 8 m, their doors in the
// middle of the wall facing the street (+z).
constexpr float kHouseZ = -24.0f;
// Measured from the house's centre to its front or back wall; every door position is an offset
// from it.
constexpr float kHalfDepth = 4.0f;
const Vec3 kDoorBox{1.8f, 2.5f, 1.4f};

// What differs between houses. x must be the centre of the street's house, since the interior and
// the entrances are placed from it.
struct HouseLook {
    const char* name; // the street's house it furnishes
    float x;
    Color rug;
    Color sofa;
    bool backDoor;
    bool computer;
};

// Places a shape without a collider, so players pass through it. The centre is in the parent's
// space, and the size becomes the object's scale.
SceneObject& piece(engine::World& world, std::string name, SceneObject& parent, Vec3 centre, Vec3 size, Color color,
                   const char* shape = "box") {
    SceneObject& object = world.createObject(std::move(name), &parent.transform());
    object.transform().setLocalPosition(centre);
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

// A piece that also blocks the player. The collider gets no size here, so it depends on the
// object's scale to fit.
SceneObject& solid(engine::World& world, std::string name, SceneObject& parent, Vec3 centre, Vec3 size, Color color) {
    SceneObject& object = piece(world, std::move(name), parent, centre, size, color);
    object.addComponent<engine::BoxCollider>();
    return object;
}

// A door's box with its feet at `feet`; its origin is where a player leaving
// by it stands.
SceneObject& doorBox(engine::World& world, std::string name, SceneObject* parent, Vec3 feet, HouseNPCManager& house,
                     bool isEnterDoor) {
    SceneObject& object = world.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    // With a parent the feet are in the interior's space, without one in the world's. Entrances
    // need the second form: as children of the interior they would be switched off with it.
    if (parent)
        object.transform().setLocalPosition(feet);
    else
        object.transform().setPosition(feet);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = kDoorBox;
    // Raised by half its height, 1.25, so the box stands on the feet point and reaches up to 2.5
    // instead of sinking half into the floor.
    box.center = {0.0f, kDoorBox.y * 0.5f, 0.0f};
    auto& door = object.addComponent<DoorHouseNPC>();
    door.HouseNPCManager = house;
    door.isEnterDoor = isEnterDoor;
    return object;
}

engine::Light& lamp(engine::World& world, const char* name, SceneObject& parent, Vec3 at, float range) {
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    auto& light = object.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = Color(1.0f, 0.82f, 0.55f);
    light.intensity = 1.8f;
    light.range = range;
    // Starts dark; buildHouse gives the lamp to the manager's list of lights.
    light.setEnabled(false);
    return light;
}

// All positions are relative to the middle of the floor, with the street door towards +z. The
// floor is 8.4 by 7.4 inside a 9 by 8 house, which leaves 0.3 on each side for the walls.
void furnish(engine::World& world, SceneObject& interior, const HouseLook& look) {
    const Color wood{0.5f, 0.33f, 0.2f};
    const Color dark{0.3f, 0.2f, 0.13f};
    piece(world, "Floor", interior, {0.0f, 0.01f, 0.0f}, {8.4f, 0.02f, 7.4f}, Color(0.62f, 0.5f, 0.38f));
    // Lies from 0.02 to 0.03, just on top of the floor's surface at 0.02, so the two do not
    // flicker through each other.
    piece(world, "Rug", interior, {0.0f, 0.025f, 0.2f}, {3.0f, 0.01f, 2.0f}, look.rug);
    piece(world, "Ceiling", interior, {0.0f, 4.7f, 0.0f}, {8.4f, 0.05f, 7.4f}, Color(0.92f, 0.9f, 0.85f));

    solid(world, "Table", interior, {1.8f, 0.72f, -1.5f}, {1.6f, 0.08f, 1.0f}, wood);
    // Reaches from 0 to 0.68, exactly the underside of the table top; change one height and the
    // other must follow.
    solid(world, "TableFoot", interior, {1.8f, 0.34f, -1.5f}, {0.2f, 0.68f, 0.2f}, dark);
    for (int i = 0; i < 2; ++i)
        solid(world, "Stool" + std::to_string(i + 1), interior, {1.1f + 1.4f * static_cast<float>(i), 0.25f, -0.6f},
              {0.4f, 0.5f, 0.4f}, dark);

    solid(world, "Sofa", interior, {-3.7f, 0.25f, 0.0f}, {0.9f, 0.5f, 2.4f}, look.sofa);
    solid(world, "SofaBack", interior, {-4.05f, 0.7f, 0.0f}, {0.2f, 0.9f, 2.4f}, look.sofa);
    solid(world, "Shelf", interior, {-2.6f, 1.0f, -3.5f}, {1.8f, 2.0f, 0.35f}, wood);
    // Books sit 0.45 apart against the shelf's front face at z = -3.325, shifting from red to
    // blue.
    for (int i = 0; i < 3; ++i)
        piece(world, "Book" + std::to_string(i + 1), interior, {-3.1f + 0.45f * static_cast<float>(i), 1.55f, -3.3f},
              {0.12f, 0.35f, 0.05f},
              Color(0.7f - 0.2f * static_cast<float>(i), 0.3f, 0.25f + 0.2f * static_cast<float>(i)));
    piece(world, "Picture", interior, {-4.18f, 2.3f, 0.0f}, {0.03f, 0.8f, 1.2f}, Color(0.35f, 0.55f, 0.75f));

    piece(world, "CeilingLamp", interior, {0.0f, 4.45f, 0.0f}, {0.4f, 0.3f, 0.4f}, Color(1.0f, 0.95f, 0.75f), "sphere");
    solid(world, "FloorLamp", interior, {-3.6f, 0.8f, 2.2f}, {0.1f, 1.6f, 0.1f}, dark);
    piece(world, "FloorLampShade", interior, {-3.6f, 1.7f, 2.2f}, {0.4f, 0.3f, 0.4f}, Color(1.0f, 0.9f, 0.7f),
          "cylinder");
    // Everything below this belongs to the computer corner; furniture meant for all houses must go
    // above it.
    if (!look.computer) return;
    solid(world, "Desk", interior, {3.2f, 0.37f, 1.5f}, {0.65f, 0.74f, 1.3f}, wood);
    // Height 0.74 is the top of the desk, so the computer rests on it.
    buildComputer(world, interior, {3.2f, 0.74f, 1.5f}, -90.0f);
}

void buildHouse(engine::World& world, const HouseLook& look, veradell::game::MenuGame& menu) {
    SceneObject& managerObject = world.createObject(std::string(look.name) + "Manager");
    auto& house = managerObject.addComponent<HouseNPCManager>();
    // Read once here, so the menu's character must be set before the houses are built.
    house.character = menu.character;

    SceneObject& interior = world.createObject(std::string(look.name) + "Interior");
    interior.transform().setPosition({look.x, 0.0f, kHouseZ});
    furnish(world, interior, look);
    // The manager's own constant names this point, so the two cannot drift apart. At z = 1.4 it is
    // one metre clear of the exit's box, which begins at 2.4, so an arriving player does not stand
    // in the way out.
    world.createObject(HouseNPCManager::kArrivalName, &interior.transform())
        .transform()
        .setLocalPosition({0.0f, 0.05f, 1.4f});
    house.lights = {lamp(world, "CeilingLight", interior, {0.0f, 4.2f, 0.0f}, 9.0f),
                    lamp(world, "FloorLampLight", interior, {-3.6f, 1.6f, 2.2f}, 5.0f)};
    // Centred at z = 3.1, with the box from 2.4 to 3.8, just inside the front wall.
    doorBox(world, "DoorOut", &interior, {0.0f, 0.0f, kHalfDepth - 0.9f}, house, false);

    // Stands in the street at z = -19.2; its box ends 0.1 in front of the wall at -20.
    doorBox(world, std::string(look.name) + "Entrance", nullptr, {look.x, 0.05f, kHouseZ + kHalfDepth + 0.8f}, house,
            true);
    // The back door mirrors the front pair, moved 2.5 to the side. For House3 that is x = -5.5,
    // with the entrance at z = -28.8 behind the wall at -28.
    if (look.backDoor) {
        constexpr float kBackX = 2.5f;
        doorBox(world, "DoorOutBack", &interior, {kBackX, 0.0f, -kHalfDepth + 0.9f}, house, false);
        // A visible panel 0.06 thick, centred 0.03 outside the wall so that its back lies flush
        // against it.
        block(world, (std::string(look.name) + "BackDoor").c_str(),
              {look.x + kBackX, 1.15f, kHouseZ - kHalfDepth - 0.03f}, {1.1f, 2.3f, 0.06f}, Color(0.45f, 0.28f, 0.16f));
        doorBox(world, std::string(look.name) + "BackEntrance", nullptr,
                {look.x + kBackX, 0.05f, kHouseZ - kHalfDepth - 0.8f}, house, true);
    }
    house.Houses = {interior};
    // Children go inactive with the interior, so this hides the furniture and the exits while the
    // entrances outside keep working.
    interior.setActive(false);
}

} // namespace

// The last two flags in a row are back door and computer: House1 has the computer, House3 the back
// door, House5 neither. Names must differ, as they prefix each house's manager, interior and
// entrances.
void addTownHouses(engine::World& world, veradell::game::MenuGame& menu) {
    const HouseLook houses[] = {
        {"House1", -40.0f, Color(0.7f, 0.2f, 0.2f), Color(0.25f, 0.35f, 0.6f), false, true},
        {"House3", -8.0f, Color(0.2f, 0.5f, 0.45f), Color(0.6f, 0.4f, 0.25f), true, false},
        {"House5", 24.0f, Color(0.8f, 0.6f, 0.2f), Color(0.45f, 0.25f, 0.45f), false, false},
    };
    for (const HouseLook& look : houses) buildHouse(world, look, menu);
}

} // namespace content
