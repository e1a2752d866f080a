/*
 * Runs the town on chosen dates and checks which seasonal scene is loaded with it, who appears and
 * how the season's events play out. SeasonalRun fixes the date and language before the world
 * exists, loads the town and steps a few frames. The tests then move simulated time on and read
 * scenes, objects and NPCs by name or path. GameState is reached through a static instance rather
 * than through the run, so its flags are checked while the run that set them is alive. The event
 * tests start a stage by hand and follow it until it lets the player go.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/kits/SkySystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/events/DiaDeMuertosManager.h"
#include "game/events/EventSeason.h"
#include "game/events/NewYearEvent.h"
#include "game/events/PlacesEvent.h"
#include "game/npc/NPCcontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::DateTime;
using game::GameState;

// The helper below filters through this list, so a seasonal scene whose name is not in it would go
// unseen by the exact comparisons in the tests.
const std::vector<std::string> kSeasonalScenes{"ValentinDay", "Mexico", "Halloween", "DiadeMuertos", "Christmas"};

// The town played from its start on `date`, on a device speaking `language`.
struct SeasonalRun {
    // The date goes into the settings before the world is built, so the town's first frame already
    // sees it.
    explicit SeasonalRun(DateTime date, const std::string& language = "english") : data("seasonal") {
        engine::WorldSettings settings = GameTestWorld::settingsWith(data.path(), {}, language);
        settings.date = date;
        tw = std::make_unique<GameTestWorld>(settings);
        content::registerScenes(tw->world());
        content::startInPlay(tw->world());
        (*tw)->scenes().load("VeradellDia");
        // Tests read the loaded scenes right after construction, so both the town and the scene on
        // top of it have to be in place within these three frames.
        tw->step(3);
    }

    // Keeps the order of loading and lists a scene twice if it is loaded twice, so comparing with
    // a one-name vector catches duplicates as well as a wrong month.
    std::vector<std::string> seasonalScenesLoaded() const {
        std::vector<std::string> loaded;
        for (const engine::Scene* scene : (*tw)->scenes().loadedScenes())
            for (const std::string& name : kSeasonalScenes)
                if (scene->name == name) loaded.push_back(name);
        return loaded;
    }
    // The spawned NPC named `name`, or null.
    game::NPCcontroller* person(const std::string& name) const {
        // An NPC that exists but is inactive, by itself or through a parent, counts as absent.
        for (game::NPCcontroller* npc : (*tw)->findComponents<game::NPCcontroller>())
            if (npc->nameString == name && npc->object().activeInHierarchy()) return npc;
        return nullptr;
    }
    engine::SceneObject* find(const std::string& path) const { return (*tw)->findPath(path); }

    // Declared before the world so that it is destroyed after it: the world's data path stays
    // valid for the world's whole life.
    TempFolder data;
    std::unique_ptr<GameTestWorld> tw;
};

TEST(SeasonalScenes, eachMonthsSceneComesOnTopOfTheTownWithItsPeopleTwoSecondsLater) {
    struct Case {
        DateTime date;
        const char* scene;
        const char* person;   // an event NPC's name key
        const char* dressing; // an object of the scene's dressing
    };
    const Case cases[] = {
        {{2026, 2, 14, 10, 0, 0}, "ValentinDay", "npcgirlname61", "/ValentinDay/HeartArch"},
        {{2026, 9, 10, 10, 0, 0}, "Mexico", "npcboyname62", "/Mexico/PapelPicado"},
        {{2026, 10, 30, 10, 0, 0}, "Halloween", "npcgirlname63", "/Halloween/Pumpkins/GiantPumpkin"},
        {{2026, 11, 2, 10, 0, 0}, "DiadeMuertos", "npcboyname64", "/DiadeMuertos/Ofrenda"},
        {{2026, 12, 24, 10, 0, 0}, "Christmas", "npcboyname65", "/Christmas/ArbolDeNavidad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Built anew for each row; the previous row's world is destroyed at the end of its pass,
        // before the next date starts.
        SeasonalRun run(c.date);
        EXPECT_EQ(run.seasonalScenesLoaded(), std::vector<std::string>{c.scene});
        // The seasonal scene is added to the town and must not take over as the active scene.
        EXPECT_EQ((*run.tw)->scenes().activeSceneName(), "VeradellDia");
        EXPECT_TRUE(GameState::Instance()->isMonthEvent);
        EXPECT_NE(run.find(c.dressing), nullptr);
        // The dressing is there at once but the people are not: absent here, present 2.2 s later,
        // which leaves a small margin over the two seconds.
        EXPECT_EQ(run.person(c.person), nullptr);
        run.tw->stepSeconds(2.2f);
        EXPECT_NE(run.person(c.person), nullptr);
        // The pattern without its first letter matches both "Error" and "error". The message is
        // evaluated only on failure, when the log has at least one entry for back() to return.
        EXPECT_FALSE(run.tw->log().contains("rror")) << run.tw->log().entries().back().message;
    }
}

TEST(SeasonalScenes, theFirstOfJulyHasNoSeasonalScene) {
    SeasonalRun run({2026, 7, 1, 10, 0, 0});
    run.tw->stepSeconds(2.5f);
    EXPECT_TRUE(run.seasonalScenesLoaded().empty());
    EXPECT_FALSE(GameState::Instance()->isMonthEvent);
    // Days are counted from zero: January to June of 2026 have 31 + 28 + 31 + 30 + 31 + 30 = 181
    // days, so the first of July is day 181.
    EXPECT_EQ(engine::SkySystem::find(run.tw->world())->dayOfYear(), 181);
}

TEST(SeasonalScenes, outsideItsDaysASceneOfTheMonthKeepsNoGroup) {
    SeasonalRun run({2026, 10, 20, 10, 0, 0}); // Halloween's month, before the Day of the Dead's days
    EXPECT_EQ(run.seasonalScenesLoaded(), std::vector<std::string>{"Halloween"});
    SeasonalRun late({2026, 11, 10, 10, 0, 0});
    EXPECT_EQ(late.seasonalScenesLoaded(), std::vector<std::string>{"DiadeMuertos"});
    // The scene is still listed as loaded while its root object is gone. Lookups by path do find
    // inactive objects, as the delivery stage below shows, so null means removed and not merely
    // hidden.
    EXPECT_EQ(late.find("/DiadeMuertos"), nullptr);
}

TEST(SeasonalScenes, theDayOfTheDeadShowsItsBandOnTheFirstOfNovemberWhateverTheLanguage) {
    struct Case {
        DateTime date;
        const char* language;
        bool band;
    };
    const Case cases[] = {
        {{2027, 11, 1, 10, 0, 0}, "spanish", true},  // a Monday
        {{2026, 11, 1, 10, 0, 0}, "spanish", true},  // a Sunday
        {{2026, 10, 31, 10, 0, 0}, "english", true}, // Saturday, in Halloween's month
        {{2027, 11, 2, 10, 0, 0}, "spanish", false}, // Tuesday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString() + " " + c.language);
        SeasonalRun run(c.date, c.language);
        // In October the Day of the Dead scene is not loaded, so the lookups further down would
        // dereference null; this row has to leave the loop early.
        if (c.date.month == 10) {
            EXPECT_EQ(run.find("/DiadeMuertos/EventDay"), nullptr); // Halloween is loaded
            continue;
        }
        engine::SceneObject* band = run.find("/DiadeMuertos/EventDay");
        ASSERT_NE(band, nullptr);
        // The object exists on both November days; the date decides whether it is switched on.
        // Monday and Sunday both show it on the 1st, while the 2nd does not.
        EXPECT_EQ(band->activeSelf(), c.band);
        // The figures are drawn for each of their places.
        auto* figures = run.find("/DiadeMuertos/Muertos")->getComponent<game::DiaDeMuertosManager>();
        // Exactly one child each: none would mean an empty place, two would mean the figures were
        // drawn twice.
        for (const auto& place : figures->Posiciones) EXPECT_EQ(place->childCount(), 1u);
    }
}

TEST(SeasonalScenes, aRestartOfTheTownKeepsExactlyOneSeasonalScene) {
    SeasonalRun run({2026, 2, 14, 10, 0, 0});
    for (int restart = 0; restart < 2; ++restart) {
        (*run.tw)->scenes().load("VeradellDia");
        run.tw->step(3);
        // A seasonal scene left over from the load before would make this list two names long.
        EXPECT_EQ(run.seasonalScenesLoaded(), std::vector<std::string>{"ValentinDay"});
        EXPECT_NE(run.find("/ValentinDay/HeartArch"), nullptr);
    }
    // The people have to arrive after a restart too, again about two seconds after the load.
    run.tw->stepSeconds(2.2f);
    EXPECT_NE(run.person("npcgirlname61"), nullptr);
}

TEST(SeasonalScenes, theLastSecondsOfTheYearCountDownToTheFireworks) {
    SeasonalRun run({2026, 12, 31, 23, 59, 30});
    auto* countdown = run.find("/Christmas/AnoNuevo/NewYearEvent")->getComponent<game::NewYearEvent>();
    // With the three frames of the constructor about 1.15 s have passed, so 28.85 s remain and the
    // text shows 28: fractions are cut off, not rounded. The date part stays that of the running
    // day.
    run.tw->stepSeconds(1.1f);
    EXPECT_EQ(countdown->CountdownText->text, "2026-12-31 00:00:28");
    EXPECT_FALSE(countdown->Fireworks->activeSelf());
    // Doña Pilar offers the celebration now.
    EXPECT_EQ(countdown->EventSeason->currentEvent, 1);
    EXPECT_TRUE(countdown->EventSeason->hasInitQuestion);
    // Now about 1.85 s remain, shown as 01. One more second leaves 0.85 s, which counts as zero
    // whole seconds, and the fireworks are on by then.
    run.tw->stepSeconds(27.0f);
    EXPECT_EQ(countdown->CountdownText->text, "2026-12-31 00:00:01");
    EXPECT_FALSE(countdown->Fireworks->activeSelf());
    // The test never starts this event: it went into progress by itself as the year ran out.
    EXPECT_TRUE(countdown->EventSeason->isInProgress);
    run.tw->stepSeconds(1.0f);
    EXPECT_TRUE(countdown->Fireworks->activeSelf());
    EXPECT_EQ(countdown->FinalText->text, "Happy New Year 2027!");
    run.tw->stepSeconds(2.0f);
    // Being active is not enough: two seconds on, something must have been spawned under the
    // fireworks object.
    EXPECT_GT(countdown->Fireworks->transform().childCount(), 0u);
}

TEST(SeasonalScenes, onTheThirtyFirstDonaPilarStartsTheCelebrationHalfAMinuteAway) {
    // Noon is twelve hours from midnight, so the fireworks seen below come from the started event
    // and not from the clock.
    SeasonalRun run({2026, 12, 31, 12, 0, 0});
    run.tw->stepSeconds(2.2f);
    game::NPCcontroller* host = run.person("npcgirlname65");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->SeasonEvents.size(), 1u);
    auto* event = dynamic_cast<game::EventSeason*>(host->SeasonEvents.front().get());
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->seasonAsksFirst());
    EXPECT_EQ(event->stageKey(), "ev_newyear_stage1");

    event->setEnabled(true);
    event->startSeason();
    // Raised by hand so that the check at the end proves the event itself clears it.
    GameState::Instance()->playerisOnEvent = true;
    // 29 s and then 2 s more bracket the half minute: no fireworks at 29, fireworks at 31.
    run.tw->stepSeconds(29.0f);
    auto* countdown = run.find("/Christmas/AnoNuevo/NewYearEvent")->getComponent<game::NewYearEvent>();
    EXPECT_FALSE(countdown->Fireworks->activeSelf());
    EXPECT_TRUE(GameState::Instance()->playerisOnEvent);
    run.tw->stepSeconds(2.0f);
    EXPECT_TRUE(countdown->Fireworks->activeSelf());
    EXPECT_FALSE(GameState::Instance()->playerisOnEvent);
    EXPECT_EQ(event->keyFinishMainNPC, "ev_newyear_finish");
}

TEST(SeasonalScenes, theIndependenceNightOffersTheDeliveryThenPlaysTheCeremonyToItsEnd) {
    SeasonalRun run({2026, 9, 15, 10, 0, 0});
    run.tw->stepSeconds(2.2f);
    game::NPCcontroller* host = run.person("npcboyname62");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->SeasonEvents.size(), 1u);
    auto* event = dynamic_cast<game::EventSeason*>(host->SeasonEvents.front().get());
    ASSERT_NE(event, nullptr);
    engine::SceneObject* delivery = run.find("/Mexico/Independencia/DeliveryStage");
    ASSERT_NE(delivery, nullptr);
    // The event's first stage is this very scene object, still switched off until the stage
    // starts.
    EXPECT_EQ(event->gameEvents[0].get(), delivery);
    EXPECT_FALSE(delivery->activeSelf());

    event->setEnabled(true);
    event->startSeason();
    GameState::Instance()->playerisOnEvent = true;
    run.tw->step(2);
    EXPECT_TRUE(delivery->activeInHierarchy());
    auto* quest = delivery->getComponentInChildren<game::PlacesEvent>();
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(event->isInProgress);
    // Every box delivered: the quest hands the event its next stage.
    quest->SetFinalTarget();
    // No frame is stepped after SetFinalTarget, so the change of stage, the end of progress and
    // the player's release all happen inside that call.
    EXPECT_EQ(event->currentEvent, 1);
    EXPECT_FALSE(event->isInProgress);
    EXPECT_FALSE(GameState::Instance()->playerisOnEvent);

    // The delivery done, the ceremony is the next stage.
    event->setEnabled(true);
    // The same call as for the delivery now starts the ceremony, because currentEvent has moved
    // from 0 to 1.
    event->startSeason();
    GameState::Instance()->playerisOnEvent = true;
    // Eight seconds in, the ceremony is running with the main camera off; after nine more it has
    // finished and handed the camera and the player back.
    run.tw->stepSeconds(8.0f);
    EXPECT_TRUE(run.find("/Mexico/Independencia/Ceremony")->activeSelf());
    EXPECT_FALSE(GameState::Instance()->MainCameraGame->activeSelf());
    EXPECT_TRUE(run.find("/CeremonyCanvas")->activeSelf());
    run.tw->stepSeconds(9.0f);
    EXPECT_TRUE(event->isComplete);
    EXPECT_FALSE(event->isInProgress);
    EXPECT_FALSE(run.find("/Mexico/Independencia/Ceremony")->activeSelf());
    EXPECT_TRUE(GameState::Instance()->MainCameraGame->activeSelf());
    EXPECT_FALSE(GameState::Instance()->playerisOnEvent);
}

} // namespace
} // namespace veradell::test
