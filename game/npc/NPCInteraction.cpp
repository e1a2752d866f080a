/*
 * Lets an NPC notice the player through its trigger volume, turn toward them and hold a talk on
 * the player's own canvas. onTriggerEnter records the player, camera script and canvas; onFrame
 * uses them to turn the NPC and, on a press, calls openConversation, which takes the camera and
 * driver and binds the panel's buttons. Bye, Follow and Yes all end in closeConversation, while
 * walking out of the volume undoes the talk in onTriggerExit. isinConversation on the camera
 * script is shared between NPCs and keeps a second talk from opening.
 */
#include "game/npc/NPCInteraction.h"
#include "game/npc/ConversationPanelParts.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "game/animals/CharacterIA.h"
#include "game/character/camera/CamaraPlayer.h"
#include "game/input/CharacterControllerUser.h"
#include "game/lang/LanguageManager.h"
#include "game/lang/TextoUI.h"
#include "game/npc/NPCConversation.h"
#include "game/npc/NPCEventOffer.h"

#include <string_view>

namespace veradell::game {
namespace {

using engine::SceneObject;

void show(const engine::Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget) widget->text = text;
}

void fire(const engine::Ref<SceneObject>& object, std::string_view trigger) {
    if (!object) return;
    if (auto* animator = object->getComponentInChildren<engine::AnimationController>(true))
        animator->setTrigger(trigger);
}

CharacterIA* brainOf(const engine::Ref<SceneObject>& npc) { return npc ? npc->getComponent<CharacterIA>() : nullptr; }

using conversationPanel::bind;
using conversationPanel::part;
using conversationPanel::textIn;

// F counts when pressed, the virtual Talk button when released.
bool talkPressed() { return engine::Input::getKeyDown(engine::Key::F) || engine::VirtualInput::getButtonUp("Talk"); }

// A random 0 or 1 as text, for the keys that end in one.
std::string coin() { return std::to_string(engine::Random::range(0, 2)); }

} // namespace

void NPCInteraction::describe(engine::FieldWriter& out) const {
    out.boolean("playerStay", playerStay);
    out.boolean("isConversation", isConversation);
    out.boolean("isFollowPlayer", isFollowPlayer);
    out.boolean("isLive", isLive);
}

// An AI-mode NPC has its navigation switched off as soon as the player enters, even if the rest is
// skipped. Player is assigned only when a camera script is found and no talk is running, and a
// live NPC does nothing in onFrame while Player is null.
void NPCInteraction::onTriggerEnter(engine::Collider& other) {
    SceneObject& player = other.object();
    if (!player.compareTag("Player")) return;
    if (mode == NPCmode::AI) AIDisableEnable(false);
    PlayerGame = player;
    camaraScript = player.getComponentInChildren<CamaraPlayer>(true);
    if (!camaraScript || camaraScript->isinConversation) return;
    canvasConversation = camaraScript->CanvasConversation;
    playerStay = true;
    Player = player;
}

void NPCInteraction::onTriggerStay(engine::Collider& other) {
    if (other.object().compareTag("Player")) playerStay = true;
}

// The player's exit resets playerStay and navigation; the rest applies only when the talk was with
// this NPC. The camera and driver are released before camaraScript and Player are cleared, because
// both steps go through those references.
void NPCInteraction::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    playerStay = false;
    if (mode == NPCmode::AI) AIDisableEnable(true);
    if (!isConversation) return;
    if (camaraScript) {
        camaraScript->isinConversation = false;
        camaraScript->returnCamaraPosition();
    }
    enablePlayerDriver(true);
    Player = {};
    isConversation = false;
    engine::Controllers::setTouchControlsEnabled(true);
    camaraScript = {};
}

