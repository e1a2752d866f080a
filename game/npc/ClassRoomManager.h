#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace veradell::game {

class ClassRoom;
class MenuGame;

// Plays a class: the cut-scene camera goes to the classroom's anchor, every
// seat gets a pupil drawn at random from the girl and boy templates, the
// town's people hide and the classroom's animation starts; StopClass, at the
// animation's end, removes the pupils and brings the town's people back.
// Classroom 0 plays when the component starts.
class ClassRoomManager : public engine::ComponentOf<ClassRoomManager> {
public:
    engine::Ref<engine::SceneObject> GirlNPC; // templates of the pupils
    engine::Ref<engine::SceneObject> BoyNPC;
    std::vector<engine::Ref<engine::SceneObject>> NPCTEMP; // the running class's pupils
    std::vector<engine::Ref<ClassRoom>> classRooms;
    engine::Ref<engine::SceneObject> ClassRoomCutScenes;             // its animation controller plays the classes
    std::vector<engine::Ref<engine::SceneObject>> ClassRoomCutscene; // camera anchors, by class id
    engine::Ref<engine::SceneObject> CameraCutScenes;
    bool isOnClass = false;
    int currentclassid = 0;
    engine::Ref<MenuGame> Menu;

    // A boy sits this far along world x from his seat point.
    static constexpr float kBoyOffsetX = 0.5f;

    void StartClass(int idclassroom);
    void StopClass();
    void StarAnimation(int id);

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

private:
    void placeCamera(int idclassroom);
    void seatPupils(int idclassroom);
    void showTownPeople(bool show);
};

} // namespace veradell::game
