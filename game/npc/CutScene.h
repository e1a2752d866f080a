#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

class ClassRoomManager;
class MenuGame;

// Receives the end-of-animation events of the menu's intro cut-scene and of
// the classes.
class CutScene : public engine::ComponentOf<CutScene> {
public:
    engine::Ref<engine::SceneObject> Camera; // the cut-scene camera
    engine::Ref<MenuGame> menuGame;
    engine::Ref<::veradell::game::ClassRoomManager> ClassRoomManager;

    // Hides the camera; 1 also starts play and ends the cut-scene's object.
    // A failure falls back to the menu.
    void DetecFinish(int finish);
    void DetecFinishClass(int ea);
};

} // namespace veradell::game
