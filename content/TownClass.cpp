/*
 * Prepares a classroom cutscene that the main menu can start and that hands the screen back when
 * it ends. A switched-off camera, an animator with a twelve-second "Class0" state and a
 * ClassRoomManager are wired together, and the manager's object joins the menu's cutscene list. A
 * menu button starts the class, and an animation event near the end of the state undoes it. The
 * school's chairs must exist before this runs, since they are looked up by name.
 */
#include "content/TownClass.h"

#include "content/MainMenu.h"
#include "content/People.h"
#include "content/PlayerKit.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "game/events/SkySetPlayer.h"
#include "game/events/SkyUtilsGame.h"
#include "game/interaction/ChairSystem.h"
#include "game/menu/MenuGame.h"
#include "game/npc/ClassRoom.h"
#include "game/npc/ClassRoomManager.h"
#include "game/npc/CutScene.h"

#include <memory>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using veradell::game::ClassRoomManager;
using veradell::game::MenuGame;

constexpr int kClassChairs = 12; // "ClassChair1".."ClassChair12", built with the school's seats
constexpr float kClassSeconds = 12.0f;
constexpr const char* kClassEnd = "DetecFinishClass";

// A pupil sitting on the seat point it is copied to.
SceneObject& pupilTemplate(engine::World& world, const char* name, bool isGirl) {
    // Built on the first call and then shared, so the girl and boy templates use one graph. Its
    // single state loops, which keeps a pupil seated however long the class lasts.
    static const std::shared_ptr<const engine::AnimatorGraph> graph = [] {
        engine::AnimatorGraphBuilder builder("Pupil");
        clipState(builder, "Seated", "Seated", 3.0f).loop();
        return builder.build();
    }();
    SceneObject& root = world.createTemplate(name);
    root.setTag("NPC");
    root.addComponent<engine::AnimationController>().graph = graph;
    SceneObject* model = buildModel(isGirl ? "models/girl.glb" : "models/boy.glb", root.transform());
    if (model) {
        wear(root, *model, isGirl ? "models/hair_ponytail.glb" : "models/hair_short.glb");
    } else {
        // buildModel gave nothing, so a plain capsule serves as the body: pink for the girl, blue
        // for the boy.
        SceneObject& shape = world.createObject("Body", &root.transform());
        shape.transform().setLocalPosition({0.0f, 0.6f, 0.0f});
        shape.transform().setLocalScale({0.5f, 0.6f, 0.5f});
        paint(shape, "capsule", isGirl ? Color(0.9f, 0.5f, 0.65f) : Color(0.2f, 0.4f, 0.8f));
    }
    return root;
}

// The classroom's chairs, each with the older seat's point at its sitting spot.
veradell::game::ClassRoom& classRoom(engine::World& world) {
    auto& room = world.createObject("ClassRoom0").addComponent<veradell::game::ClassRoom>();
    for (int i = 1; i <= kClassChairs; ++i) {
        SceneObject* chair = world.findPath("/ClassChair" + std::to_string(i));
        engine::Transform* seat = chair ? chair->transform().find("SitPoint") : nullptr;
        // A chair that isn't found, or has no "SitPoint", is left out, so positions in
        // ChairsAviable need not match the chair numbers: without ClassChair3, ClassChair4 lands
        // at index 2.
        if (!seat) continue;
        chair->addComponent<veradell::game::ChairSystem>().placesSIT = seat->object();
        room.ChairsAviable.push_back(*chair);
    }
    return room;
}

// By the blackboard, looking down the rows at the pupils' faces.
SceneObject& cameraAnchor(engine::World& world) {
    SceneObject& anchors = world.createObject("ClassRoomCameras");
    anchors.transform().setPosition({0.0f, 0.0f, 38.0f});
    anchors.transform().setRotation(engine::Quat::euler(0.0f, 180.0f, 0.0f));
    SceneObject& anchor = world.createObject("ClassRoomCutscene0", &anchors.transform());
    const Vec3 eye{2.6f, 2.4f, 37.4f};
    // Set in world space after parenting, so the parent's half turn doesn't move the eye. The view
    // runs along (-2.8, -1.8, -6.2), downwards and towards the lower z of the rows.
    anchor.transform().setPosition(eye);
    anchor.transform().setRotation(engine::Quat::lookRotation(Vec3(-0.2f, 0.6f, 31.2f) - eye));
    return anchor;
}

