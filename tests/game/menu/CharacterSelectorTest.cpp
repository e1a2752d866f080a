/*
 * Drives the character selector on a small hand-built stage with two groups of bodies, cosmetic
 * templates, panels, gender buttons and a camera. Creator builds that stage and steps the world
 * once, which leaves girl body 0 on show. The tests then call the selector's methods and read back
 * its indices, the copies hanging on the body's anchors and the camera, with a world step before
 * worn copies are read. One test follows a body into play and back to the stage.
 */
#include "game/GameTestWorld.h"

#include "engine/core/Ref.h"
#include "engine/kits/SkySystem.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/character/Character.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/input/CharacterControllerUser.h"
#include "game/menu/CharacterSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::SceneObject;
using engine::Vec3;
using game::Character;
using game::CharacterGenere;
using game::CharacterSelector;

// Each count exceeds the limits set against it in the case table, so every row has at least one
// forward step before the unlock. With 16 hats and the girls' limit of 13 the last unlocked hat is
// 3; at 13 hats it would be 0 and the tests that step to hat 1 or 2 would fail.
constexpr int kGirls = 4;
constexpr int kBoys = 2;
constexpr int kHairTemplates = 8; // with the built-in hair: 9 entries
constexpr int kHats = 16;
constexpr int kWings = 4;

// A creator with plain bodies (capsule, motor, driver, the three anchors and,
// for girls, the built-in hair) and named empty templates.
struct Creator {
    Creator() {
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        SceneObject& root = tw->createObject("Player");
        selector = &tw->createObject("CharacterSelector", &root.transform()).addComponent<CharacterSelector>();
        selector->girl = bodies(root, "Girls", kGirls, true);
        selector->boy = bodies(root, "Boys", kBoys, false);
        // The girls' side starts as the active one: the boys' group and panel are off, and only
        // button 1, which leads to the boys, can be pressed.
        selector->boy->setActive(false);
        selector->gui = tw->createObject("PanelGirl", &root.transform());
        selector->bui = tw->createObject("PanelBoy", &root.transform());
        selector->bui->setActive(false);
        for (int i = 0; i < 2; ++i) {
            auto& button = tw->createObject("Gender " + std::to_string(i), &root.transform()).addComponent<Button>();
            button.interactable = i == 1;
            selector->GenderButton[static_cast<std::size_t>(i)] = button;
        }
        SceneObject& cosmetics = tw->createObject("ObjectsCollections", &root.transform());
        cosmetics.setActive(false);
        templates(cosmetics, "HairsCollection", "hair", kHairTemplates);
        templates(cosmetics, "HatsCollection", "hat", kHats);
        selector->CosmeticsNPC = cosmetics;
        SceneObject& wings = tw->createObject("WingsCollection", &root.transform());
        templates(wings, "", "wings", kWings);
        selector->WingsCollection = wings;
        SceneObject& lens = tw->createObject("CameraSelector", &root.transform());
        camera = &lens.addComponent<engine::Camera>();
        camera->farClip = 100.0f;
        selector->camaraSelector = lens;
        // The step comes after all the fields are set, because the selector fills its own lists in
        // it: tests read girlsHairCollection straight after construction and nothing here assigns
        // it.
        tw.step();
    }

    // Builds one gender's group with only body 0 active. The motors are marked as standing on the
    // selector and the controllers start disabled; PlayGame is expected to reverse both for the
    // chosen body.
    SceneObject& bodies(SceneObject& root, const std::string& name, int count, bool girls) {
        SceneObject& parent = tw->createObject(name, &root.transform());
        for (int i = 0; i < count; ++i) {
            SceneObject& body = tw->createObject(name + " " + std::to_string(i), &parent.transform());
            body.transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            body.addComponent<engine::CharacterCapsule>();
            auto& motor = body.addComponent<Character>();
            motor.isPlayer = true;
            motor.isOnSelector = true;
            motor.HairBase = tw->createObject("HairBase", &body.transform());
            motor.HatBase = tw->createObject("HatBase", &body.transform());
            motor.BagBase = tw->createObject("BagBase", &body.transform());
            // The selector finds this hair by name and makes it entry 0 of the girls' list, ahead
            // of the templates. The boys' list is expected to count nine entries too, though their
            // bodies have no such object.
            if (girls) tw->createObject(CharacterSelector::kBuiltInHair, &body.transform());
            body.addComponent<game::CharacterControllerUser>().setEnabled(false);
            body.setActive(i == 0);
        }
        return parent;
    }

