/*
 * Builds the bodies, animator graphs and outfits of the NPCs, and the spawners that bring them
 * into the town. A spawner is made in a fixed order: the shared catalogue is ensured, a girl and a
 * boy template are built for one mode, both are attached to the loaded roster, and the finished
 * roster goes to a new manager. Models can be missing, so the builders fall back to a painted
 * capsule and to anchors on the root. The last function gathers four spawners for the object that
 * handles recovery.
 */
#include "content/TownPeople.h"

#include "content/People.h"
#include "content/PlayerKit.h"
#include "content/TownDancers.h"
#include "content/TownWalkers.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/World.h"
#include "engine/kits/RagdollBuilder.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/HeadIk.h"
#include "game/character/RagdollHelper.h"
#include "game/fx/Equipmentizer.h"
#include "game/npc/CosmeticsNPC.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCRecovery.h"
#include "game/npc/NPCVisibility.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using veradell::game::NPCcontroller;

constexpr float kFade = 0.2f;
constexpr float kNoticeRadius = 1.5f; // the talk trigger round the NPC

std::string modelFile(const std::string& name) { return "models/" + name + ".glb"; }

// Above this "HorizontalSpeed" the NPC runs: its navigation's running scale
// makes a run hundreds, a walk below 2.
constexpr float kJogFrom = 10.0f;

// One graph layout serves all the modes, and only the dance clip differs. Speed alone chooses
// between standing, walking and jogging; dances and moods are held by bools, and getting up is
// started by triggers.
std::shared_ptr<const engine::AnimatorGraph> npcGraph(const char* danceClip) {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("NPC");
    graph.floatParameter("HorizontalSpeed");
    graph.boolParameter("Dancing");
    graph.boolParameter("Grab_sing");
    graph.triggerParameter("Dances");
    graph.triggerParameter(NPCcontroller::AnimatorString_Kiss);
    // The conversation's: no clip plays them yet.
    graph.triggerParameter("Hi");
    graph.triggerParameter("Angry");
    graph.boolParameter("IsTalking");
    graph.triggerParameter("GetUpFromFront").triggerParameter("GetUpFromBack");
    clipState(graph, "Idle", "Idle", 3.0f).loop();
    clipState(graph, "Walk", "Walk", 1.0f).loop();
    clipState(graph, "Jog", "Jog", 0.7f).loop();
    clipState(graph, "Dance", danceClip, 2.0f).loop();
    // A speed of 1.3 leads from Idle to Walk, and one above 10 leads on to Jog. Idle has no direct
    // way to Jog, so a sudden run passes through Walk first.
    graph.transition("Idle", "Walk").when("HorizontalSpeed", ConditionMode::Greater, 0.1f).duration(kFade);
    graph.transition("Walk", "Idle").when("HorizontalSpeed", ConditionMode::Less, 0.1f).duration(kFade);
    graph.transition("Walk", "Jog").when("HorizontalSpeed", ConditionMode::Greater, kJogFrom).duration(kFade);
    graph.transition("Jog", "Walk").when("HorizontalSpeed", ConditionMode::Less, kJogFrom).duration(kFade);
    // At speed 0 both this condition and the one back to Walk hold. Either way ends in Idle, since
    // Walk is also left below 0.1.
    graph.transition("Jog", "Idle").when("HorizontalSpeed", ConditionMode::Less, 0.1f).duration(kFade);
    for (const char* still : {"Idle", "Walk", "Jog"})
        graph.transition(still, "Dance").when("Dancing", ConditionMode::If).duration(kFade);
    // Dancing ends in Idle even if the NPC was walking before; from there the speed picks the gait
    // again.
    graph.transition("Dance", "Idle").when("Dancing", ConditionMode::IfNot).duration(kFade);
    // A challenge's end: the offering NPC cheers or sulks with the player.
    for (const auto& [mood, seconds] : {std::pair{"Happy", 1.2f}, std::pair{"Sad", 4.0f}}) {
        graph.boolParameter(mood);
        clipState(graph, mood, mood, seconds).loop();
        // A mood is entered only from Idle, so an NPC that is walking or dancing must come to rest
        // before it cheers or sulks. The loop then lasts as long as the bool stays set.
        graph.transition("Idle", mood).when(mood, ConditionMode::If).duration(kFade);
        graph.transition(mood, "Idle").when(mood, ConditionMode::IfNot).duration(kFade);
    }
    for (const char* getUp : {"GetUpFromFront", "GetUpFromBack"}) {
        clipState(graph, getUp, getUp, 2.4f);
        // Getting up can start from whatever state the graph was left in when the NPC fell.
        graph.anyStateTransition(getUp).when(getUp, ConditionMode::If);
        // The clip does not loop: it plays to its end, and only then fades to Idle, where speed
        // and the bools count again.
        graph.transition(getUp, "Idle").exitTime(1.0f).duration(kFade);
    }
    return graph.build();
}

