/*
 * Runs a talk between the player and an NPC, from the key press that opens it to the button or
 * exit that ends it. ManualActionUpdate checks range and state, freezes the player's driver and
 * camera, and has GetPanelText fill the one panel held by GameState and bind its buttons to this
 * NPC. From there the button handlers swap lines and button groups inside the panel until
 * Close_Converstation hands over to close, which undoes the freeze. Two flags must move together:
 * isConversation on the NPC marks whose talk is open, and playerIsTalking on GameState keeps a
 * second NPC from opening one at the same time.
 */
#include "game/npc/NPCConversation.h"
#include "game/npc/ConversationPanelParts.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/character/RagdollHelper.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InputController.h"
#include "game/lang/LanguageManager.h"
#include "game/lang/TextoUI.h"
#include "game/npc/NPCEventOffer.h"
#include "game/npc/NPCcontroller.h"

#include <sstream>
#include <string_view>

namespace veradell::game {
namespace {

using engine::SceneObject;

GameState* hub() { return GameState::Instance().get(); }

void clickSound() {
    if (GameState* state = hub()) state->Create2DSound(state->AudioClicMenu, 90.0f, 110.0f, 1.0f);
}

void show(const engine::Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget) widget->text = text;
}

engine::AnimationController* animatorOf(const engine::Ref<SceneObject>& object) {
    return object ? object->getComponentInChildren<engine::AnimationController>(true) : nullptr;
}

void fire(engine::AnimationController* animator, std::string_view trigger) {
    if (animator) animator->setTrigger(trigger);
}

void enableCamera(bool enabled) {
    GameState* state = hub();
    if (!state || !state->MainCameraGame) return;
    if (auto* camera = state->MainCameraGame->getComponent<Tovrel::Camera::CameraTest>()) camera->setEnabled(enabled);
}

void enableDriver(const engine::Ref<SceneObject>& player, bool enabled) {
    if (!player) return;
    if (auto* driver = player->getComponent<CharacterControllerUser>()) driver->setEnabled(enabled);
}

// A disabled driver hands the motor nothing, so the last walk would go on:
// the player is stopped where they stand.
void stopWalking(const engine::Ref<SceneObject>& player) {
    if (!player) return;
    if (auto* motor = player->getComponent<Character>()) motor->MoveVector(engine::Vec3::zero());
}

using conversationPanel::bind;
using conversationPanel::part;
using conversationPanel::textIn;

bool talkPressed() {
    const InputController* input = InputController::Instance().get();
    return engine::Input::getKeyDown(engine::Key::F) || engine::VirtualInput::getButtonDown("Talk") ||
           (input && input->action3);
}

// Streams drop trailing zeros: 2.5 gives "2.5", where std::to_string would give "2.500000".
std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// State 0 is the offer, 1 the event under way and 2 the event completed, so EventID 3 while under
// way gives "npc_event31".
std::string eventKey(const NPCcontroller& npc, int state) {
    return "npc_event" + std::to_string(npc.EventID) + std::to_string(state);
}

// The conversation box shows a line with OK under it instead of the buttons.
void showLine(NPCcontroller& npc, const std::string& text) {
    show(npc.panelButtons, false);
    setText(npc.conversation, text);
    show(npc.btnCloseConversationInner, true);
}

void backToButtons(NPCcontroller& npc) {
    setText(npc.conversation, NPCConversation::greeting());
    show(npc.panelButtons, true);
    show(npc.btnCloseConversationInner, false);
}

} // namespace

