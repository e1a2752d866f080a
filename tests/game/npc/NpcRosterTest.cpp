/*
 * Checks the way from roster text to NPCs standing in the world, in two halves. The
 * NpcRosterFileTest cases parse text and look at the records and the log: a faulty record costs
 * only itself, while a broken file or list yields none. The NpcSpawnTest cases put records
 * straight into a roster, let a spawner turn them into objects, and look at order, rotation,
 * events, clothing and the frame loops. Both halves use the log as evidence, so an empty log is
 * itself a check that nothing was refused.
 */
#include "game/npc/NpcFixture.h"

#include "game/npc/NPCConfiguration.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using game::CharacterGenere;
using game::NPCcontroller;
using game::NPCData;
using game::parseNPCConfiguration;

// Puts the record under test between two good ones, which makes its index 1. The good record after
// it shows that reading goes on past a fault. Both commas are supplied here, so the middle text
// must bring none.
std::string girlsFile(const std::string& middle) {
    return R"({"npcGirls": [
        {"nameKey": 1, "name": "Ana", "initPosition": [1, 0, 2]},
        )" +
           middle + R"(,
        {"nameKey": 3, "name": "Eva", "initPosition": [3, 0, 2]}]})";
}

TEST(NpcRosterFileTest, aRecordWithAWrongFieldIsSkippedAndNamedWhileTheOthersAreRead) {
    // Each record has a single fault, and the message gives its list, index, name and field. The
    // last entry, 7, is no object and so has no name to quote. Field names are matched by case:
    // "cosmeticID" is refused although "CosmeticID" is a known field.
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        {R"({"name": "Bad", "initPosition": [0, 0, 0]})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"nameKey\" is missing; record skipped"},
        {R"({"nameKey": 2, "name": "Bad"})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"initPosition\" is missing; record skipped"},
        {R"({"nameKey": "2", "name": "Bad", "initPosition": [0, 0, 0]})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"nameKey\" is not a whole number; record skipped"},
        {R"({"nameKey": 2, "name": "Bad", "initPosition": [0, 0]})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"initPosition\" is not an array of 3 numbers; record skipped"},
        {R"({"nameKey": 2, "name": "Bad", "initPosition": [0, 0, 0], "canLookAtPlayer": 1})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"canLookAtPlayer\" is not true or false; record skipped"},
        {R"({"nameKey": 2, "name": "Bad", "initPosition": [0, 0, 0], "CosmeticID": -1})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"CosmeticID\" is out of range (-1, not 0 to 1000000); record "
         "skipped"},
        {R"({"nameKey": 2, "name": "Bad", "initPosition": [0, 0, 0], "distanceForTalking": -0.5})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"distanceForTalking\" is out of range (-0.5); record skipped"},
        {R"({"nameKey": 2, "name": "Bad", "initPosition": [0, 0, 0], "gender": "Cat"})",
         "roster.json: npcGirls[1] (\"Bad\"): field \"gender\" is neither \"Boy\" nor \"Girl\"; record skipped"},
        {R"({"nameKey": 2, "name": "Bad", "initPosition": [0, 0, 0], "cosmeticID": 1})",
         "roster.json: npcGirls[1] (\"Bad\"): unknown field \"cosmeticID\"; record skipped"},
        {R"(7)", "roster.json: npcGirls[1]: is not an object; skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // A world for each case gives each its own log, which the count of messages below depends
        // on.
        GameTestWorld tw;
        const auto roster = parseNPCConfiguration(girlsFile(c.record), "roster.json");
        ASSERT_EQ(roster.npcGirls.size(), 2u);
        EXPECT_EQ(roster.npcGirls[0].name, "Ana");
        EXPECT_EQ(roster.npcGirls[1].name, "Eva");
        EXPECT_TRUE(tw.log().containsExactly(c.message));
        // A bad field ends in "record skipped" and a non-object in "; skipped". Neither text
        // contains the other, so the sum counts each message once, and 1 means the good records
        // caused none.
        EXPECT_EQ(tw.log().count("record skipped") + tw.log().count("; skipped"), 1u);
    }
}