// Creates an attachment point under a bone of the model, so that it moves with the animation.
// Without a model, or if the bone is not found, it hangs on the root instead, which gives callers
// an object to store in either case.
SceneObject& anchor(engine::World& world, SceneObject* model, SceneObject& root, engine::HumanBone bone,
                    const char* name) {
    engine::Transform* parent = model ? findBelow(model->transform(), engine::humanBoneName(bone)) : nullptr;
    return world.createObject(name, parent ? parent : &root.transform());
}

// Turns the NPC's head to a player standing near, at the player's eye height.
veradell::game::HeadIk& lookAtThePlayer(engine::World& world, SceneObject& root, engine::AnimationController& anim) {
    constexpr float kEyeHeight = 1.6f;
    SceneObject& pivot = world.createObject("HeadPivot", &root.transform());
    pivot.transform().setLocalPosition({0.0f, kEyeHeight, 0.0f});
    auto& head = root.addComponent<veradell::game::HeadIk>();
    head.avatar = anim;
    head.Pivot = pivot;
    head.headCorrection = kEyeHeight;
    return head;
}

// An NPC of that mode: capsule, talk trigger, navigation, animation and its
// own hair, built as a template that the spawner copies. A walker may walk
// from the start, at a townsperson's stroll.
SceneObject& buildTemplate(engine::World& world, const std::string& name, bool isGirl, NPCcontroller::NPCmode mode,
                           const std::shared_ptr<const engine::AnimatorGraph>& graph) {
    SceneObject& root = world.createTemplate(name);
    root.setTag("NPC");
    auto& capsule = root.addComponent<engine::CharacterCapsule>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    // The root's origin is at the feet, so the centre lies at half the height: 1.8 / 2 = 0.9.
    capsule.center = {0.0f, 0.9f, 0.0f};
    // A second, wider capsule that only detects: its radius of 1.5 reaches well beyond the solid
    // body's 0.3.
    auto& notice = root.addComponent<engine::CapsuleCollider>();
    notice.isTrigger = true;
    notice.radius = kNoticeRadius;
    notice.height = 2.0f;
    notice.center = {0.0f, 1.0f, 0.0f};
    auto& agent = root.addComponent<engine::NavAgent>();
    // Radius and height repeat those of the solid capsule, so that navigation plans for the same
    // body that collides; change them together.
    agent.radius = 0.3f;
    agent.height = 1.8f;
    agent.speed = 0.4f;
    auto& anim = root.addComponent<engine::AnimationController>();
    anim.graph = graph;
    anim.ikPass = true;
    root.addComponent<veradell::game::NPCnav>();

    auto& npc = root.addComponent<NPCcontroller>();
    npc.mode = mode;
    // Only the walking mode gets its own speeds and stopping distance here. Templates for standing
    // and dancing keep the controller's defaults.
    if (mode == NPCcontroller::NPCmode::AI) {
        npc.canWalk = true;
        agent.stoppingDistance = 0.5f;
        npc.walkSpeed = 1.3f;
        npc.jogSpeed = 2.0f;
        npc.sprintSpeed = 2.6f;
    }
    npc.nPCGenere = isGirl ? veradell::game::CharacterGenere::Girl : veradell::game::CharacterGenere::Boy;
    SceneObject* model = buildModel(modelFile(isGirl ? "girl" : "boy"), root.transform());
    // Without a model the NPC still gets a visible body, in a colour that tells girl from boy. The
    // visibility, ragdoll and hair steps below are then skipped.
    if (!model) {
        SceneObject& shape = world.createObject("Body", &root.transform());
        shape.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        shape.transform().setLocalScale({0.6f, 0.9f, 0.6f});
        paint(shape, "capsule", isGirl ? Color(0.9f, 0.5f, 0.65f) : Color(0.2f, 0.4f, 0.8f));
    }
    if (model)
        if (auto* body = model->getComponentInChildren<engine::SkinnedMeshRenderer>(true))
            body->object().addComponent<veradell::game::NPCVisibility>().controller = npc;
    npc.HeadBase = anchor(world, model, root, engine::HumanBone::Head, "HeadBase");
    npc.HatBase = anchor(world, model, root, engine::HumanBone::Head, "HatBase");
    npc.HeadIk = lookAtThePlayer(world, root, anim);
    npc.RightHand = anchor(world, model, root, engine::HumanBone::RightHand, "RightHandItem");
    // The helper is added only if the builder made something from the model's bones; an empty
    // result leaves the NPC without it.
    if (model && !engine::RagdollBuilder().build(model->transform()).empty())
        root.addComponent<veradell::game::RagdollHelper>();
    if (model) {
        // The new hair is found by counting: if the root had 5 children before, the added one has
        // index 5. Nothing else may add a child to the root between these lines. If the count does
        // not grow, PrimaryHair stays unset.
        const std::size_t before = root.transform().childCount();
        wear(root, *model, modelFile(isGirl ? "hair_ponytail" : "hair_short"));
        if (root.transform().childCount() > before) npc.PrimaryHair = root.transform().child(before)->object();
    }
    return root;
}

