#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Text.h"

#include <string>

namespace veradell::game {

class CamaraPlayer;

// The conversation of an older NPC, one that walks with the character motor
// steered by CharacterIA. It shares the newer conversation's panel and text
// keys but moves the player's conversation camera (CamaraPlayer), whose
// isinConversation keeps to one conversation at a time. It has no kiss, no
// follower limit and no seasonal events; CharacterHit clears isLive.
class NPCInteraction : public engine::ComponentOf<NPCInteraction> {
public:
    enum class NPCGenere { Girl = 0, Boy = 1 };
    enum class NPCmode { AI = 0, Stand = 1 };

    engine::Ref<engine::SceneObject> NPC;
    NPCGenere nPCGenere = NPCGenere::Girl;
    engine::Ref<CamaraPlayer> camaraScript;
    NPCmode mode = NPCmode::AI;
    engine::Ref<engine::NavAgent> npcNav;
    bool playerStay = false;
    engine::Ref<engine::SceneObject> CamaraPosition;
    bool isConversation = false;
    engine::Ref<engine::SceneObject> canvasConversation;
    engine::Ref<engine::Transform> panelTexto;
    engine::Ref<engine::Text> nombre;
    engine::Ref<engine::Text> conversation;
    std::string nameString;
    std::string idNPC = "0";
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> PlayerGame;
    engine::Quat rotation;
    bool isFollowPlayer = false;
    engine::Ref<engine::Transform> firtsPlaces;
    engine::Ref<engine::SceneObject> panelTextoCanvas;
    engine::Ref<engine::SceneObject> panelButtons;
    engine::Ref<engine::SceneObject> btnCloseConversationInner;
    engine::Ref<engine::SceneObject> panelButtonsEvent;
    bool hasEvent = false;
    int EventID = 0;
    // The collection challenge's object. Yes only activates it: the challenge
    // starts itself from there once its component is built.
    engine::Ref<engine::SceneObject> EventGame;
    bool isLive = true;

    void describe(engine::FieldWriter& out) const override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // Turns toward a nearby player and opens the conversation on F or Talk.
    void onFrame() override;

    // Finds the panel's parts on canvasConversation, binds its buttons to
    // this NPC and fills the name and a greeting.
    void getPanelText();
    void ConversationNPC();               // Talk
    void FollowMe();                      // Follow
    void Dance_Action();                  // Dances
    void Close_Converstation();           // Bye
    void CloseCurrentConversation();      // OK
    void EventConversation();             // Event
    void StartEvent();                    // Yes
    void CloseCurrentConversationEvent(); // No
    void AIDisableEnable(bool action);

private:
    void openConversation();
    void closeConversation();
    void enablePlayerDriver(bool enabled);
    void showFollowLabel();
    void setFollowTarget(engine::Transform* target, float speed);
};

} // namespace veradell::game