TEST(NpcRosterFileTest, aMinimalRecordKeepsEveryDefaultAndAFullOneIsReadWhole) {
    GameTestWorld tw;
    const auto roster = parseNPCConfiguration(R"({"npcBoy": [
        {"nameKey": 0, "initPosition": [1, 2, 3]},
        {"nameKey": 4, "name": "Leo", "isEnable": false, "gender": "Girl", "initPosition": [0, 0, 0],
         "rotationInit": [0, 1, 0, 0], "CosmeticID": 2, "CosmeticIDHat": 1, "BodySkinColor": 3, "hasEvent": true,
         "hasEventSeason": true, "eventId": 1, "conversationID": "leo", "FrontArea": 0.5,
         "canLookAtPlayer": false, "canNPCFollowePlayer": false, "distanceForTalking": 0}]})",
                                              "roster.json");
    ASSERT_EQ(roster.npcBoy.size(), 2u);
    EXPECT_TRUE(roster.npcGirls.empty());
    const NPCData& plain = roster.npcBoy[0];
    EXPECT_EQ(plain.initPosition, Vec3(1.0f, 2.0f, 3.0f));
    // A quaternion's dot product with itself is zero only if all four parts are zero. That is the
    // value a record without a rotation keeps, and the spawner turns it into no rotation.
    EXPECT_EQ(Quat::dot(plain.rotationInit, plain.rotationInit), 0.0f);
    EXPECT_TRUE(plain.isEnable);
    EXPECT_EQ(plain.gender, NPCData::Gender::Boy);
    EXPECT_TRUE(plain.canLookAtPlayer);
    EXPECT_TRUE(plain.canNPCFollowePlayer);
    EXPECT_FLOAT_EQ(plain.distanceForTalking, 2.5f);
    const NPCData& full = roster.npcBoy[1];
    EXPECT_FALSE(full.isEnable);
    // The record stands in npcBoy and still reads as Girl: the parser keeps the field as written
    // and does not fit it to the list.
    EXPECT_EQ(full.gender, NPCData::Gender::Girl);
    EXPECT_EQ(full.rotationInit, Quat(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(full.CosmeticID, 2);
    EXPECT_EQ(full.BodySkinColor, 3);
    EXPECT_TRUE(full.hasEvent && full.hasEventSeason);
    EXPECT_EQ(full.eventId, 1);
    EXPECT_EQ(full.conversationID, "leo");
    EXPECT_FLOAT_EQ(full.FrontArea, 0.5f);
    EXPECT_FALSE(full.canLookAtPlayer || full.canNPCFollowePlayer);
    // Zero is the lowest distance accepted; -0.5 is refused as out of range in the test of faulty
    // records.
    EXPECT_FLOAT_EQ(full.distanceForTalking, 0.0f);
    // The first record has no name, so the empty log also shows that a name is optional.
    EXPECT_TRUE(tw.log().entries().empty());
}

TEST(NpcRosterFileTest, aBrokenFileOrListIsNamedAndGivesNoRecords) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"npcGirls": [)", "roster.json: not valid JSON"},
        {R"([1, 2])", "roster.json: the top level is not an object"},
        {R"({"npcGirls": {"nameKey": 1}})", "roster.json: \"npcGirls\" is not an array of records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameTestWorld tw;
        const auto roster = parseNPCConfiguration(c.text, "roster.json");
        // A fault at this level leaves both lists empty, unlike a faulty record, which leaves its
        // neighbours in place.
        EXPECT_TRUE(roster.npcGirls.empty() && roster.npcBoy.empty());
        // Only a part of the message is looked for, so further detail may follow it.
        EXPECT_TRUE(tw.log().contains(c.message));
    }
}

TEST(NpcRosterFileTest, theShippedRostersReadWithoutAnError) {
    // The numbers are girls and boys together and must be changed along with the roster files when
    // a person is added or removed.
    for (const auto& [file, people] : {std::pair{"npcs/town.json", 23u}, std::pair{"npcs/yard.json", 5u}}) {
        SCOPED_TRACE(file);
        GameTestWorld tw;
        const auto roster = game::loadNPCConfiguration(file);
        EXPECT_EQ(roster.npcGirls.size() + roster.npcBoy.size(), people);
        EXPECT_TRUE(tw.log().entries().empty());
    }
}

// A test that spawns fills the roster, calls spawner() and then steps the world. The spawning
// happens in that step, so npcs stays empty until then.
class NpcSpawnTest : public NpcWorld, public ::testing::Test {};