    // A worn copy keeps its template's name, so the number tells a test which entry is worn. Hats
    // and wings are numbered like their entries; hair is shifted by one, so entry 1 is "hair 0".
    // An empty collection name puts the templates straight under parent, as the wings need.
    void templates(SceneObject& parent, const std::string& collection, const std::string& name, int count) {
        SceneObject& holder = collection.empty() ? parent : tw->createObject(collection, &parent.transform());
        for (int i = 0; i < count; ++i) tw->createObject(name + " " + std::to_string(i), &holder.transform());
    }

    // Looks the body up on each call, so it follows a change of body or gender; a test that still
    // needs the earlier motor must keep a reference first.
    Character& motor() { return *selector->currentBody()->getComponent<Character>(); }
    std::string worn(engine::Ref<SceneObject> Character::*slot) {
        const auto& copy = motor().*slot;
        return copy ? copy->name() : "<none>";
    }

    GameTestWorld tw;
    game::GameState* hub = nullptr;
    CharacterSelector* selector = nullptr;
    engine::Camera* camera = nullptr;
};

class CharacterSelectorTest : public ::testing::Test, public Creator {};

// One list to walk: change must step the same list that row names. lastBeforeUnlock is an index,
// so 3 means that entries 0 to 3 can be worn.
struct StepCase {
    const char* what;
    int gender;
    int row;
    std::function<void(CharacterSelector&, int)> change;
    int count;
    int lastBeforeUnlock;
};

// Walks each list past both ends, where direction 1 means next and 0 previous. For the girls' hats
// three steps reach entry 3 and a fourth stays there; after AdsCharcter twelve more reach entry
// 15, and the way back ends on 0.
TEST(CharacterSelector, stepsStopAtEntryZeroAndAtTheLastUnlockedEntryUntilTheAdvertUnlocksAll) {
    const auto body = [](CharacterSelector& s, int d) { s.ChangeBody(d); };
    const auto hair = [](CharacterSelector& s, int d) { s.ChangeHair(d); };
    const auto hat = [](CharacterSelector& s, int d) { s.ChangeHat(d); };
    const auto wings = [](CharacterSelector& s, int d) { s.ChangeAccesories(d); };
    const int hairs = kHairTemplates + 1;
    // The last unlocked entry is the list's length minus the row's limit.
    const std::vector<StepCase> cases{
        {"girl bodies", 0, CharacterSelector::kBodiesRow, body, kGirls, kGirls - 3},
        {"boy bodies", 1, CharacterSelector::kBodiesRow, body, kBoys, kBoys - 1},
        {"girl hair", 0, CharacterSelector::kHairRow, hair, hairs, hairs - 7},
        {"boy hair", 1, CharacterSelector::kHairRow, hair, hairs, hairs - 2},
        {"girl hats", 0, CharacterSelector::kHatsRow, hat, kHats, kHats - 13},
        {"boy hats", 1, CharacterSelector::kHatsRow, hat, kHats, kHats - 15},
        {"girl wings", 0, CharacterSelector::kWingsRow, wings, kWings, kWings - 3},
        {"boy wings", 1, CharacterSelector::kWingsRow, wings, kWings, kWings - 3},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case keeps the unlock and the indices of one case out of the next.
        Creator fresh;
        CharacterSelector& s = *fresh.selector;
        s.SwitchCharacter(c.gender);
        ASSERT_EQ(s.entryCount(c.row), c.count);
        ASSERT_EQ(s.lastUnlocked(c.row), c.lastBeforeUnlock);
        c.change(s, 0);
        EXPECT_EQ(s.entryIndex(c.row), 0) << "previous on entry 0 stays";
        for (int i = 0; i < c.lastBeforeUnlock; ++i) c.change(s, 1);
        EXPECT_EQ(s.entryIndex(c.row), c.lastBeforeUnlock);
        c.change(s, 1);
        EXPECT_EQ(s.entryIndex(c.row), c.lastBeforeUnlock) << "the entry after it is locked";

        s.AdsCharcter();
        // Runs zero times for the boys' bodies: 2 bodies with limit 1 leave entry 1 unlocked,
        // which is already the last.
        for (int i = c.lastBeforeUnlock; i < c.count - 1; ++i) c.change(s, 1);
        EXPECT_EQ(s.entryIndex(c.row), c.count - 1) << "unlocked, the last entry is reached";
        c.change(s, 1);
        EXPECT_EQ(s.entryIndex(c.row), c.count - 1) << "and next on it stays";
        for (int i = 0; i < c.count + 1; ++i) c.change(s, 0);
        EXPECT_EQ(s.entryIndex(c.row), 0);
    }
}

