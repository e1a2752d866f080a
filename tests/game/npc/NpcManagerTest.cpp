/*
 * Checks which NPCs and animals a manager takes charge of and that just those NPCs talk. Tests
 * place copies of the girl template, give the manager its lists and step once, and in that step it
 * collects the usable entries. Whatever should count as active or inactive has to be set before
 * that step, because the collection is not repeated later.
 */
#include "game/npc/TalkFixture.h"

#include "game/animals/AnimalController.h"
#include "game/npc/NPCManager.h"

namespace veradell::test {
namespace {

using game::NPCcontroller;
using game::NPCManager;

// Girls placed by hand in a row (no spawner), and a manager for them.
class NpcManagerTest : public TalkWorld, public ::testing::Test {
protected:
    // Call this with 0, 1, 2 in turn: the index sets the place in the row, and the NPC is appended
    // to npcs, so the two agree only in that order.
    NPCcontroller& place(int index) {
        const Vec3 at{kSpacing * static_cast<float>(index), 0.0f, 0.0f};
        SceneObject& npc = tw->instantiate(*roster.girl, at, Quat::identity());
        npcs.push_back(npc.getComponent<NPCcontroller>());
        return *npcs.back();
    }

    // The lists can be filled after the component is added, because collecting waits for the next
    // step.
    NPCManager& manager(std::vector<Ref<SceneObject>> listed, std::vector<Ref<SceneObject>> animals = {}) {
        auto& driver = tw->createObject("NPCManager").addComponent<NPCManager>();
        driver.npcs = std::move(listed);
        driver.npcs_animals = std::move(animals);
        return driver;
    }
};

TEST_F(NpcManagerTest, collectsOnlyListedObjectsThatExistHaveTheControllerAndAreActiveAtStart) {
    NPCcontroller& driven = place(0);
    NPCcontroller& inactive = place(1);
    inactive.object().setActive(false);
    SceneObject& plain = tw->createObject("Plain");
    Ref<SceneObject> gone = tw->createObject("Gone");
    tw->destroy(*gone);
    // Stepping lets the destruction take effect, so the manager is given a reference to an object
    // that is gone.
    tw.step();
    SceneObject& animal = tw->createObject("Dog");
    auto& dog = animal.addComponent<game::AnimalController>();
    SceneObject& sleepingAnimal = tw->createObject("Cat");
    sleepingAnimal.addComponent<game::AnimalController>();
    sleepingAnimal.setActive(false);
    // Of five listed entries one is usable; the others are inactive, without the controller,
    // destroyed or empty.
    NPCManager& driver =
        manager({driven.object(), inactive.object(), plain, gone, {}}, {animal, sleepingAnimal, plain, {}});
    EXPECT_FALSE(driver.wasInit);
    tw.step();

    ASSERT_TRUE(driver.wasInit);
    ASSERT_EQ(driver.nPCcontrollers.size(), 1u);
    EXPECT_EQ(driver.nPCcontrollers[0].get(), &driven);
    ASSERT_EQ(driver.animalControllers.size(), 1u);
    EXPECT_EQ(driver.animalControllers[0].get(), &dog);
}

TEST_F(NpcManagerTest, onlyTheCollectedNpcsTalkAndAnNpcActivatedLaterNeverDoes) {
    NPCcontroller& driven = place(0);
    NPCcontroller& late = place(1);
    NPCcontroller& unlisted = place(2);
    late.object().setActive(false);
    // One NPC is listed but inactive at collection, and the third is active but not listed, so
    // each lacks one condition.
    manager({driven.object(), late.object()});
    tw.step();
    late.object().setActive(true);

    for (NPCcontroller* npc : {&late, &unlisted}) {
        talkTo(npc == &late ? 1 : 2);
        EXPECT_FALSE(npc->isConversation) << npc->object().name() << " is driven";
    }
    // The collected NPC talks under the same setup, which shows that the silence of the others is
    // no fault of the fixture.
    talkTo(0);
    EXPECT_TRUE(driven.isConversation);
}

} // namespace
} // namespace veradell::test
