#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"
#include "game/core/CharacterGenere.h"

#include <array>
#include <functional>
#include <vector>

namespace Tovrel::Camera {
class CameraTest;
}

namespace veradell::game {

class Character;

// The character creator: shows the student bodies on a stage in front of its
// camera, steps through the bodies, hair, hats and wings or backpacks, keeps
// the last entries of each list locked until AdsCharcter(), and hands the
// chosen body to the game as the player when play starts. It stores nothing:
// the choices live in the bodies and the copies attached to them.
class CharacterSelector : public engine::ComponentOf<CharacterSelector> {
public:
    engine::Ref<engine::SceneObject> girl; // its children are the girl bodies
    engine::Ref<engine::SceneObject> boy;  // its children are the boy bodies
    engine::Ref<engine::SceneObject> gui;  // the creator's controls for girls
    engine::Ref<engine::SceneObject> bui;  // and for boys
    std::array<engine::Ref<engine::Button>, 2> GenderButton;
    std::vector<engine::Ref<engine::SceneObject>> girls;
    std::vector<engine::Ref<engine::SceneObject>> boys;
    CharacterGenere currentGender = CharacterGenere::Girl;
    int sw = 0; // 0 girl, 1 boy
    int posgirl = 0;
    int posboy = 0;
    int currentGirlhair = 0;
    int currentBoyhair = 0;
    int currentGirlHat = 0;
    int currentBoyHat = 0;
    int currentWingGirl = 0;
    int currentWingBoy = 0;
    // The NPC cosmetics' collections: its children "HairsCollection" and
    // "HatsCollection" hold the hair and hat templates the NPCs also wear.
    engine::Ref<engine::SceneObject> CosmeticsNPC;
    engine::Ref<engine::SceneObject> WingsCollection; // its children are the wings and backpack templates
    std::vector<engine::Ref<engine::SceneObject>> girlsHairCollection;
    std::vector<engine::Ref<engine::SceneObject>> HatsGirl;
    std::vector<engine::Ref<engine::SceneObject>> girlsWings;
    // Lock limits, rows: bodies, wings or backpacks, hair, hats; columns: girl, boy.
    std::array<std::array<int, 2>, 4> limitesItem{{{3, 1}, {3, 3}, {7, 2}, {13, 15}}};
    engine::Vec3 posGirlOriginal;
    engine::Quat rotationGirlOriginal;
    engine::Vec3 posBoyOriginal;
    engine::Quat rotationBoyOriginal;
    // The menu's ActiveMenu, wired by the scene; called with true at play.
    std::function<void(bool)> MenuGame;
    engine::Ref<::Tovrel::Camera::CameraTest> cameratest;
    engine::Ref<engine::SceneObject> camaraSelector;
    engine::Ref<engine::SceneObject> lastCharacter;

    // The built-in hair every girl body carries.
    static constexpr const char* kBuiltInHair = "f02_schoolwear_200_h_hair_s";

    void SwitchCharacter(int gender);
    void ChangeBody(int direction);
    // 1 next, 0 previous, -1 dresses the current body with the current entry.
    void ChangeHair(int direction);
    void ChangeHat(int direction);
    void ChangeAccesories(int direction);
    void AdsCharcter();
    void PlayGame();
    void ResetPositionPlay();
    void SetPositionCurrentCharacter(engine::SceneObject& destination);
    void EnableCharacter(bool action);
    void ResetItemSelected();
    void RestoreCurrentHair();
    // Turns and moves the creator camera over `time` seconds (0: at once).
    void CameraPosition(engine::Vec3 position, engine::Vec3 rotation, float FieldOfView, float time);

    // The body being edited; null before start or when its list is empty.
    engine::SceneObject* currentBody() const;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
};

} // namespace veradell::game