namespace NPCConversation {

std::string greeting() {
    const std::string key = "npcg_saludo" + std::to_string(engine::Random::range(0, 2));
    return LanguageManager::GetText(key);
}

// A conversationID wins over gender and number: "guard" with which 1 gives "guard_1". Without one,
// idNPC 12, Girl and which 0 give "NPC_gcon120"; the last digit is the choice, so different ids
// cannot collide while which stays a single digit.
std::string lineKey(const NPCcontroller& npc, int which) {
    const std::string choice = std::to_string(which);
    if (!npc.conversationID.empty()) return npc.conversationID + "_" + choice;
    const std::string number = std::to_string(npc.idNPC);
    if (npc.nPCGenere == CharacterGenere::Boy) return "NPC_bcon" + number + choice;
    if (npc.nPCGenere == CharacterGenere::Girl) return "NPC_gcon" + number + choice;
    return {};
}

// Excludes seasonal NPCs, as seasonOf excludes the rest, so at most one of the two returns
// non-null for the same NPC and callers can test them in turn.
ChallengeOffer* challengeOf(const NPCcontroller& npc) {
    if (!npc.hasEvent || npc.isSeasonEvent || !npc.EventGame) return nullptr;
    return npc.EventGame->getComponent<ChallengeOffer>();
}

// Only the first entry of SeasonEvents counts. The dynamic_cast gives null when that component
// does not implement SeasonOffer, which offersEvent then reports.
SeasonOffer* seasonOf(const NPCcontroller& npc) {
    if (!npc.hasEvent || !npc.isSeasonEvent || npc.SeasonEvents.empty() || !npc.SeasonEvents.front()) return nullptr;
    return dynamic_cast<SeasonOffer*>(npc.SeasonEvents.front().get());
}

// Logs each time it finds an event flag without a usable event, so GetPanelText calls it once per
// opening and keeps the result. An NPC with hasEvent false returns before the warning.
bool offersEvent(const NPCcontroller& npc) {
    if (!npc.hasEvent) return false;
    if (challengeOf(npc) || seasonOf(npc)) return true;
    const std::string lacking =
        npc.isSeasonEvent ? "its first seasonal event is no EventSeason" : "its event object has no GameEvent";
    engine::Log::warning("NPC " + npc.nameString + " (" + npc.object().name() + ") offers an event but " + lacking +
                             ": it shows no Event button",
                         &npc.object());
    return false;
}

void showFollowLabel(NPCcontroller& npc) {
    if (!npc.panelButtons) return;
    SceneObject* follow = part(*npc.panelButtons, "Button Follow");
    if (!follow) return;
    const std::string key = npc.isFollowPlayer ? "npc_unfollowme" : "npc_followme";
    // A localised label would put its own key back when the panel shows.
    if (auto* label = follow->getComponentInChildren<TextoUI>(true)) label->key = key;
    if (auto* text = follow->getComponentInChildren<engine::Text>(true)) text->text = LanguageManager::GetText(key);
}

// Expects an open conversation; Close_Converstation makes that check. Each part is tested
// separately, so a missing GameState, player or helper skips its own step and the rest still runs.
void close(NPCcontroller& npc) {
    GameState* state = hub();
    npc.InputCameraPlayer(true);
    if (state && state->CurrentPlayer)
        if (auto* motor = state->CurrentPlayer->getComponent<Character>()) motor->setEnabled(true);
    if (state) {
        show(state->PanelConversation, false);
        show(state->PanelPause, true);
    }
    npc.isConversation = false;
    // A greeting trigger that was set but not yet consumed would otherwise play after the talk has
    // ended.
    if (npc.Animator) npc.Animator->resetTrigger("Hi");
    setText(npc.conversation, greeting());
    if (npc.Player) {
        if (auto* animator = animatorOf(npc.Player)) animator->resetTrigger("Hi");
        enableDriver(npc.Player, true);
        engine::Log::info("Cerrando Conversion", &npc.object());
    }
    enableCamera(true);
    if (state) state->playerIsTalking = false;
    engine::Device::reclaimMemory();
    if (npc.helper) npc.helper->hideBones(false);
    engine::Device::setCursorVisible(false);
}

// Close_Converstation does nothing beyond its click when no talk is open, so the driver, the
// talking flag and the touch controls are restored here directly as well.
void playerLeft(NPCcontroller& npc) {
    enableDriver(npc.Player, true);
    GameState* state = hub();
    if (state && state->CurrentPlayer)
        if (auto* capsule = state->CurrentPlayer->getComponent<engine::CharacterCapsule>())
            capsule->simpleMove(engine::Vec3::zero());
    if (state) state->playerIsTalking = false;
    npc.InputCameraPlayer(true);
    npc.Close_Converstation();
    npc.isConversation = false;
    // Cleared last, since close still needs Player to reset its animator and enable its driver.
    npc.Player = {};
}

} // namespace NPCConversation