// The last unlocked wing is 4 minus the limit. Limit 4 gives 0, so both steps are refused; limit 3
// gives 1, so the first step is taken and the second refused.
TEST_F(CharacterSelectorTest, aListAsLongAsItsLimitAllowsNoForwardStepAndOneEntryLongerAllowsOne) {
    for (const int limit : {kWings, kWings - 1}) {
        SCOPED_TRACE(limit);
        selector->currentWingGirl = 0;
        selector->limitesItem[CharacterSelector::kWingsRow][0] = limit;
        selector->ChangeAccesories(1);
        selector->ChangeAccesories(1);
        EXPECT_EQ(selector->currentWingGirl, kWings - limit);
    }
}

TEST_F(CharacterSelectorTest, eachStepWearsACopyOfTheEntryOnItsAnchorAndReDressingReplacesIt) {
    selector->ChangeHat(1);
    selector->ChangeAccesories(1);
    tw.step();
    EXPECT_EQ(worn(&Character::currentHat), "hat 1");
    EXPECT_EQ(worn(&Character::currentBag), "wings 1");
    // Kept for its address only: direction -1 dresses the body again and replaces this copy, so it
    // must not be dereferenced after that.
    SceneObject* hat = motor().currentHat.get();
    EXPECT_EQ(hat->transform().parent(), &motor().HatBase->transform());
    EXPECT_TRUE(hat->activeInHierarchy());

    selector->ChangeHat(-1);
    tw.step();
    EXPECT_EQ(worn(&Character::currentHat), "hat 1") << "the same entry";
    EXPECT_NE(motor().currentHat.get(), hat) << "on a new copy";
    EXPECT_EQ(motor().HatBase->transform().childCount(), 1u) << "the old copy is gone";

    selector->ChangeHat(7);
    EXPECT_EQ(selector->currentGirlHat, 1) << "another direction changes nothing";
}

// A re-dress must also strip the body in lastCharacter. The girl wears hat 1 while the boys' own
// index is still 0, so the boy ends with "hat 0" and the girl with nothing.
TEST_F(CharacterSelectorTest, reDressingAlsoTakesTheAttachmentsOffTheLastCharacter) {
    Character& previous = motor();
    selector->ChangeHat(1);
    tw.step();
    selector->lastCharacter = previous.object();
    selector->SwitchCharacter(1);
    selector->ChangeHat(-1);
    tw.step();
    EXPECT_FALSE(previous.currentHat);
    EXPECT_EQ(worn(&Character::currentHat), "hat 0");
}

// Entry 0 is the body's own object, shown or hidden instead of copied, so currentHair is empty
// while it is worn. Entry 1 wears a copy of "hair 0"; RestoreCurrentHair drops the copy, shows the
// own hair and sets the index to 0.
TEST_F(CharacterSelectorTest, theGirlsHairStartsAsHerOwnAndTheFirstStepAwayHidesIt) {
    SceneObject* own = selector->girlsHairCollection[0].get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name(), CharacterSelector::kBuiltInHair);
    EXPECT_TRUE(own->activeSelf());
    EXPECT_EQ(selector->girlsHairCollection[1]->name(), "hair 0");

    selector->ChangeHair(1);
    tw.step();
    EXPECT_FALSE(own->activeSelf());
    EXPECT_EQ(worn(&Character::currentHair), "hair 0");

    selector->RestoreCurrentHair();
    tw.step();
    EXPECT_TRUE(own->activeSelf());
    EXPECT_FALSE(motor().currentHair);
    EXPECT_EQ(selector->currentGirlhair, 0);
}