TEST_F(NpcSpawnTest, girlsSpawnFirstThenBoysEachFromItsListsTemplate) {
    NPCData misfiled = record(2, "Misfiled");
    // This record says Boy and disabled but stands in the girls' list. It is expected as an active
    // girl all the same: the list decides the template, and isEnable does not hold back the
    // spawning.
    misfiled.gender = NPCData::Gender::Boy;
    misfiled.isEnable = false;
    roster.npcGirls = {record(1, "Ana"), misfiled};
    // The keys run 5, then 3, to show that the order of the list is kept and not sorted by key.
    roster.npcBoy = {record(5, "Leo"), record(3, "Max")};
    auto& manager = spawner();
    EXPECT_FALSE(manager.wasInit);
    tw.step();
    ASSERT_EQ(manager.npcs.size(), 4u);
    EXPECT_TRUE(manager.wasInit);
    const struct {
        // The name is made from the list and the key, not from the record's own name: key 1 among
        // the girls gives "npcgirlname1", not "Ana".
        const char* name;
        int id;
        CharacterGenere gender;
    } expected[] = {{"npcgirlname1", 1, CharacterGenere::Girl},
                    {"npcgirlname2", 2, CharacterGenere::Girl},
                    {"npcboyname5", 5, CharacterGenere::Boy},
                    {"npcboyname3", 3, CharacterGenere::Boy}};
    for (std::size_t i = 0; i < 4; ++i) {
        const NPCcontroller& npc = npcOf(manager.npcs[i]);
        EXPECT_EQ(npc.nameString, expected[i].name);
        EXPECT_EQ(npc.idNPC, expected[i].id);
        EXPECT_EQ(npc.nPCGenere, expected[i].gender);
        EXPECT_EQ(npc.EventID, 7);
        EXPECT_TRUE(manager.npcs[i]->activeInHierarchy());
        EXPECT_EQ(manager.npcs[i]->transform().parent(), &manager.objectCollections->transform());
    }
}

TEST_F(NpcSpawnTest, theRecordsRotationSpawnsAsAUnitRotationAndTheZeroOneAsNone) {
    // An all-zero quaternion has no direction to normalise, so it becomes the identity. (0, 2, 0,
    // 0) has length 2 and is divided down to (0, 1, 0, 0). The third has 0.36 + 0.64 = 1 and
    // passes unchanged.
    const struct {
        Quat stored;
        Quat spawned;
    } cases[] = {{Quat(0.0f, 0.0f, 0.0f, 0.0f), Quat::identity()},
                 {Quat(0.0f, 2.0f, 0.0f, 0.0f), Quat(0.0f, 1.0f, 0.0f, 0.0f)},
                 {Quat(0.0f, 0.6f, 0.0f, 0.8f), Quat(0.0f, 0.6f, 0.0f, 0.8f)}};
    for (const auto& c : cases) {
        NPCData data = record(1);
        data.rotationInit = c.stored;
        data.initPosition = {1.0f, 0.0f, -2.0f};
        roster.npcGirls.push_back(data);
    }
    auto& manager = spawner();
    tw.step();
    ASSERT_EQ(manager.npcs.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Quat q = manager.npcs[i]->transform().rotation();
        // For two unit quaternions a dot product of 1 means the same rotation. It also catches a
        // missing normalisation: (0, 2, 0, 0) left as stored would give 2.
        EXPECT_NEAR(Quat::dot(q, cases[i].spawned), 1.0f, 1e-5f) << i;
        EXPECT_EQ(manager.npcs[i]->transform().position(), Vec3(1.0f, 0.0f, -2.0f));
    }
}

TEST_F(NpcSpawnTest, aDisabledSpawnerSpawnsWhenFirstEnabledAndNeverAgain) {
    roster.npcGirls = {record(1), record(2)};
    // Key 1 appears in both lists, and both records spawn.
    roster.npcBoy = {record(1)};
    auto& manager = spawner(false);
    tw.step(3);
    EXPECT_TRUE(manager.npcs.empty());
    EXPECT_FALSE(manager.wasInit);
    manager.setEnabled(true);
    tw.step();
    EXPECT_EQ(manager.npcs.size(), 3u);
    manager.setEnabled(false);
    tw.step();
    manager.setEnabled(true);
    tw.step();
    // Two girls and one boy make 3, and enabling again adds none. The children are counted as
    // well, so that a copy made but not listed would show.
    EXPECT_EQ(manager.npcs.size(), 3u);
    EXPECT_EQ(manager.objectCollections->transform().childCount(), 3u);
}

