/*
 * Covers the information pop-up and the birthday greeting that feeds it. An area opens the hub's
 * canvas and panel when the player enters and clears them when the player leaves, showing its
 * ready-made text if it has one and otherwise the text for its key. The birthday manager looks up
 * today's entry, writes the greeting into that ready-made text and colours the cakes. The scenes
 * are plain classes that build the objects in their constructors, so a test can make several with
 * different dates and lists.
 */
#include "game/GameTestWorld.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/events/Birthday.h"
#include "game/events/BirthdayManager.h"
#include "game/events/InformationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::SceneObject;
using game::BirthdayData;
using game::BirthdayManager;
using game::InformationManager;

// The date is fixed in the world settings, so the tests do not depend on the real calendar.
engine::WorldSettings birthdayDate(int month, int day) {
    engine::WorldSettings settings = GameTestWorld::settingsWith();
    settings.date = engine::DateTime{2026, month, day, 12, 0, 0};
    return settings;
}

// The hub's pop-up (its canvas, its panel and the text at "Panel/Text"),
// and a pop-up area.
class PopupScene {
public:
    explicit PopupScene(const engine::WorldSettings& settings = GameTestWorld::settingsWith()) : tw(settings) {
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        SceneObject& canvas = tw->createObject("CanvasManager");
        SceneObject& panel = tw->createObject("PanelInformation", &canvas.transform());
        SceneObject& frame = tw->createObject("Panel", &panel.transform());
        text = &tw->createObject("Text", &frame.transform()).addComponent<engine::Text>();
        // Both start hidden, and `shown` asks for both, so opening only one of them fails.
        canvas.setActive(false);
        panel.setActive(false);
        hub->CanvasManager = canvas;
        hub->PanelInformation = panel;
        player.setTag("Player");
        playerCollider = &player.addComponent<engine::SphereCollider>();
        area = &tw->createObject("Area").addComponent<InformationManager>();
    }

    bool shown() const { return hub->CanvasManager->activeSelf() && hub->PanelInformation->activeSelf(); }
    // Calls the trigger handlers directly, so no movement or physics step is needed.
    void enter() { area->onTriggerEnter(*playerCollider); }
    void leave() { area->onTriggerExit(*playerCollider); }

    // `tw` must stay the first member: the initialiser of `player` creates its object in it, and
    // members are initialised in order of declaration.
    GameTestWorld tw;
    game::GameState* hub = nullptr;
    engine::Text* text = nullptr;
    SceneObject& player = tw->createObject("Player");
    engine::Collider* playerCollider = nullptr;
    InformationManager* area = nullptr;
};

class InformationManagerTest : public ::testing::Test, public PopupScene {};

TEST_F(InformationManagerTest, thePlayerWalkingInShowsTheKeysTextOrTheReadyTextAndWalkingOutClearsIt) {
    area->key = "info_plaza";
    enter();
    EXPECT_TRUE(shown());
    EXPECT_EQ(text->text, "The plaza of Veradell: the heart of the town.");
    leave();
    EXPECT_FALSE(shown());
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(area->show);

    // The key is still set, so this shows that the ready text wins over the key's text.
    area->alternative_text = "Happy birthday, Ana.";
    enter();
    EXPECT_EQ(text->text, "Happy birthday, Ana.");
}

TEST_F(InformationManagerTest, nothingToSayOpensNothingAndTheAreaStaysReady) {
    enter();
    EXPECT_FALSE(shown());
    // `show` stays false when there was nothing to say, which is why the same area can open as
    // soon as it has a key.
    EXPECT_FALSE(area->show);
    area->key = "info_pool";
    enter();
    EXPECT_TRUE(shown());
}

TEST_F(InformationManagerTest, anotherTagNeitherOpensNorCloses) {
    area->key = "info_pool";
    SceneObject& dog = tw->createObject("Dog");
    auto& dogCollider = dog.addComponent<engine::SphereCollider>();
    area->onTriggerEnter(dogCollider);
    EXPECT_FALSE(shown());
    enter();
    // Entering twice must not act as a toggle; the pop-up stays open through the second call.
    enter();
    // Only a collider tagged as the player may close the pop-up, so the dog leaving changes
    // nothing.
    area->onTriggerExit(dogCollider);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(area->show);
}