// Indices belong to the gender, not to the body, so the second girl takes over hat entry 2 and
// hair entry 1. The steps stay within the unlocked ranges: hats up to 3, hair up to 2, bodies up
// to 1.
TEST_F(CharacterSelectorTest, anotherGirlBodyKeepsTheIndicesAndIsDressedWithThem) {
    selector->ChangeHat(1);
    selector->ChangeHat(1);
    selector->ChangeHair(1);
    SceneObject* first = selector->currentBody();
    selector->ChangeBody(1);
    tw.step();
    EXPECT_EQ(selector->posgirl, 1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(selector->currentBody()->activeSelf());
    EXPECT_EQ(worn(&Character::currentHat), "hat 2");
    EXPECT_EQ(worn(&Character::currentHair), "hair 0");
    // The entry has to follow the body; left on the first girl, a return to entry 0 would show
    // hair on a body that is switched off.
    EXPECT_EQ(selector->girlsHairCollection[0].get(),
              &selector->currentBody()->transform().find(CharacterSelector::kBuiltInHair)->object())
        << "hair entry 0 is now this body's own hair";
}

// Only the exact value 1 selects the boys, and sw holds the resulting 0 or 1 instead of the raw
// argument.
TEST_F(CharacterSelectorTest, genderOneIsTheBoyAndAnyOtherValueTheGirl) {
    struct Case {
        int gender;
        bool boy;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.gender);
        selector->SwitchCharacter(c.gender);
        EXPECT_EQ(selector->sw, c.boy ? 1 : 0);
        EXPECT_EQ(selector->currentGender, c.boy ? CharacterGenere::Boy : CharacterGenere::Girl);
        EXPECT_EQ(selector->boy->activeSelf(), c.boy);
        EXPECT_EQ(selector->girl->activeSelf(), !c.boy);
        EXPECT_EQ(selector->bui->activeSelf(), c.boy);
        EXPECT_EQ(selector->gui->activeSelf(), !c.boy);
        EXPECT_EQ(selector->boys[0]->activeSelf(), c.boy);
        EXPECT_EQ(selector->girls[0]->activeSelf(), !c.boy);
        EXPECT_EQ(selector->GenderButton[0]->interactable, c.boy) << "the other gender's button stays pressable";
        EXPECT_EQ(selector->GenderButton[1]->interactable, !c.boy);
    }
}

// entryIndex reads the index of the gender on show, so the same row gives 0 for the boys and 1 for
// the girls.
TEST_F(CharacterSelectorTest, eachGenderKeepsItsOwnIndicesAcrossSwitches) {
    selector->ChangeHat(1);
    selector->SwitchCharacter(1);
    EXPECT_EQ(selector->entryIndex(CharacterSelector::kHatsRow), 0);
    selector->ChangeBody(1);
    selector->SwitchCharacter(0);
    EXPECT_EQ(selector->entryIndex(CharacterSelector::kHatsRow), 1);
    EXPECT_EQ(selector->entryIndex(CharacterSelector::kBodiesRow), 0);
    selector->SwitchCharacter(1);
    EXPECT_EQ(selector->entryIndex(CharacterSelector::kBodiesRow), 1);
    EXPECT_EQ(selector->currentBody(), selector->boys[1].get());
}

// The index stays put as well, so it does not name a hat that the body is not wearing.
TEST_F(CharacterSelectorTest, aBodyWithoutAnAnchorIgnoresThatKind) {
    motor().HatBase = nullptr;
    selector->ChangeHat(1);
    EXPECT_EQ(selector->currentGirlHat, 0);
    EXPECT_FALSE(motor().currentHat);
}