TEST_F(NpcSpawnTest, anEventOutsideTheListLeavesThatNpcInactiveAndTheRestSpawn) {
    SceneObject& event = tw->createObject("Challenge");
    NPCData offers = record(2, "Offers");
    offers.hasEvent = true;
    NPCData outside = record(3, "Outside");
    outside.hasEvent = true;
    // The list below has one entry, so 0 is the only index inside it and 1 is the first outside.
    outside.eventId = 1;
    NPCData seasonOnly = record(4, "SeasonOnly");
    // This record has the season flag without hasEvent. As long as EventsList has an entry, its
    // NPC still comes out with hasEvent set, but with no event object.
    seasonOnly.hasEventSeason = true;
    roster.npcGirls = {record(1), offers, outside, seasonOnly};
    auto& manager = spawner();
    manager.EventsList = {event};
    tw.step();
    // Outside is missing here, so npcs[2] is SeasonOnly. Its copy was made before the event was
    // refused and stays under the root, switched off, which is why there are four children and why
    // child 2 is inactive. Indices in npcs and among the children differ from there on.
    ASSERT_EQ(manager.npcs.size(), 3u);
    EXPECT_FALSE(npcOf(manager.npcs[0]).hasEvent);
    EXPECT_EQ(npcOf(manager.npcs[1]).EventGame.get(), &event);
    EXPECT_TRUE(npcOf(manager.npcs[2]).hasEvent);
    EXPECT_FALSE(npcOf(manager.npcs[2]).EventGame);
    EXPECT_TRUE(tw.log().containsExactly("NPC \"Outside\" not spawned: eventId 1 is outside EventsList (1 entries)"));
    EXPECT_EQ(manager.objectCollections->transform().childCount(), 4u);
    EXPECT_FALSE(manager.objectCollections->transform().child(2)->object().activeSelf());
}

TEST_F(NpcSpawnTest, aSeasonalRecordWithoutEventsOffersNothing) {
    NPCData seasonOnly = record(1);
    seasonOnly.hasEventSeason = true;
    roster.npcBoy = {seasonOnly};
    // No EventsList is given here; that is the only difference that matters from the season-only
    // record of the test before, which did get hasEvent.
    auto& manager = spawner();
    tw.step();
    ASSERT_EQ(manager.npcs.size(), 1u);
    EXPECT_FALSE(npcOf(manager.npcs[0]).hasEvent);
}

TEST_F(NpcSpawnTest, theRecordFillsTheNpcAndOnlyAPositiveFrontAreaMovesTheTrigger) {
    NPCData front = record(1);
    front.FrontArea = 0.8f;
    front.conversationID = "ana";
    front.canLookAtPlayer = false;
    front.canNPCFollowePlayer = false;
    front.distanceForTalking = 4.0f;
    roster.npcGirls = {front, record(2)};
    auto& manager = spawner();
    tw.step();
    ASSERT_EQ(manager.npcs.size(), 2u);
    const NPCcontroller& filled = npcOf(manager.npcs[0]);
    EXPECT_EQ(filled.conversationID, "ana");
    EXPECT_FALSE(filled.canLookAtPlayer || filled.canNPCFollowePlayer);
    EXPECT_FLOAT_EQ(filled.distanceForTalking, 4.0f);
    // FrontArea replaces only the z of the centre. The 0.2 and 1.0 are the template's own, as the
    // second NPC shows.
    EXPECT_EQ(manager.npcs[0]->getComponent<CapsuleCollider>()->center, Vec3(0.2f, 1.0f, 0.8f));
    EXPECT_EQ(manager.npcs[1]->getComponent<CapsuleCollider>()->center, Vec3(0.2f, 1.0f, 0.0f));
}

