/*
 * Drives a class scene end to end: a manager seats pupils from two templates on a room's chairs,
 * hides the town's people, plays an animator state and moves a camera to an anchor. The fixture
 * builds that world with the manager's object inactive, so no class runs until a test calls
 * startByActivating. The class then ends either through the animation event that reaches CutScene
 * shortly before the state is over or through a direct StopClass. Tests read the outcome from the
 * manager's pupil list, the camera's transform, the active flags and the log.
 */
#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "game/interaction/ChairSystem.h"
#include "game/menu/MenuGame.h"
#include "game/npc/ClassRoom.h"
#include "game/npc/ClassRoomManager.h"
#include "game/npc/CutScene.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace class_room_test {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using game::ClassRoomManager;

// The end event (3.0 - 0.1 = 2.9 s) and the waiting times of the class-end test are derived from
// this length, so they move together when it changes.
constexpr float kClassLength = 3.0f;

// A classroom of four seats (turned, along x), a camera anchor under a moved
// and turned parent, pupil templates told apart by name, the town's people
// under the menu's NPC object, and a class controller whose "Class0" plays
// for three seconds and ends in the class's end event.
class ClassRoomFixture : public ::testing::Test {
protected:
    ClassRoomFixture() {
        SceneObject& menuObject = tw->createObject("Menu");
        menuObject.setActive(false); // the menu's own start stays out of it
        menu = &menuObject.addComponent<game::MenuGame>();
        people = &tw->createObject("NPC");
        menu->NPC = *people;

        room = &tw->createObject("Room").addComponent<game::ClassRoom>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& chair = tw->createObject("Chair" + std::to_string(i));
            SceneObject& seat = tw->createObject("PlacesSIT", &chair.transform());
            // Seats lie at x = 0, 2, 4 and 6 and turn by 0, 30, 60 and 90 degrees about y, so a
            // pupil on the wrong seat or left unturned fails the pose checks.
            seat.transform().setPosition({2.0f * static_cast<float>(i), 0.4f, 5.0f});
            seat.transform().setRotation(Quat::euler(0.0f, 30.0f * static_cast<float>(i), 0.0f));
            chair.addComponent<game::ChairSystem>().placesSIT = seat;
            room->ChairsAviable.push_back(chair);
        }

        SceneObject& rig = tw->createObject("Rig");
        rig.transform().setPosition({10.0f, 3.0f, -4.0f});
        // The parent's offset and quarter turn make the anchor's local and world poses differ;
        // under an unmoved parent the camera test could not tell one from the other.
        rig.transform().setRotation(Quat::euler(0.0f, 90.0f, 0.0f));
        anchor = &tw->createObject("Anchor0", &rig.transform());
        anchor->transform().setLocalPosition({1.0f, 0.5f, 2.0f});
        anchor->transform().setLocalRotation(Quat::euler(20.0f, 45.0f, 0.0f));
        camera = &tw->createObject("CameraCutScenes");
        camera->setActive(false);

        classes = &tw->createObject("Classes");
        engine::AnimatorGraphBuilder graph("Classes");
        graph.triggerParameter("Class0");
        graph.state("Idle", 1.0f).loop();
        // Raised 0.1 s before the state's own end, so the event comes while Class0 is still the
        // playing state.
        graph.state("Class0", kClassLength).event(kClassLength - 0.1f, "DetecFinishClass");
        graph.anyStateTransition("Class0").when("Class0", engine::ConditionMode::If);
        graph.transition("Class0", "Idle").exitTime(1.0f);
        auto& animator = classes->addComponent<engine::AnimationController>();
        animator.graph = graph.build();
        cutScene = &classes->addComponent<game::CutScene>();
        cutScene->Camera = *camera;
        // The handler captures a Ref of its own by value, so it does not reach through the
        // fixture's members when the event fires.
        engine::Ref<game::CutScene> ends(*cutScene);
        animator.setEventHandler("DetecFinishClass", [ends](int ea) { ends->DetecFinishClass(ea); });