// One template of the catalogue: an outfit under an inactive object, bound
// to whichever NPC wears a copy.
void outfitTemplate(engine::World& world, SceneObject& collection, const std::string& file, const char* material,
                    Color colour) {
    SceneObject& entry = world.createObject(file, &collection.transform());
    // Switched off before the model is built beneath it, so that the stored outfit does not show
    // in the scene.
    entry.setActive(false);
    SceneObject* model = buildModel(modelFile(file), entry.transform());
    // A missing model leaves an empty entry in the collection, so the positions of the entries
    // after it do not shift.
    if (!model) return;
    for (auto* renderer : model->getComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        for (std::size_t i = 0; i < renderer->sharedMaterials().size(); ++i) {
            const auto& shared = renderer->sharedMaterials()[i];
            // The name is checked on the shared material, but the colour goes to the renderer's
            // own. The same file is used for several entries, such as brown and black hair, and
            // each must keep its own colour.
            if (shared && shared->name == material) renderer->materials()[i]->setColor(colour);
        }
        renderer->object().addComponent<veradell::game::Equipmentizer>();
    }
}

// The catalogue every spawner of the scene dresses from, built by the first.
void buildCosmetics(engine::World& world) {
    // Later spawners find the finished catalogue and stop here; building it again would double its
    // entries.
    if (world.findPath("/ObjectsCollections")) return;
    SceneObject& cosmetics = world.createObject("ObjectsCollections");
    const Color brown{0.3f, 0.18f, 0.1f};
    const Color black{0.08f, 0.07f, 0.07f};
    SceneObject& girls = world.createObject("HairsCollection", &cosmetics.transform());
    // Colour is the outer loop, so the five brown styles fill positions 0 to 4 and the black ones
    // 5 to 9. Names repeat: "hair_short" is at both 0 and 5.
    for (const Color colour : {brown, black})
        for (const char* style : {"hair_short", "hair_ponytail", "hair_long", "hair_bun", "hair_spiky"})
            outfitTemplate(world, girls, style, "Hair", colour);
    SceneObject& hats = world.createObject("HatsCollection", &cosmetics.transform());
    // An entry with no model under it, so that a choice from the hats can also mean wearing none.
    world.createObject("hat_none", &hats.transform()).setActive(false);
    const Color blue{0.15f, 0.3f, 0.7f};
    const Color straw{0.85f, 0.72f, 0.4f};
    outfitTemplate(world, hats, "hat_cap", "Hat", blue);
    outfitTemplate(world, hats, "hat_beanie", "Hat", Color(0.7f, 0.15f, 0.2f));
    outfitTemplate(world, hats, "hat_sombrero", "Hat", straw);
    SceneObject& backs = world.createObject("WingsMochilas", &cosmetics.transform());
    outfitTemplate(world, backs, "backpack_school", "Backpack", blue);
    SceneObject& boys = world.createObject("HairsCollectionBoy", &cosmetics.transform());
    // Here black comes before brown, and two styles in two colours make four entries.
    for (const Color colour : {black, brown})
        for (const char* style : {"hair_short", "hair_spiky"}) outfitTemplate(world, boys, style, "Hair", colour);
    // Added last, when the four collections below it are filled.
    cosmetics.addComponent<veradell::game::CosmeticsNPC>();
}

} // namespace

veradell::game::NPCManagerv2& addNpcSpawner(engine::World& world, std::string_view rosterFile, SceneObject& root,
                                            NPCcontroller::NPCmode mode, std::string_view spawnerName) {
    buildCosmetics(world);
    // Keeps the templates of different modes apart by name: "NPCGirlWalker", "NPCGirlDancer", and
    // plain "NPCGirl" for those who stand.
    const std::string suffix = mode == NPCcontroller::NPCmode::AI        ? "Walker"
                               : mode == NPCcontroller::NPCmode::Dancing ? "Dancer"
                                                                         : "";
    auto roster = std::make_shared<veradell::game::NPCConfiguration>(veradell::game::loadNPCConfiguration(rosterFile));
    // The two bodies of a dancing ring each keep to their own dance.
    roster->girl = buildTemplate(world, "NPCGirl" + suffix, true, mode, npcGraph("DanceSway"));
    roster->boy = buildTemplate(world, "NPCBoy" + suffix, false, mode,
                                npcGraph(mode == NPCcontroller::NPCmode::Dancing ? "DanceSideStep" : "DanceSway"));

    SceneObject& spawner = world.createObject(std::string(spawnerName));
    auto& manager = spawner.addComponent<veradell::game::NPCManagerv2>();
    // The roster already holds both templates at this point, so the manager never sees it half
    // filled.
    manager.nPCConfiguration = roster;
    manager.objectCollections = root;
    return manager;
}

void addTownPeople(engine::World& world, SceneObject& root) {
    auto& recovery = world.createObject("NPCRecovery").addComponent<veradell::game::NPCRecovery>();
    // A braced list is evaluated from left to right, so the standing townspeople are set up first,
    // and their call makes sure of the catalogue before the others run.
    recovery.spawners = {
        addNpcSpawner(world, "npcs/town.json", root),
        addNpcSpawner(world, "npcs/town-plaza.json", root, NPCcontroller::NPCmode::Stand, "NPCManagerPlaza"),
        addTownWalkers(world, root),
        addTownDancers(world, root),
    };
}

} // namespace content
