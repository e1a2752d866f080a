#pragma once

#include "game/GameTestWorld.h"

#include "engine/physics/CapsuleCollider.h"
#include "game/npc/CosmeticsNPC.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {

// A world with girl and boy NPC templates (each with its own hair, hair and
// hat anchors, a right hand and a talk trigger), a cosmetics catalogue of
// two girl hairs, two boy hairs and three hats, and a spawner to fill.
class NpcWorld {
public:
    NpcWorld() {
        SceneObject& cosmetics = tw->createObject("ObjectsCollections");
        collection(cosmetics, "HairsCollection", {"girlHair1", "girlHair2"});
        collection(cosmetics, "HatsCollection", {"hat0", "hat1", "hat2"});
        collection(cosmetics, "WingsMochilas", {"wings1"});
        collection(cosmetics, "HairsCollectionBoy", {"boyHair1", "boyHair2"});
        cosmetics.addComponent<game::CosmeticsNPC>();
        roster.girl = npcTemplate("GirlTemplate", true);
        roster.boy = npcTemplate("BoyTemplate", false);
    }

    static game::NPCData record(int nameKey, std::string name = "") {
        game::NPCData data;
        data.nameKey = nameKey;
        data.name = std::move(name);
        return data;
    }

    // A spawner for `roster`, enabled or not; it starts at the next frame.
    game::NPCManagerv2& spawner(bool enabled = true) {
        SceneObject& object = tw->createObject("NPCManager");
        auto& manager = object.addComponent<game::NPCManagerv2>();
        manager.nPCConfiguration = std::make_shared<game::NPCConfiguration>(roster);
        manager.objectCollections = tw->createObject("NPC");
        manager.setEnabled(enabled);
        return manager;
    }

    static game::NPCcontroller& npcOf(const Ref<SceneObject>& npc) { return *npc->getComponent<game::NPCcontroller>(); }

    GameTestWorld tw;
    game::NPCConfiguration roster;

private:
    void collection(SceneObject& cosmetics, const char* name, const std::vector<std::string>& entries) {
        SceneObject& list = tw->createObject(name, &cosmetics.transform());
        for (const std::string& entry : entries) tw->createObject(entry, &list.transform()).setActive(false);
    }

    SceneObject& npcTemplate(const char* name, bool isGirl) {
        SceneObject& root = tw->createTemplate(name);
        root.setTag("NPC");
        auto& notice = root.addComponent<CapsuleCollider>();
        notice.isTrigger = true;
        notice.center = {0.2f, 1.0f, 0.0f};
        auto& npc = root.addComponent<game::NPCcontroller>();
        npc.nPCGenere = isGirl ? game::CharacterGenere::Girl : game::CharacterGenere::Boy;
        npc.EventID = 7;
        npc.PrimaryHair = tw->createObject("OwnHair", &root.transform());
        npc.HeadBase = tw->createObject("HeadBase", &root.transform());
        npc.HatBase = tw->createObject("HatBase", &root.transform());
        npc.RightHand = tw->createObject("RightHand", &root.transform());
        return root;
    }
};

} // namespace veradell::test