        SceneObject& managerObject = tw->createObject("ClassCutScene");
        // Switched off before the component is added, so the class cannot start until the fields
        // below are filled; activating this object is what begins it.
        managerObject.setActive(false);
        manager = &managerObject.addComponent<ClassRoomManager>();
        manager->GirlNPC = tw->createTemplate("Girl");
        manager->BoyNPC = tw->createTemplate("Boy");
        manager->classRooms = {*room};
        manager->ClassRoomCutScenes = *classes;
        manager->ClassRoomCutscene = {*anchor};
        manager->CameraCutScenes = *camera;
        manager->Menu = *menu;
        // The link back that the class's end depends on: CutScene reaches the manager through it,
        // and the last test clears it to make that end fail.
        cutScene->ClassRoomManager = *manager;
        tw.step();
    }

    void startByActivating() {
        // Activation alone begins class 0; the step gives the animator time to enter its state
        // before a test looks.
        manager->object().setActive(true);
        tw.step();
    }

    int pupilsNamed(const std::string& name) const {
        int count = 0;
        // Adds one for each match; an empty Ref counts as 0, because the && stops before name() is
        // read.
        for (const engine::Ref<SceneObject>& pupil : manager->NPCTEMP) count += pupil && pupil->name() == name;
        return count;
    }

    GameTestWorld tw;
    game::MenuGame* menu = nullptr;
    SceneObject* people = nullptr;
    game::ClassRoom* room = nullptr;
    SceneObject* anchor = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* classes = nullptr;
    game::CutScene* cutScene = nullptr;
    ClassRoomManager* manager = nullptr;
};

TEST_F(ClassRoomFixture, startingSeatsAPupilOnEverySeatHidesTheTownAndPlaysTheClass) {
    startByActivating();
    EXPECT_TRUE(manager->isOnClass);
    EXPECT_EQ(manager->currentclassid, 0);
    EXPECT_FALSE(people->activeSelf());
    EXPECT_EQ(classes->getComponent<engine::AnimationController>()->currentStateName(), "Class0");
    ASSERT_EQ(manager->NPCTEMP.size(), 4u);
    // The two names together must account for all four pupils, so none came from anything but
    // these templates.
    EXPECT_EQ(pupilsNamed("Girl") + pupilsNamed("Boy"), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        const SceneObject& pupil = *manager->NPCTEMP[i];
        const engine::Transform& seat = room->ChairsAviable[i]->transform().child(0)->transform();
        // A boy is expected 0.5 further along world x than his seat, whatever the seat's turn, and
        // a girl exactly on it. A boy on the third seat, at x = 4, belongs at 4.5.
        const Vec3 expected = seat.position() + Vec3(pupil.name() == "Boy" ? 0.5f : 0.0f, 0.0f, 0.0f);
        EXPECT_LT((pupil.transform().position() - expected).length(), 1e-4f) << i;
        EXPECT_LT(Quat::angle(pupil.transform().rotation(), seat.rotation()), 0.01f) << i;
        EXPECT_TRUE(pupil.activeInHierarchy());
    }
}

// The camera takes the anchor's world pose, not its local one under its parent.
TEST_F(ClassRoomFixture, theCameraFramesTheClassFromTheAnchorsWorldPose) {
    startByActivating();
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(camera->transform().parent(), &anchor->transform());
    EXPECT_LT((camera->transform().position() - anchor->transform().position()).length(), 1e-4f);
    EXPECT_LT(Quat::angle(camera->transform().rotation(), anchor->transform().rotation()), 0.01f);
    // Guards the test itself: the world and local positions must lie more than a unit apart, or a
    // camera placed by the local one could pass as well.
    EXPECT_GT((anchor->transform().position() - anchor->transform().localPosition()).length(), 1.0f);
}