// A birthday scene on a given date: the pop-up, two cakes (the first with
// `firstCakeMaterials` materials) and the list.
class BirthdayScene : public PopupScene {
public:
    BirthdayScene(int month, int day, std::vector<BirthdayData> list, std::size_t firstCakeMaterials = 2)
        : PopupScene(birthdayDate(month, day)) {
        SceneObject& party = tw->createObject("Party");
        // Kept inactive until the list, the area and the cakes are set, because the manager does
        // its work once the party is activated and a step has run.
        party.setActive(false);
        // The second cake has one material whatever the argument says, so its only slot is 0.
        for (std::size_t materials : {firstCakeMaterials, std::size_t{1}}) {
            SceneObject& cake = tw->createObject("Cake", &party.transform());
            std::vector<std::shared_ptr<engine::Material>> slots;
            for (std::size_t i = 0; i < materials; ++i) slots.push_back(std::make_shared<engine::Material>());
            cake.addComponent<engine::MeshRenderer>().setSharedMaterials(slots);
            cakes.emplace_back(cake);
        }
        auto birthdays = std::make_shared<game::Birthday>();
        birthdays->BirtdayList = std::move(list);
        manager = &party.addComponent<BirthdayManager>();
        manager->InformationManager = *area;
        manager->Birthday = birthdays;
        manager->cakeModels = cakes;
        party.setActive(true);
        tw.step();
    }

    // Slots count from 0, and so do cakes: `colour(0, 1)` is the second material of the first
    // cake.
    engine::Color colour(std::size_t cake, std::size_t slot) {
        return cakes[cake]->getComponent<engine::MeshRenderer>()->materials()[slot]->getColor("_Color");
    }

    std::vector<engine::Ref<SceneObject>> cakes;
    BirthdayManager* manager = nullptr;
};

constexpr engine::Color kBirthdayPink{1.0f, 0.0f, 0.6492653f, 1.0f};

BirthdayData birthdayEntry(std::string name, BirthdayData::Gender gender, int month, int day, bool enable = true) {
    BirthdayData data;
    data.name = std::move(name);
    data.gender = gender;
    data.Month = month;
    data.Day = day;
    data.enable = enable;
    return data;
}

TEST(BirthdayManagerTest, theFirstEnabledEntryOfTheDayIsGreetedByItsTrimmedName) {
    using G = BirthdayData::Gender;
    // On 4 May, Luis is passed over because he is disabled, Ana María is the first match left,
    // Sofía comes too late and Iker has another day. The spaces and the tab round Ana María's name
    // must be gone from the greeting.
    BirthdayScene scene(5, 4,
                        {birthdayEntry("Luis", G::Boy, 5, 4, false), birthdayEntry("  Ana María \t", G::Girl, 5, 4),
                         birthdayEntry("Sofía", G::Girl, 5, 4), birthdayEntry("Iker", G::Boy, 5, 5)});
    EXPECT_TRUE(scene.manager->enabled());
    EXPECT_EQ(scene.area->alternative_text, "Happy birthday, Ana María.");
    // Both parts are trimmed before they are joined with one space and closed with a full stop.
    EXPECT_EQ(BirthdayManager::greeting("  Happy birthday,  ", " Iker "), "Happy birthday, Iker.");
}

TEST(BirthdayManagerTest, aGirlsCakesTurnPinkAndABoysKeepTheirColours) {
    using G = BirthdayData::Gender;
    BirthdayScene girl(3, 9, {birthdayEntry("Ximena", G::Girl, 3, 9)});
    // The first cake is coloured in slot 1 and keeps slot 0, while the second is coloured in slot
    // 0.
    EXPECT_EQ(girl.colour(0, 1), kBirthdayPink);
    EXPECT_NE(girl.colour(0, 0), kBirthdayPink);
    EXPECT_EQ(girl.colour(1, 0), kBirthdayPink);

    BirthdayScene boy(3, 9, {birthdayEntry("Mateo", G::Boy, 3, 9)});
    EXPECT_NE(boy.colour(0, 1), kBirthdayPink);
    EXPECT_NE(boy.colour(1, 0), kBirthdayPink);
}

TEST(BirthdayManagerTest, aFirstCakeWithOneMaterialIsLoggedAndSkippedAndTheGreetingStillShows) {
    using G = BirthdayData::Gender;
    // With one material the first cake has no slot 1 to colour. The manager logs that and goes on
    // to the second cake and the greeting.
    BirthdayScene scene(3, 9, {birthdayEntry("Ximena", G::Girl, 3, 9)}, 1);
    EXPECT_TRUE(scene.tw.log().contains("Birthday cake 0 has no material 1"));
    EXPECT_EQ(scene.colour(1, 0), kBirthdayPink);
    EXPECT_EQ(scene.area->alternative_text, "Happy birthday, Ximena.");
}

TEST(BirthdayManagerTest, withoutAnEnabledEntryTodayItDisablesItselfAndThePopupShowsItsKey) {
    using G = BirthdayData::Gender;
    // The only entry has the right date but is disabled, which counts the same as no birthday.
    BirthdayScene scene(5, 4, {birthdayEntry("Luis", G::Boy, 5, 4, false)});
    EXPECT_FALSE(scene.manager->enabled());
    EXPECT_EQ(scene.area->alternative_text, "");
    // The manager left the ready text empty, so the area falls back on its key.
    scene.area->key = "bday_banner";
    scene.enter();
    EXPECT_EQ(scene.text->text, "Happy birthday!");
}

} // namespace
} // namespace veradell::test
