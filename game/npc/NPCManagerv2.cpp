/*
 * Turns a roster of records into NPCs when it starts and then steps them. Each record goes through
 * GenerateNPC, which instantiates the template, has fill copy the record into the controller and
 * adds the finished copy to npcs. The catalogue is looked up before the first spawn because fill
 * hands it to each controller. The frame and physics steps walk npcs and npcsAnimals through
 * cached component lists and do nothing until wasInit is set.
 */
#include "game/npc/NPCManagerv2.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/animals/AnimalController.h"
#include "game/events/EventSeason.h"
#include "game/events/GameEvent.h"
#include "game/npc/CosmeticsNPC.h"
#include "game/npc/NPCcontroller.h"

#include <stdexcept>
#include <string>

namespace veradell::game {
namespace {

// A record's rotation as a spawn takes it: the zero quaternion of an unset
// record is no rotation, anything else is made unit length.
engine::Quat spawnRotation(engine::Quat stored) { return stored.normalized(); }

// Asks for inactive children too, because fill calls this while the copy is still switched off.
// Solid capsules are passed over, the first trigger wins, and a template without one gives null.
engine::CapsuleCollider* talkVolume(engine::SceneObject& npc) {
    for (auto* capsule : npc.getComponentsInChildren<engine::CapsuleCollider>(true))
        if (capsule->isTrigger) return capsule;
    return nullptr;
}

// Skips those that are gone, and those hidden with their root (the menu's),
// whose capsules must not move.
template <class Driven, typename Each>
void eachActive(const std::vector<engine::Ref<Driven>>& driven, Each each) {
    for (const auto& component : driven)
        if (component && component->object().activeInHierarchy()) each(*component);
}

} // namespace

void NPCManagerv2::describe(engine::FieldWriter& out) const {
    out.boolean("wasInit", wasInit);
    out.integer("npcs", static_cast<int>(npcs.size()));
    out.integer("npcsAnimals", static_cast<int>(npcsAnimals.size()));
    out.integer("EventsList", static_cast<int>(EventsList.size()));
    out.integer("npcGirls", nPCConfiguration ? static_cast<int>(nPCConfiguration->npcGirls.size()) : 0);
    out.integer("npcBoy", nPCConfiguration ? static_cast<int>(nPCConfiguration->npcBoy.size()) : 0);
}

void NPCManagerv2::onStart() {
    if (engine::SceneObject* collections = world().find("ObjectsCollections"))
        m_catalogue = collections->getComponent<CosmeticsNPC>();
    if (nPCConfiguration) {
        const NPCConfiguration& roster = *nPCConfiguration;
        const int girls = static_cast<int>(roster.npcGirls.size());
        const int boys = static_cast<int>(roster.npcBoy.size());
        for (const NPCData& record : roster.npcGirls)
            GenerateNPC(CharacterGenere::Girl, roster.girl.get(), &record, girls);
        for (const NPCData& record : roster.npcBoy) GenerateNPC(CharacterGenere::Boy, roster.boy.get(), &record, boys);
    }
    // Set after both loops and even without a roster: NPCPlaces and NPCRecovery wait for this flag
    // and then read npcs once, so raising it earlier would make them miss NPCs.
    wasInit = true;
}

template <class Driven>
const std::vector<engine::Ref<Driven>>&
NPCManagerv2::driven(const std::vector<engine::Ref<engine::SceneObject>>& objects,
                     std::vector<engine::Ref<Driven>>& cache) {
    if (cache.size() == objects.size()) return cache;
    cache.clear();
    // A missing object or component still gets a null entry. That keeps entry i paired with object
    // i and the lengths equal, so a list with gaps is not looked up again at every step;
    // eachActive and the animal loop skip the nulls.
    for (const auto& object : objects) cache.emplace_back(object ? object->getComponent<Driven>() : nullptr);
    return cache;
}

void NPCManagerv2::onFrame() {
    if (!wasInit) return;
    eachActive(driven(npcs, m_controllers), [](NPCcontroller& npc) { npc.ManualActionUpdate(); });
}

void NPCManagerv2::onPhysicsStep() {
    if (!wasInit) return;
    eachActive(driven(npcs, m_controllers), [](NPCcontroller& npc) { npc.UpdateActionManual(); });
    for (const engine::Ref<AnimalController>& animal : driven(npcsAnimals, m_animals))
        if (animal) animal->UpdateActionManual();
}

void NPCManagerv2::GenerateNPC(CharacterGenere sex, const engine::SceneObject* npcSexModel, const NPCData* nPCData,
                               int /*sizeOfArray*/) {
    // A roster with no template for one sex spawns nobody of that sex and logs nothing.
    if (!npcSexModel || !nPCData) return;
    // Caught per record, so one bad record does not stop the loops in onStart from spawning the
    // rest.
    try {
        engine::Transform* parent = objectCollections ? &objectCollections->transform() : nullptr;
        engine::SceneObject& npc =
            world().instantiate(*npcSexModel, nPCData->initPosition, spawnRotation(nPCData->rotationInit), parent);
        // Kept inactive while it is filled: NPCcontroller::onStart dresses the NPC from its sex
        // and cosmetic numbers and checks SeasonEvents, so all of these must be in place before it
        // runs.
        npc.setActive(false);
        fill(npc, sex, *nPCData);
        npc.setActive(true);
        // Added last, so a copy whose fill threw never gets into the list that the steps and the
        // other components read.
        npcs.emplace_back(npc);
    } catch (const std::exception& failure) {
        engine::Log::error(std::string("NPC \"") + nPCData->name + "\" not spawned: " + failure.what(), this);
    }
}

void NPCManagerv2::fill(engine::SceneObject& npc, CharacterGenere sex, const NPCData& record) {
    auto* controller = npc.getComponent<NPCcontroller>();
    if (!controller) throw std::runtime_error("the template \"" + npc.name() + "\" has no NPCcontroller");
    controller->nPCGenere = sex;
    controller->cosmeticsNPC = m_catalogue;
    // The name is a key built from sex and number: nameKey 7 gives "npcgirlname7" for a girl and
    // "npcboyname7" for a boy.
    controller->nameString =
        (sex == CharacterGenere::Girl ? "npcgirlname" : "npcboyname") + std::to_string(record.nameKey);
    controller->CosmeticID = record.CosmeticID;
    controller->CosmeticIDHat = record.CosmeticIDHat;
    controller->idNPC = record.nameKey;
    controller->setEnabled(true);
    controller->hasEvent = false;
    controller->conversationID = record.conversationID;
    controller->canLookAtPlayer = record.canLookAtPlayer;
    controller->distanceForTalking = record.distanceForTalking;
    controller->canNPCFollowePlayer = record.canNPCFollowePlayer;
    // Zero or less keeps the template's own centre; otherwise only z moves, which shifts the talk
    // volume forward.
    if (record.FrontArea > 0.0f)
        if (engine::CapsuleCollider* volume = talkVolume(npc)) volume->center.z = record.FrontArea;
    // Checks the index once for both uses below. With three entries, eventId 3 throws and the NPC
    // is not spawned. An empty list also throws for hasEvent with eventId 0, but a record with
    // only hasEventSeason is then spawned without an event.
    const bool offersEvent = record.hasEvent || (record.hasEventSeason && !EventsList.empty());
    if (offersEvent && record.eventId >= static_cast<int>(EventsList.size()))
        throw std::out_of_range("eventId " + std::to_string(record.eventId) + " is outside EventsList (" +
                                std::to_string(EventsList.size()) + " entries)");
    // Links both ways: the controller learns its event object, and a GameEvent on that object
    // learns its NPC.
    if (record.hasEvent) {
        controller->hasEvent = true;
        controller->EventGame = EventsList[static_cast<std::size_t>(record.eventId)];
        if (controller->EventGame)
            if (auto* challenge = controller->EventGame->getComponent<GameEvent>()) challenge->NPC = npc;
    }
    // The controller's onStart marks the NPC as a season one when SeasonEvents is not empty, so
    // the entry has to be added while the copy is still inactive.
    if (record.hasEventSeason && !EventsList.empty()) {
        controller->hasEvent = true;
        const engine::Ref<engine::SceneObject>& event = EventsList[static_cast<std::size_t>(record.eventId)];
        if (auto* season = event ? event->getComponent<EventSeason>() : nullptr)
            controller->SeasonEvents.push_back(engine::Ref<engine::Component>(season));
    }
}

} // namespace veradell::game