TEST_F(NpcSpawnTest, npcsDressFromTheCatalogueAndBoysWearNoHat) {
    // In both columns 0 means nothing from the catalogue, but the numbers index differently. Hair
    // counts from 1, so boys' hair 1 is HairsNPCBoys[0]. A hat number is the index itself, so hat
    // 2 is HatsNPC[2].
    const struct {
        bool girl;
        int hair;
        int hat;
        const char* hairCopy; // empty: the template's own hair shows
        const char* hatCopy;  // empty: none
    } cases[] = {{true, 0, 0, "", ""},
                 {true, 1, 1, "girlHair1", "hat1"},
                 {true, 2, 2, "girlHair2", "hat2"},
                 {false, 1, 1, "boyHair1", ""},
                 {false, 0, 2, "", ""}};
    for (const auto& c : cases) {
        NPCData data = record(1);
        data.CosmeticID = c.hair;
        data.CosmeticIDHat = c.hat;
        (c.girl ? roster.npcGirls : roster.npcBoy).push_back(data);
    }
    auto& manager = spawner();
    // One step is enough to spawn; the second gives the new NPCs a frame of their own before their
    // clothes are checked.
    tw.step(2);
    ASSERT_EQ(manager.npcs.size(), std::size(cases));
    // Girls spawn first, so the cases are in spawn order already.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const NPCcontroller& npc = npcOf(manager.npcs[i]);
        const bool ownHair = std::string(cases[i].hairCopy).empty();
        // The template's hair must be hidden exactly when a copy is worn, or two heads of hair
        // would show at once.
        EXPECT_EQ(npc.PrimaryHair->activeSelf(), ownHair);
        // A missing copy is read as an empty name, so one comparison covers both the worn and the
        // bare case.
        EXPECT_EQ(npc.HairNew ? npc.HairNew->name() : "", cases[i].hairCopy);
        if (npc.HairNew) {
            EXPECT_EQ(npc.HairNew->transform().parent(), &npc.HeadBase->transform());
            EXPECT_TRUE(npc.HairNew->activeInHierarchy());
        }
        EXPECT_EQ(npc.Hat ? npc.Hat->name() : "", cases[i].hatCopy);
        if (npc.Hat) {
            EXPECT_EQ(npc.Hat->transform().parent(), &npc.HatBase->transform());
        }
        EXPECT_FALSE(npc.cosmeticsNPC);
    }
}

TEST_F(NpcSpawnTest, theCatalogueListsEachCollectionInChildOrder) {
    tw.step();
    auto* catalogue = tw->find("ObjectsCollections")->getComponent<game::CosmeticsNPC>();
    ASSERT_EQ(catalogue->HatsNPC.size(), 3u);
    EXPECT_EQ(catalogue->HatsNPC[2]->name(), "hat2");
    EXPECT_EQ(catalogue->HairsNPC.size(), 2u);
    EXPECT_EQ(catalogue->SpineObjects.size(), 1u);
    EXPECT_EQ(catalogue->HairsNPCBoys[0]->name(), "boyHair1");
    EXPECT_EQ(catalogue->GetArraySize("HairsCollectionBoy"), 2);
    // An unknown collection name counts as an empty one and is not an error.
    EXPECT_EQ(catalogue->GetArraySize("NoSuchCollection"), 0);
}

TEST_F(NpcSpawnTest, onlyNpcsShownWithTheirRootAreDriven) {
    roster.npcGirls = {record(1)};
    auto& manager = spawner();
    tw.step();
    NPCcontroller& npc = npcOf(manager.npcs[0]);
    // With permission to walk and a direction set, the NPC would gain speed in any frame that
    // drives it.
    npc.canWalk = true;
    npc.value = {1.0f, 0.0f, 0.0f};
    // Only the root is switched off. The NPC's own active flag stays on, so a loop that asked for
    // that flag alone would go on driving it.
    manager.objectCollections->setActive(false);
    tw.step(5);
    EXPECT_FLOAT_EQ(npc.currentHorizontalSpeed, 0.0f);
    manager.objectCollections->setActive(true);
    tw.step(5);
    EXPECT_GT(npc.currentHorizontalSpeed, 0.0f);
}

TEST_F(NpcSpawnTest, aDestroyedNpcIsSkippedByTheLoops) {
    roster.npcGirls = {record(1), record(2)};
    auto& manager = spawner();
    tw.step();
    ASSERT_EQ(manager.npcs.size(), 2u);
    tw->destroy(*manager.npcs[0]);
    tw.step(3);
    // The entry stays in the list as an empty reference, and the second NPC does not move up. Code
    // that goes through npcs therefore has to test each entry before using it.
    EXPECT_FALSE(manager.npcs[0]);
    EXPECT_TRUE(tw.log().entries().empty());
}

} // namespace
} // namespace veradell::test