// The arguments are position, angles, field of view and seconds. The field of view changes within
// the call, the position with the steps that follow: from x = 1 to x = 3 in one second, half a
// second gives 2.
TEST_F(CharacterSelectorTest, cameraPositionSetsTheFieldOfViewAndLeavesTheFarPlane) {
    selector->CameraPosition({1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, 35.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
    EXPECT_FLOAT_EQ(camera->farClip, 100.0f);
    tw.step();
    EXPECT_EQ(camera->transform().localPosition(), Vec3(1.0f, 2.0f, 3.0f)) << "a zero time moves at once";

    selector->CameraPosition({3.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, 35.0f, 1.0f);
    tw.stepSeconds(0.5f);
    EXPECT_NEAR(camera->transform().localPosition().x, 2.0f, 0.05f) << "halfway after half the time";
}

// Wings choose the view as well as the item, and a single step is enough for the camera to arrive
// in either view.
TEST_F(CharacterSelectorTest, wingsStepForwardToTheBackViewAndBackToEntryZeroToTheFrontView) {
    selector->ChangeAccesories(1);
    tw.step();
    EXPECT_NEAR(camera->transform().localPosition().x, -51.028f, 1e-3f);
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 116.14f, 1e-2f);
    selector->ChangeAccesories(0);
    tw.step();
    EXPECT_NEAR(camera->transform().localPosition().x, -47.88f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, CharacterSelector::kFrontFieldOfView);
}

// PlayGame must give one and the same body to the hub, the camera rig and the sky. Boy 1 is used
// instead of boy 0, so handing over the group's first body would be noticed.
TEST_F(CharacterSelectorTest, playHandsTheCurrentBodyToTheGameAndTheStageTakesItBack) {
    auto& rig = tw->createObject("CameraRig").addComponent<Tovrel::Camera::CameraTest>();
    selector->cameratest = rig;
    // Each part becomes the child of the one before, and the camera sits on the innermost; the sky
    // is expected to end up with this very camera.
    engine::Transform* parent = &rig.transform();
    for (const char* part : {"Pivot", "SpringArm", "CollisionSocket", "Main Camera"})
        parent = &tw->createObject(part, parent).transform();
    auto& gameCamera = parent->object().addComponent<engine::Camera>();
    hub->MainCameraGame = rig.object();
    auto& sky = tw->createObject("Sky").addComponent<engine::SkySystem>();
    std::vector<bool> menu;
    selector->MenuGame = [&](bool active) { menu.push_back(active); };
    selector->SwitchCharacter(1);
    selector->ChangeBody(1);
    SceneObject* boy = selector->currentBody();

    selector->PlayGame();
    EXPECT_EQ(hub->CurrentPlayer.get(), boy);
    EXPECT_EQ(hub->PlayerGener, CharacterGenere::Boy);
    EXPECT_EQ(rig.Player.get(), boy);
    EXPECT_EQ(sky.followed().get(), boy);
    EXPECT_EQ(sky.camera(), &gameCamera);
    EXPECT_EQ(menu, std::vector<bool>{true});
    EXPECT_TRUE(motor().enabled());
    EXPECT_FALSE(motor().isOnSelector);
    EXPECT_TRUE(boy->getComponent<game::CharacterControllerUser>()->enabled());
    selector->EnableCharacter(false);
    EXPECT_FALSE(boy->getComponent<game::CharacterControllerUser>()->enabled()) << "a conversation holds the player";
    selector->EnableCharacter(true);

    SceneObject& house = tw->createObject("House door");
    house.transform().setPosition({20.0f, 0.5f, -4.0f});
    selector->SetPositionCurrentCharacter(house);
    EXPECT_EQ(boy->transform().position(), Vec3(20.0f, 0.5f, -4.0f));

    tw.stepSeconds(1.1f);
    selector->ResetPositionPlay();
    EXPECT_EQ(boy->transform().position(), selector->posBoyOriginal);
    EXPECT_TRUE(motor().isOnSelector);
    // Back on the stage the motor stays enabled; isOnSelector and the disabled controller are what
    // set it apart from play.
    EXPECT_TRUE(motor().enabled());
    EXPECT_FALSE(boy->getComponent<game::CharacterControllerUser>()->enabled());
}

// Indices are not negative, so a sum of 0 means that all three are 0.
TEST_F(CharacterSelectorTest, resetItemSelectedZeroesOnlyTheGirlsIndices) {
    selector->currentGirlhair = 2;
    selector->currentGirlHat = 3;
    selector->currentWingGirl = 1;
    selector->currentBoyHat = 1;
    selector->ResetItemSelected();
    EXPECT_EQ(selector->currentGirlhair + selector->currentGirlHat + selector->currentWingGirl, 0);
    EXPECT_EQ(selector->currentBoyHat, 1);
}

} // namespace
} // namespace veradell::test
