/*
 * Builds two townspeople out of engine components and gives the player the camera used to talk to
 * them. addLegacyPeople sets up that camera first, from the rig and the hub's conversation panel.
 * It then describes each person in a Legacy record and passes it to person, which creates the
 * object, has body add the colliders and visible shape, and adds navigation and talk. The walker
 * is then given a target, while the stander gets none.
 */
#include "content/LegacyPeople.h"

#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/animals/CharacterIA.h"
#include "game/character/Character.h"
#include "game/character/CharacterHit.h"
#include "game/character/camera/CamaraPlayer.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/npc/NPCInteraction.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec3;
using veradell::game::NPCInteraction;

struct Legacy {
    const char* name;
    Vec3 feet;
    NPCInteraction::NPCGenere genere;
    const char* nameKey;
    const char* id;
    engine::Color color;
};

// The two capsules share the root but do different jobs. The narrow one is the body: 1.8 high and
// centred at 0.9, it spans 0 to 1.8, so the root's position is where the feet are. The wide one is
// a trigger, which detects overlaps without blocking, out to 1.5 from the middle.
void body(engine::World& world, SceneObject& root, engine::Color color) {
    auto& capsule = root.addComponent<engine::CharacterCapsule>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0.0f, 0.9f, 0.0f};
    auto& notice = root.addComponent<engine::CapsuleCollider>();
    notice.isTrigger = true;
    notice.radius = 1.5f;
    notice.height = 2.0f;
    notice.center = {0.0f, 1.0f, 0.0f};
    root.addComponent<veradell::game::PlayerUserActions>();
    root.addComponent<veradell::game::Character>().isPlayer = false;
    SceneObject& shape = world.createObject("Body", &root.transform());
    shape.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
    shape.transform().setLocalScale({0.6f, 0.9f, 0.6f});
    paint(shape, "capsule", color);
    for (const float side : {-0.1f, 0.1f}) {
        SceneObject& eye = world.createObject("Eye", &root.transform());
        eye.transform().setLocalPosition({side, 1.58f, 0.27f});
        eye.transform().setLocalScale({0.07f, 0.07f, 0.05f});
        paint(eye, "sphere", engine::Color(0.08f, 0.06f, 0.05f));
    }
}

NPCInteraction& person(engine::World& world, const Legacy& who, NPCInteraction::NPCmode mode) {
    SceneObject& root = world.createObject(who.name);
    // Kept off while the parts are added, so that they are switched on together at the end, with
    // NPC, npcNav and CamaraPosition already filled in.
    root.setActive(false);
    root.transform().setPosition(who.feet);
    body(world, root, who.color);
    auto& agent = root.addComponent<engine::NavAgent>();
    agent.radius = 0.3f;
    agent.height = 1.8f;
    agent.speed = 0.1f;
    root.addComponent<veradell::game::CharacterIA>();
    root.addComponent<veradell::game::CharacterHit>();
    auto& talk = root.addComponent<NPCInteraction>();
    talk.NPC = root;
    talk.nPCGenere = who.genere;
    talk.mode = mode;
    talk.npcNav = agent;
    talk.nameString = who.nameKey;
    talk.idNPC = who.id;
    // Over the shoulder of a player standing before the NPC, on its face.
    const Vec3 eye{0.9f, 1.6f, 2.0f};
    const Vec3 face{0.0f, 1.55f, 0.0f};
    SceneObject& view = world.createObject("CamaraPosition", &root.transform());
    view.transform().setLocalPosition(eye);
    // Both points are local to the NPC, so the view keeps its place as the NPC walks and turns.
    // The direction is target minus eye, (-0.9, -0.05, -2.0): back towards the NPC and slightly
    // down.
    view.transform().setLocalRotation(engine::Quat::lookRotation(face - eye));
    talk.CamaraPosition = view;
    root.setActive(true);
    return talk;
}

} // namespace

void addLegacyPeople(engine::World& world, SceneObject& player, SceneObject& rig, veradell::game::GameState& hub) {
    auto& camera = player.addComponent<veradell::game::CamaraPlayer>();
    camera.camaraCurrent = rig;
    // A rig with no child at this path leaves gameCamera as it was.
    if (engine::Transform* lens = rig.transform().find(veradell::game::GlobalsKeys::CameraPath))
        camera.gameCamera = lens->object();
    camera.CanvasConversation = hub.PanelConversation;

    const Legacy walker{"LegacyWalker",
                        {-7.0f, 0.0f, 12.0f},
                        NPCInteraction::NPCGenere::Boy,
                        "npcboyname2",
                        "2",
                        engine::Color(0.3f, 0.6f, 0.3f)};
    NPCInteraction& walking = person(world, walker, NPCInteraction::NPCmode::AI);
    SceneObject& post = world.createObject("LegacyPost");
    post.transform().setPosition({-7.0f, 0.0f, 3.0f});
    walking.object().getComponent<veradell::game::CharacterIA>()->SetTarget(&post.transform());

    const Legacy stander{"LegacyStander",
                         {7.0f, 0.0f, 3.0f},
                         NPCInteraction::NPCGenere::Girl,
                         "npcgirlname2",
                         "2",
                         engine::Color(0.8f, 0.6f, 0.2f)};
    person(world, stander, NPCInteraction::NPCmode::Stand);
}

} // namespace content