void NPCInteraction::onFrame() {
    if (!isLive) {
        // Repeated every frame while the NPC is not live, so a target set elsewhere does not last.
        if (CharacterIA* brain = brainOf(NPC)) brain->SetTarget(nullptr);
        return;
    }
    if (!playerStay || !Player || !NPC) return;
    engine::Vec3 toward = Player->transform().position() - NPC->transform().position();
    // With the height removed the NPC turns about the vertical axis only. A player straight above
    // or below leaves almost no direction to normalise, so the last rotation is kept.
    toward.y = 0.0f;
    if (toward.length() > 1e-4f) rotation = engine::Quat::lookRotation(toward.normalized());
    // The blend factor follows frame time: a 0.02 s frame gives 5 x 0.02 = 0.1.
    NPC->transform().setRotation(engine::Quat::slerp(transform().rotation(), rotation, 5.0f * engine::Time::delta()));
    if (!talkPressed() || !camaraScript || camaraScript->isinConversation) return;
    engine::Log::info(
        std::string("[") + (isConversation ? "True" : "False") + "] Se inicia la conversacion con el NPC ", this);
    if (!isConversation) openConversation();
}

// onFrame has already made sure that camaraScript and Player are set. The camera place and canvas
// are checked before any change, so a refused talk leaves camera and driver as they were.
void NPCInteraction::openConversation() {
    if (!CamaraPosition || !canvasConversation) {
        engine::Log::warning("No conversation camera place or panel: the talk opens nothing", this);
        return;
    }
    camaraScript->isinConversation = true;
    enablePlayerDriver(false);
    fire(NPC, "Hi");
    getPanelText();
    camaraScript->setCameraPosition(CamaraPosition->transform().position(), CamaraPosition->transform().rotation());
    fire(Player, "Hi");
    isConversation = true;
    engine::Device::setCursorVisible(true);
}

// Unlike NPCcontroller's version, the event buttons depend on hasEvent alone, and Kiss gets a null
// handler because this NPC has no kiss. Binding again at each opening points the panel at the NPC
// now speaking.
void NPCInteraction::getPanelText() {
    if (!canvasConversation) return;
    const SceneObject& panel = *canvasConversation;
    panelTextoCanvas = part(panel, "P_Conversation");
    panelTexto = panelTextoCanvas ? &panelTextoCanvas->transform() : nullptr;
    conversation = textIn(panel, "P_Conversation/Conversation");
    btnCloseConversationInner = part(panel, "P_Conversation/Button OK");
    nombre = textIn(panel, "P_name/Name");
    panelButtons = part(panel, "Panel_Buttons");
    panelButtonsEvent = part(panel, "Panel_ButtonsEvent");

    bind(panel, "Panel_Buttons/Button Bye", *this, &NPCInteraction::Close_Converstation);
    bind(panel, "Panel_Buttons/Button Dances", *this, &NPCInteraction::Dance_Action);
    bind(panel, "Panel_Buttons/Button Follow", *this, &NPCInteraction::FollowMe);
    bind(panel, "Panel_Buttons/Button Talk", *this, &NPCInteraction::ConversationNPC);
    bind(panel, "P_Conversation/Button OK", *this, &NPCInteraction::CloseCurrentConversation);
    bind(panel, "Panel_Buttons/Button Kiss", *this, nullptr);
    bind(panel, "Panel_Buttons/Button Event", *this, hasEvent ? &NPCInteraction::EventConversation : nullptr);
    bind(panel, "Panel_ButtonsEvent/Button No", *this,
         hasEvent ? &NPCInteraction::CloseCurrentConversationEvent : nullptr);
    bind(panel, "Panel_ButtonsEvent/Button Yes", *this, hasEvent ? &NPCInteraction::StartEvent : nullptr);

    setText(nombre, LanguageManager::GetText(nameString));
    setText(conversation, NPCConversation::greeting());
    if (SceneObject* event = part(panel, "Panel_Buttons/Button Event")) event->setActive(hasEvent);
    showFollowLabel();
}

void NPCInteraction::showFollowLabel() {
    if (!panelButtons) return;
    SceneObject* follow = part(*panelButtons, "Button Follow");
    if (!follow) return;
    const std::string key = isFollowPlayer ? "npc_unfollowme" : "npc_followme";
    if (auto* label = follow->getComponentInChildren<TextoUI>(true)) label->key = key;
    if (auto* text = follow->getComponentInChildren<engine::Text>(true)) text->text = LanguageManager::GetText(key);
}

void NPCInteraction::ConversationNPC() {
    if (!isConversation) return;
    const char* prefix = nPCGenere == NPCGenere::Girl ? "NPC_gcon" : "NPC_bcon";
    // idNPC is text here and is joined as it stands: a Girl with "4" and a draw of 1 gives
    // "NPC_gcon41".
    setText(conversation, LanguageManager::GetText(prefix + idNPC + coin()));
    show(btnCloseConversationInner, true);
    show(panelButtons, false);
}

