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
#include <string_view>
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

    // Rows of limitesItem, and the lists they lock.
    static constexpr int kBodiesRow = 0;
    static constexpr int kWingsRow = 1;
    static constexpr int kHairRow = 2;
    static constexpr int kHatsRow = 3;

    // Fields of view that frame a body on the stage from the front and from behind.
    static constexpr float kFrontFieldOfView = 60.0f;
    static constexpr float kBackFieldOfView = 60.0f;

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
    // For the current gender: the entries of a row's list, the one shown, and
    // the highest one reachable under the row's lock.
    int entryCount(int row) const;
    int entryIndex(int row) const;
    int lastUnlocked(int row) const;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

private:
    struct Attachment;

    Character* currentMotor() const;
    // The current gender's column of limitesItem.
    std::size_t column() const;
    // The menu click, through the hub when there is one.
    void click();
    // The templates of the NPC cosmetics' child collection of that name.
    std::vector<engine::Ref<engine::SceneObject>> cosmetics(std::string_view collection) const;
    void appendHairTemplates();
    // For a girl: the current body's built-in hair becomes hair entry 0, shown or hidden.
    void AddFirtsHair(bool status);
    void redress();
    void change(const Attachment& kind, int direction);
    void attach(const Attachment& kind, Character& motor);
    // The sky follows the player and renders for the hub's game camera.
    void followWithTheSky(engine::SceneObject& body);
    void putOnStage(engine::SceneObject* body, engine::Vec3 spot, engine::Quat rotation);
    void place(engine::SceneObject& body, engine::Vec3 position);
};

} // namespace veradell::game
