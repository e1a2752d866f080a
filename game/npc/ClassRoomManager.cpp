/*
 * Runs one class at a time from shared state: StartClass frames the camera, hides the town's
 * people, fills NPCTEMP with pupils and triggers the animation. StopClass uses isOnClass to decide
 * whether there are pupils to remove, then shows the town's people again. The helpers report bad
 * set-up by throwing, and the public methods catch and log it.
 */
#include "game/npc/ClassRoomManager.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/interaction/ChairSystem.h"
#include "game/menu/MenuGame.h"
#include "game/npc/ClassRoom.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace veradell::game {

namespace {

template <class T>
const T& at(const std::vector<T>& list, int index, const char* what) {
    // The index is checked while still signed, because a negative one cast to size_t would become
    // a huge position. With three entries 0 to 2 pass, and 3 throws "classRooms has no entry 3",
    // which StartClass logs.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range(std::string(what) + " has no entry " + std::to_string(index));
    return list[static_cast<std::size_t>(index)];
}

} // namespace

void ClassRoomManager::onStart() { StartClass(0); }

void ClassRoomManager::StartClass(int idclassroom) {
    try {
        placeCamera(idclassroom);
        showTownPeople(false);
        seatPupils(idclassroom);
        isOnClass = true;
        currentclassid = idclassroom;
        // StarAnimation catches its own failures, so a missing controller is logged there and the
        // class still counts as running, which lets StopClass clear it.
        StarAnimation(idclassroom);
    } catch (const std::exception& error) {
        engine::Log::info(error.what());
    }
}

// The camera takes the anchor's world pose, so an anchor under a moved or
// turned parent frames the class as it was authored.
void ClassRoomManager::placeCamera(int idclassroom) {
    engine::SceneObject& anchor = *at(ClassRoomCutscene, idclassroom, "ClassRoomCutscene");
    engine::Transform& camera = CameraCutScenes->transform();
    // Parenting comes before the two local setters, since zero and identity mean the anchor's own
    // pose only once the anchor is the parent.
    camera.setParent(&anchor.transform(), false);
    camera.setLocalPosition(engine::Vec3::zero());
    camera.setLocalRotation(engine::Quat::identity());
    CameraCutScenes->setActive(true);
}

void ClassRoomManager::seatPupils(int idclassroom) {
    const ClassRoom& room = *at(classRooms, idclassroom, "classRooms");
    // One slot per chair, so NPCTEMP[i] is the pupil on ChairsAviable[i]; a slot stays null until
    // its pupil exists.
    NPCTEMP.assign(room.ChairsAviable.size(), nullptr);
    for (std::size_t i = 0; i < room.ChairsAviable.size(); ++i) {
        auto* chair = room.ChairsAviable[i]->getComponent<ChairSystem>();
        if (!chair) throw std::runtime_error(room.ChairsAviable[i]->name() + " has no ChairSystem");
        const engine::Transform& seat = chair->placesSIT->transform();
        const bool girl = engine::Random::range(0, 2) == 1;
        // The offset is added in world space and ignores the seat's rotation: a seat at x = 2 puts
        // a boy at 2.5 whichever way the chair faces.
        const engine::Vec3 position = girl ? seat.position() : seat.position() + engine::Vec3(kBoyOffsetX, 0.0f, 0.0f);
        engine::SceneObject& pupil = world().instantiate(girl ? *GirlNPC : *BoyNPC, position, seat.rotation());
        NPCTEMP[i] = pupil;
        pupil.setActive(true);
    }
}

void ClassRoomManager::StarAnimation(int id) {
    try {
        auto* animator = ClassRoomCutScenes->getComponent<engine::AnimationController>();
        if (!animator) throw std::runtime_error(ClassRoomCutScenes->name() + " has no animation controller");
        // The trigger name is built from the class id, so class 2 needs a trigger called "Class2"
        // in the controller.
        animator->setTrigger("Class" + std::to_string(id));
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
}

void ClassRoomManager::StopClass() {
    try {
        if (isOnClass) {
            for (const engine::Ref<engine::SceneObject>& pupil : NPCTEMP)
                if (pupil) world().destroy(*pupil);
            NPCTEMP.clear();
            isOnClass = false;
        }
        // Outside the test, so the town's people return even when no class is marked as running.
        showTownPeople(true);
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
}

void ClassRoomManager::showTownPeople(bool show) { Menu->NPC->setActive(show); }

void ClassRoomManager::describe(engine::FieldWriter& out) const {
    out.boolean("isOnClass", isOnClass);
    out.integer("currentclassid", currentclassid);
    out.integer("NPCTEMP", static_cast<int>(NPCTEMP.size()));
}

} // namespace veradell::game