void NPCInteraction::setFollowTarget(engine::Transform* target, float speed) {
    if (CharacterIA* brain = brainOf(NPC)) brain->SetTarget(target);
    if (npcNav) npcNav->speed = speed;
}

// Starting to follow remembers the brain's current target in firtsPlaces, and stopping hands it
// back at half the speed, 0.1 instead of 0.2. In Stand mode, or without a brain, null is
// remembered, so stopping leaves no target. Either way the talk closes.
void NPCInteraction::FollowMe() {
    if (!isConversation) return;
    if (isFollowPlayer) {
        isFollowPlayer = false;
        showFollowLabel();
        setFollowTarget(firtsPlaces.get(), 0.1f);
    } else {
        isFollowPlayer = true;
        showFollowLabel();
        CharacterIA* brain = brainOf(NPC);
        firtsPlaces = mode == NPCmode::AI && brain ? brain->GetCurrentTarget() : nullptr;
        setFollowTarget(Player ? &Player->transform() : nullptr, 0.2f);
    }
    show(canvasConversation, false);
    closeConversation();
}

void NPCInteraction::Dance_Action() {
    if (isConversation) fire(NPC, "Dances");
}

void NPCInteraction::Close_Converstation() {
    if (!isConversation) return;
    show(canvasConversation, false);
    closeConversation();
}

// Gives the player back movement, touch controls and the free camera.
void NPCInteraction::closeConversation() {
    // The callers hide the canvas themselves. Player and camaraScript are kept, so someone still
    // inside the trigger can open another talk without entering again.
    isConversation = false;
    if (camaraScript) camaraScript->isinConversation = false;
    enablePlayerDriver(true);
    if (camaraScript && camaraScript->InputMobile) camaraScript->InputMobileEnable(true);
    engine::Controllers::setTouchControlsEnabled(true);
    if (camaraScript) camaraScript->returnCamaraPosition();
    setText(conversation, NPCConversation::greeting());
}

void NPCInteraction::CloseCurrentConversation() {
    setText(conversation, NPCConversation::greeting());
    show(panelButtons, true);
    show(btnCloseConversationInner, false);
}

// Completion wins over running: with EventID 3 a finished challenge gives "npc_event32", a running
// one "npc_event31". No challenge component, or one not started, falls through to the Yes/No
// question with "npc_event30".
void NPCInteraction::EventConversation() {
    if (!isConversation) return;
    const ChallengeOffer* challenge = EventGame ? EventGame->getComponent<ChallengeOffer>() : nullptr;
    const std::string key = "npc_event" + std::to_string(EventID);
    const bool complete = challenge && challenge->challengeComplete();
    if (complete || (challenge && challenge->challengeInProcess())) {
        setText(conversation, LanguageManager::GetText(key + (complete ? "2" : "1")));
        show(panelButtons, false);
        show(btnCloseConversationInner, true);
        return;
    }
    show(panelButtonsEvent, true);
    show(panelButtons, false);
    setText(conversation, LanguageManager::GetText(key + "0"));
}

// The sub-panels are reset after the canvas is hidden, so the next talk starts on the main
// buttons. Activating EventGame comes last and is all this does to begin the challenge.
void NPCInteraction::StartEvent() {
    if (!isConversation) return;
    Close_Converstation();
    if (hasEvent) show(panelButtonsEvent, false);
    show(panelButtons, true);
    show(EventGame, true);
}

void NPCInteraction::CloseCurrentConversationEvent() {
    CloseCurrentConversation();
    if (!hasEvent) return;
    fire(NPC, "Angry");
    show(panelButtonsEvent, false);
}

// True enables the navigation agent and false disables it; CharacterIA and its target are
// untouched.
void NPCInteraction::AIDisableEnable(bool action) {
    if (npcNav) npcNav->setEnabled(action);
}

void NPCInteraction::enablePlayerDriver(bool enabled) {
    if (!Player) return;
    if (auto* driver = Player->getComponent<CharacterControllerUser>()) driver->setEnabled(enabled);
}

} // namespace veradell::game