// Called by NPCManager after each frame. It goes through the cheap tests first, then distance,
// then the shared state, and changes no state until all of them hold.
void NPCcontroller::ManualActionUpdate() {
    // The player's presence first: it spares every NPC far away the input lookups.
    if (!playerStay || !talkPressed()) return;
    engine::Log::info("Se preciono Talk", this);
    if (!isLive || !canInteract || !PlayerGame) return;
    // Straight-line distance with height included: a player 2 units aside and 2 units above is
    // about 2.83 away, beyond a limit of 2.5.
    const float d = (PlayerGame->transform().position() - transform().position()).length();
    engine::Log::info("Detecta teclado  " + numberText(d), this);
    GameState* state = hub();
    // playerIsTalking is shared by the NPCs, so when two are in range of one press, the first
    // updated opens its talk and the second stops here.
    if (d > distanceForTalking || isConversation || !state || state->playerIsTalking) return;
    // Tested before anything is frozen; returning later would leave the player without driver and
    // camera.
    if (!state->PanelConversation) {
        engine::Log::warning("No conversation panel: the talk opens nothing", this);
        return;
    }
    engine::Log::info("Dialog Open", this);
    enableCamera(false);
    if (InputController* input = InputController::Instance().get()) input->Reset();
    InputCameraPlayer(false);
    state->playerIsTalking = true;
    show(state->PanelPause, false);
    if (helper) helper->hideBones(true);
    engine::Device::reclaimMemory();
    enableDriver(Player, false);
    stopWalking(Player);
    fire(Animator.get(), "Hi");
    fire(animatorOf(Player), "Hi");
    // Filled before setActive below, so the follow label already holds its new key when the panel
    // shows.
    GetPanelText();
    isConversation = true;
    state->PanelConversation->setActive(true);
    engine::Device::setCursorVisible(true);
    state->CurrentNPC = object();
}

// The panel is shared by the NPCs, so each opening looks up its parts again and binds the buttons
// to the NPC now speaking.
void NPCcontroller::GetPanelText() {
    GameState* state = hub();
    if (!state || !state->PanelConversation) return;
    const SceneObject& panel = *state->PanelConversation;
    panelTextoCanvas = part(panel, "P_Conversation");
    panelTexto = panelTextoCanvas ? &panelTextoCanvas->transform() : nullptr;
    conversation = textIn(panel, "P_Conversation/Conversation");
    btnCloseConversationInner = part(panel, "P_Conversation/Button OK");
    nombre = textIn(panel, "P_name/Name");
    panelButtons = part(panel, "Panel_Buttons");
    panelButtonsEvent = part(panel, "Panel_ButtonsEvent");

    const bool withEvent = NPCConversation::offersEvent(*this);
    bind(panel, "Panel_Buttons/Button Bye", *this, &NPCcontroller::Close_Converstation);
    bind(panel, "Panel_Buttons/Button Dances", *this, &NPCcontroller::Dance_Action);
    bind(panel, "Panel_Buttons/Button Follow", *this, &NPCcontroller::FollowMe);
    bind(panel, "Panel_Buttons/Button Talk", *this, &NPCcontroller::ConversationNPC);
    bind(panel, "P_Conversation/Button OK", *this, &NPCcontroller::CloseCurrentConversation);
    bind(panel, "Panel_Buttons/Button Kiss", *this, &NPCcontroller::KissPlayerNPC);
    bind(panel, "Panel_Buttons/Button Event", *this, withEvent ? &NPCcontroller::EventConversation : nullptr);
    bind(panel, "Panel_ButtonsEvent/Button No", *this,
         withEvent ? &NPCcontroller::CloseCurrentConversationEvent : nullptr);
    bind(panel, "Panel_ButtonsEvent/Button Yes", *this, withEvent ? &NPCcontroller::StartEvent : nullptr);

    setText(nombre, LanguageManager::GetText(nameString));
    setText(conversation, NPCConversation::greeting());
    if (SceneObject* event = part(panel, "Panel_Buttons/Button Event")) event->setActive(withEvent);
    NPCConversation::showFollowLabel(*this);
    if (SceneObject* follow = part(panel, "Panel_Buttons/Button Follow")) follow->setActive(canNPCFollowePlayer);
    if (SceneObject* kiss = part(panel, "Panel_Buttons/Button Kiss")) kiss->setActive(true);
}