TEST_F(ClassRoomFixture, theClassEndRemovesThePupilsAndBringsTheTownsPeopleBack) {
    startByActivating();
    const engine::Ref<SceneObject> first = manager->NPCTEMP[0];
    // Runs to about 2.7 s, short of the event at 2.9 s; the next 0.4 s lead to about 3.1 s, past
    // it. The margins also absorb the step already spent on starting.
    tw.stepSeconds(kClassLength - 0.3f);
    EXPECT_TRUE(manager->isOnClass);
    tw.stepSeconds(0.4f);
    EXPECT_FALSE(manager->isOnClass);
    EXPECT_TRUE(manager->NPCTEMP.empty());
    // The Ref taken during the class has gone empty, so the pupil was destroyed and not merely
    // dropped from the list.
    EXPECT_FALSE(first);
    EXPECT_TRUE(people->activeSelf());
}

TEST_F(ClassRoomFixture, stoppingWithoutAClassStillShowsTheTownsPeople) {
    // Hidden by hand because no class ran: StopClass has to show them even with isOnClass false
    // and no pupils to remove.
    people->setActive(false);
    manager->StopClass();
    EXPECT_TRUE(people->activeSelf());
    EXPECT_FALSE(manager->isOnClass);
}

TEST_F(ClassRoomFixture, eachSeatGetsAGirlOrABoyAtEvenOdds) {
    startByActivating();
    int girls = pupilsNamed("Girl");
    // Counts from 1 because the activation already seated the first class, whose girls are counted
    // above; 50 classes of 4 seats make 200 draws.
    for (int run = 1; run < 50; ++run) {
        manager->StopClass();
        manager->StartClass(0);
        girls += pupilsNamed("Girl");
    }
    tw.step();
    // A fair draw gives 100 girls with a standard deviation of sqrt(200 * 0.25), about 7, so both
    // limits lie some four deviations out and chance hardly ever breaks the test.
    EXPECT_GT(girls, 70); // of 200 seats
    EXPECT_LT(girls, 130);
}

TEST_F(ClassRoomFixture, aClassroomThatIsNotThereIsLoggedAndNothingStarts) {
    startByActivating();
    manager->StopClass();
    // Drops what the first class may have logged, so the size check below counts only what
    // StartClass(1) writes.
    tw.log().clear();
    // One classroom and one anchor are listed, which makes 1 the first index out of range. The
    // earlier class was stopped, so leftovers of it cannot be mistaken for a new start.
    manager->StartClass(1);
    EXPECT_FALSE(manager->isOnClass);
    EXPECT_TRUE(manager->NPCTEMP.empty());
    ASSERT_EQ(tw.log().entries().size(), 1u);
    EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(tw.log().entries()[0].message, "ClassRoomCutscene has no entry 1");
}

TEST_F(ClassRoomFixture, anIntroEndOtherThanOneOnlyHidesTheCamera) {
    camera->setActive(true);
    cutScene->DetecFinish(0);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(classes->activeSelf());
    EXPECT_TRUE(tw.log().entries().empty());
}

// Without a menu the intro's end fails: it is logged, and nothing more happens.
TEST_F(ClassRoomFixture, failingEndsAreLoggedAsErrors) {
    camera->setActive(true);
    cutScene->DetecFinish(1);
    // With the manager gone the class's end fails too, so the two calls must leave exactly two
    // entries.
    cutScene->ClassRoomManager = nullptr;
    cutScene->DetecFinishClass(0);
    ASSERT_EQ(tw.log().entries().size(), 2u);
    for (const engine::LogEntry& entry : tw.log().entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Error);
        // A search from position 0 backwards can match only at the very start, so 0 means that the
        // message begins with the prefix; otherwise the result is npos.
        EXPECT_EQ(entry.message.rfind("Se genero une error ", 0), 0u) << entry.message;
    }
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(classes->activeSelf());
}

} // namespace class_room_test
} // namespace veradell::test