SceneObject& classCamera(engine::World& world) {
    SceneObject& object = world.createObject("CameraCutScenes");
    auto& camera = object.addComponent<engine::Camera>();
    camera.depth = 2.0f;
    camera.fieldOfView = 55.0f;
    camera.farClip = 120.0f;
    object.addComponent<veradell::game::SkySetPlayer>().cameraSet = object;
    object.setActive(false);
    return object;
}

std::shared_ptr<const engine::AnimatorGraph> classGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Classes");
    graph.triggerParameter("Class0");
    graph.state("Idle", 1.0f).loop();
    // The event fires at 11.9 of the 12 seconds, while the state is still playing and before the
    // exit to "Idle" at its full length.
    graph.state("Class0", kClassSeconds).event(kClassSeconds - 0.1f, kClassEnd, 0);
    graph.anyStateTransition("Class0").when("Class0", ConditionMode::If);
    graph.transition("Class0", "Idle").exitTime(1.0f);
    return graph.build();
}

engine::SkySystem* townSky(engine::World& world) {
    const auto skies = world.findComponents<engine::SkySystem>(true);
    return skies.empty() ? nullptr : skies.front();
}

} // namespace

void addTownClass(engine::World& world, MenuGame& menu) {
    SceneObject& camera = classCamera(world);
    SceneObject& classes = world.createObject("ClassRoomCutScenes");
    auto& animator = classes.addComponent<engine::AnimationController>();
    animator.graph = classGraph();
    auto& cutScene = classes.addComponent<veradell::game::CutScene>();
    cutScene.Camera = camera;
    cutScene.menuGame = menu;
    auto& skyUtils = classes.addComponent<veradell::game::SkyUtilsGame>();
    skyUtils.manager = townSky(world);

    SceneObject& cut = world.createObject("ClassCutScene");
    auto& manager = cut.addComponent<ClassRoomManager>();
    manager.GirlNPC = pupilTemplate(world, "ClassGirl", true);
    manager.BoyNPC = pupilTemplate(world, "ClassBoy", false);
    manager.classRooms = {classRoom(world)};
    manager.ClassRoomCutScenes = classes;
    manager.ClassRoomCutscene = {cameraAnchor(world)};
    manager.CameraCutScenes = camera;
    manager.Menu = menu;
    // The two components point at each other, so this half of the link has to wait until the
    // manager exists.
    cutScene.ClassRoomManager = manager;
    cut.setActive(false);
    // Read before the push, so it is the slot the new entry takes: with two cutscenes already
    // listed, index is 2. The button keeps this number, so earlier entries must not be removed or
    // reordered.
    const int index = static_cast<int>(menu.cutscenes.size());
    menu.cutscenes.push_back(cut);

    SceneObject* panel =
        menu.PanelMenu.size() > MenuGame::kMainMenu ? menu.PanelMenu[MenuGame::kMainMenu].get() : nullptr;
    // The handlers below run after this function has returned, so they hold Refs and test them
    // before use. mainPanel may be null from the start.
    engine::Ref<MenuGame> to(menu);
    engine::Ref<ClassRoomManager> running(manager);
    engine::Ref<SceneObject> mainPanel(panel);
    engine::Ref<SceneObject> cameraRef(camera);
    engine::Ref<veradell::game::CutScene> ends(cutScene);
    engine::Ref<veradell::game::SkyUtilsGame> sky(skyUtils);
    // The end of the class: the pupils go, the camera and the menu come back.
    animator.setEventHandler(kClassEnd, [ends, cameraRef, mainPanel, to, sky](int ea) {
        if (ends) ends->DetecFinishClass(ea);
        if (cameraRef) cameraRef->setActive(false);
        // The panel returns only while the main menu is still the current one; otherwise it would
        // show up alongside whatever panel was opened meanwhile.
        if (mainPanel && to && to->currentpanel == MenuGame::kMainMenu) mainPanel->setActive(true);
        if (sky) sky->RefreshInstances();
    });
    if (!panel) return;
    menuButton(world, *panel, "Button Class", "class_button", {440.0f, -330.0f}, [to, running, mainPanel, index] {
        if (!to || !running || running->isOnClass) return;
        to->PlayMenuSound();
        if (mainPanel) mainPanel->setActive(false);
        // The first press goes through the menu's cutscene list, because the manager's object is
        // still inactive. Once it has started, later presses call StartClass directly.
        if (running->hasStarted())
            running->StartClass(0);
        else
            to->CutScenes(index);
    });
}

} // namespace content