// Picks one of the two lines at random. IsTalking is a lasting bool rather than a trigger, so
// CloseCurrentConversation has to clear it.
void NPCcontroller::ConversationNPC() {
    clickSound();
    if (!isConversation) return;
    const std::string key = NPCConversation::lineKey(*this, engine::Random::range(0, 2));
    showLine(*this, key.empty() ? std::string("ERROR EN LA CONVERSACION") : LanguageManager::GetText(key));
    if (Animator) Animator->setBool("IsTalking", true);
}

void NPCcontroller::CloseCurrentConversation() {
    clickSound();
    backToButtons(*this);
    if (Animator) Animator->setBool("IsTalking", false);
}

// Each kind of event has three answers: complete or running shows one line with OK, not yet
// started shows the offer. Completion is tested first, so an event reporting both counts as
// finished.
void NPCcontroller::EventConversation() {
    if (!isConversation) return;
    if (ChallengeOffer* challenge = NPCConversation::challengeOf(*this)) {
        if (challenge->challengeComplete()) {
            showLine(*this, LanguageManager::GetText(eventKey(*this, 2)));
        } else if (!challenge->challengeInProcess()) {
            show(panelButtonsEvent, true);
            show(panelButtons, false);
            setText(conversation, LanguageManager::GetText(eventKey(*this, 0)));
        } else {
            showLine(*this, LanguageManager::GetText(eventKey(*this, 1)));
        }
        return;
    }
    SeasonOffer* season = NPCConversation::seasonOf(*this);
    if (!season) return;
    if (season->seasonComplete()) {
        showLine(*this, LanguageManager::GetText(season->finishKey()));
    } else if (season->seasonInProgress()) {
        showLine(*this, LanguageManager::GetText(season->progressKey()));
    } else {
        show(panelButtons, false);
        show(panelButtonsEvent, season->seasonAsksFirst());
        show(btnCloseConversationInner, !season->seasonAsksFirst());
        setText(conversation, LanguageManager::GetText(season->stageKey()));
    }
}

// Refuses while another event runs, since playerisOnEvent is shared through GameState. The offers
// are read before closing, and the guard ensures that one of them is non-null below.
void NPCcontroller::StartEvent() {
    GameState* state = hub();
    ChallengeOffer* challenge = NPCConversation::challengeOf(*this);
    SeasonOffer* season = NPCConversation::seasonOf(*this);
    if (!isConversation || !state || state->playerisOnEvent || (!challenge && !season)) return;
    show(state->PanelPause, true);
    // The talk must be over before the event starts, as both offer interfaces promise; the panel
    // groups are then reset so that the next talk opens on the main buttons.
    Close_Converstation();
    if (hasEvent) show(panelButtonsEvent, false);
    show(panelButtons, true);
    if (season) {
        SeasonEvents.front()->setEnabled(true);
        season->startSeason();
    } else {
        EventGame->setActive(true);
        challenge->startChallenge();
    }
    state->playerisOnEvent = true;
    state->Vibrate();
}

// The player's No: the main buttons return, and the Yes/No group is hidden separately because
// backToButtons does not touch it.
void NPCcontroller::CloseCurrentConversationEvent() {
    clickSound();
    backToButtons(*this);
    if (hasEvent) {
        fire(Animator.get(), "Angry");
        show(panelButtonsEvent, false);
    }
}

void NPCcontroller::Dance_Action() {
    if (!isConversation) return;
    clickSound();
    fire(Animator.get(), "Dances");
}

void NPCcontroller::KissPlayerNPC() {
    GameState* state = hub();
    if (state) fire(animatorOf(state->CurrentPlayer), AnimatorString_Kiss);
    fire(Animator.get(), AnimatorString_Kiss);
    if (state) state->Vibrate();
}

// A second call stops at the isConversation test, so close runs once per talk, whether the call
// came from Bye, StartEvent or playerLeft.
void NPCcontroller::Close_Converstation() {
    clickSound();
    if (!isConversation) return;
    NPCConversation::close(*this);
}

void NPCcontroller::InputCameraPlayer(bool action) { engine::Controllers::setTouchControlsEnabled(action); }

} // namespace veradell::game
