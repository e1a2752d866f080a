#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/ui/Text.h"
#include "game/core/CharacterGenere.h"

#include <string>
#include <vector>

namespace veradell::game {

class CosmeticsNPC;
class HeadIk;
class NPCnav;
class RagdollHelper;

// A townsperson: filled from its roster record by the spawner, dressed from
// the cosmetics catalogue at start, then driven by its spawner each frame
// and physics step; it has no frame callback of its own.
class NPCcontroller : public engine::ComponentOf<NPCcontroller> {
public:
    enum class NPCmode { AI = 0, Stand = 1, Dancing = 2 };
    enum class NPCtype { Student = 0, Teacher = 1, People = 2 };

    static constexpr const char* AnimatorString_Kiss = "Kiss";

    engine::Ref<engine::CharacterCapsule> controller;
    engine::Ref<engine::AnimationController> Animator;
    bool canInteract = true;
    std::string nameString;
    int idNPC = 0;
    int CosmeticID = 0;
    int CosmeticIDHat = 0;
    engine::Ref<engine::SceneObject> PrimaryHair;
    CharacterGenere nPCGenere = CharacterGenere::Girl;
    NPCmode mode = NPCmode::AI;
    NPCtype type = NPCtype::Student;
    bool playerStay = false;
    bool isFollowPlayer = false;
    bool isConversation = false;
    bool hasEvent = false;
    int EventID = 0;
    engine::Ref<engine::SceneObject> EventGame;
    bool canWalk = false;
    bool canWalkRun = false;
    float acceleration = 10.0f;
    float walkSpeed = 2.0f;
    float jogSpeed = 4.0f;
    float sprintSpeed = 6.0f;
    float maxHorizontalSpeed = 1.0f;
    float targetHorizontalSpeed = 0.0f;
    float currentHorizontalSpeed = 0.0f;
    float currentVerticalSpeed = 0.0f;
    engine::Vec3 moveVector;
    engine::Vec3 value;
    float rotationSmoothing = 15.0f;
    bool orientRotationToMovement = true;
    engine::Quat rotation;
    engine::Ref<::veradell::game::RagdollHelper> helper;
    engine::Ref<::veradell::game::NPCnav> NPCnav;
    engine::Ref<engine::SceneObject> panelTextoCanvas;
    engine::Ref<engine::SceneObject> panelButtons;
    engine::Ref<engine::SceneObject> btnCloseConversationInner;
    engine::Ref<engine::SceneObject> panelButtonsEvent;
    engine::Ref<engine::Transform> panelTexto;
    engine::Ref<engine::Text> nombre;
    engine::Ref<engine::Text> conversation;
    engine::Ref<engine::SceneObject> PlayerGame;
    engine::Ref<engine::Transform> firtsPlaces;
    engine::Ref<engine::Transform> CurrentPlaces;
    engine::Ref<engine::SceneObject> Player;
    bool isLive = true;
    engine::Ref<::veradell::game::CosmeticsNPC> cosmeticsNPC;
    engine::Ref<engine::SceneObject> HeadBase;
    engine::Ref<engine::SceneObject> HatBase;
    engine::Ref<engine::SceneObject> HairNew;
    engine::Ref<engine::SceneObject> Hat;
    engine::Vec3 oldEulerAngles;
    // The seasonal event components this NPC offers; only the first is used.
    std::vector<engine::Ref<engine::Component>> SeasonEvents;
    bool isSeasonEvent = false;
    engine::Ref<::veradell::game::HeadIk> HeadIk;
    std::string conversationID;
    bool canLookAtPlayer = true;
    bool canNPCFollowePlayer = true;
    float distanceForTalking = 2.5f;
    engine::Ref<engine::SceneObject> RightHand;

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    // Dresses the NPC from the catalogue and starts a dancer dancing.
    void onStart() override;
    // The player coming near, staying and leaving: the NPC stops (an AI one
    // drops its way and faces the player) and walks on when the player goes,
    // closing an open conversation. An attacking item that strikes it
    // within reach knocks it down into a ragdoll.
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // The talk-input check, run by the spawner each frame: F, "Talk" or the
    // input state's action3 near the NPC opens its conversation.
    void ManualActionUpdate();
    // The movement step, run by the spawner each physics step: walks by the
    // velocity NPCnav handed over and turns toward a nearby player.
    void UpdateActionManual();
    // Toggles following the player inside an open conversation (at most five
    // followers; a refused request closes it too), and plays the menu click
    // in every case.
    void FollowMe();
    // Switches the navigation agent and NPCnav on or off together.
    void AIDisableEnable(bool action);
    void StopDancing();
    // Stands a knocked-down NPC up again: capsule back, alive, the ragdoll
    // blended back into the get-up that matches how it lies.
    void ReviveNPC();

    // The conversation, defined in NPCConversation.cpp: the shared panel
    // filled and bound to this NPC, and its buttons' handlers.
    void GetPanelText();
    void ConversationNPC();               // Talk
    void KissPlayerNPC();                 // Kiss
    void Dance_Action();                  // Dances
    void EventConversation();             // Event
    void Close_Converstation();           // Bye
    void CloseCurrentConversation();      // OK
    void StartEvent();                    // Yes
    void CloseCurrentConversationEvent(); // No
    // Switches the on-screen touch controls on or off.
    void InputCameraPlayer(bool action);

    // The most NPCs that follow the player at once.
    static constexpr int kMostFollowers = 5;
    // How near an attacking item must be to knock the NPC down, in metres.
    static constexpr float kKnockDownReach = 2.3f;

private:
    void dressHair(const CosmeticsNPC& catalogue);
    void dressHat(const CosmeticsNPC& catalogue);
    void turnToward(engine::Quat goal, float factor);
    void faceThePlayer(float step);
    void knockDown(engine::SceneObject& weapon);
    bool liesFaceUp() const;

    engine::Vec3 m_hipsFront; // the body's front in the hips' own axes
};

} // namespace veradell::game
