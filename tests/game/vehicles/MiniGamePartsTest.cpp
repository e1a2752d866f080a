/*
 * Checks two small mini-game parts, each in a world of its own: a trigger zone that toggles an
 * object on every visit by the player, and a belt whose texture offset grows with time while it is
 * set running. Both tests change the state, step the world and read the result from the object or
 * its material.
 */
#include "game/vehicles/Futbol.h"
#include "game/vehicles/Scroll.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace veradell::test {
namespace {

using engine::SceneObject;

TEST(MiniGamePartsTest, futbolShowsItsObjectOnOneVisitAndHidesItOnTheNext) {
    TestWorld tw{0.02f};
    SceneObject& service = tw->createObject("Service");
    service.setActive(false);
    SceneObject& zone = tw->createObject("Zone");
    auto& volume = zone.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2.0f, 2.0f, 2.0f};
    zone.addComponent<game::Futbol>().camarServicio = service;
    SceneObject& player = tw->createObject("Player");
    player.setTag("Player");
    auto& capsule = player.addComponent<engine::CharacterCapsule>();
    const bool expected[] = {true, false, true};
    for (bool shown : expected) {
        // The zone reaches 1 m from the origin, so x = 0 is inside and x = 6 outside. The player
        // has to leave between visits for the next teleport to count as an entry.
        capsule.teleport({0.0f, 0.0f, 0.0f});
        tw.step(3);
        EXPECT_EQ(service.activeSelf(), shown);
        capsule.teleport({6.0f, 0.0f, 0.0f});
        tw.step(3);
    }
}

TEST(MiniGamePartsTest, scrollMovesTheTextureAWidthPerOneOverSpeedSecondsUntilStopped) {
    TestWorld tw{0.05f};
    SceneObject& belt = tw->createObject("Belt");
    auto& renderer = belt.addComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(std::make_shared<engine::Material>());
    auto& scroll = belt.addComponent<game::Scroll>();
    scroll.velocidad = 0.4f;
    tw.step(2);
    EXPECT_FALSE(scroll.enMovimiento);
    scroll.PersonajeEmpiezaACorrer();
    tw.stepSeconds(1.0f);
    // 0.4 widths a second for 1 s gives 0.4. The tolerance of 0.03 covers one frame more or less,
    // which is 0.05 * 0.4 = 0.02.
    EXPECT_NEAR(renderer.material()->mainTextureOffset().x, 0.4f, 0.03f);
    tw.stepSeconds(2.0f); // 1.2 widths: wraps round
    EXPECT_NEAR(renderer.material()->mainTextureOffset().x, 0.2f, 0.03f);
    EXPECT_FLOAT_EQ(renderer.material()->mainTextureOffset().y, 0.0f);
    scroll.PersonajeHaMuerto();
    // Read after the stop call, so the comparison is exact; a belt still running would move on by
    // 0.2 in the half second.
    const float stopped = renderer.material()->mainTextureOffset().x;
    tw.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(renderer.material()->mainTextureOffset().x, stopped);
}

} // namespace
} // namespace veradell::test
