/*
 * Runs a single NPC: it dresses it at start, reacts to the player and to weapons entering its
 * trigger, walks and turns it, and handles its fall and revival. The trigger callbacks and
 * FollowMe mostly just set flags such as playerStay, isFollowPlayer and canWalk;
 * UpdateActionManual, called from outside at each physics step, acts on them. isLive is cleared by
 * knockDown and set by ReviveNPC, and holds back facing and walking on while the NPC lies.
 */
#include "game/npc/NPCcontroller.h"

#include "engine/anim/HumanBone.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/kits/SpringBones.h"
#include "engine/kits/Tween.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/HeadIk.h"
#include "game/character/RagdollHelper.h"
#include "game/core/GameState.h"
#include "game/fx/Equipmentizer.h"
#include "game/interaction/Weapon.h"
#include "game/npc/CosmeticsNPC.h"
#include "game/npc/NPCConversation.h"
#include "game/npc/NPCnav.h"

#include <cmath>
#include <string_view>

namespace veradell::game {

namespace {

constexpr int kHorizontalSpeed = engine::AnimationController::parameterId("HorizontalSpeed");

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Brings an angle into 0 up to but not including 360: -90 gives 270 and 725 gives 5. The last test
// is for tiny negatives such as -0.000001, where adding 360 rounds to exactly 360.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

Vec3 headingDegrees(const engine::Transform& t) {
    const Vec3 e = t.eulerAngles();
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

// Depth first: a child is tested before its own descendants, and those before its next sibling.
// The root's own name is not tested.
SceneObject* findNamed(const engine::Transform& root, std::string_view name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::Transform& child = *root.child(i);
        if (child.object().name() == name) return &child.object();
        if (SceneObject* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

// The body mesh whose bones an outfit copy should draw with: the mesh of the
// model that holds the first hips below the NPC, not one hanging from them.
SceneObject* bodyMesh(SceneObject& npc) {
    SceneObject* hips = findNamed(npc.transform(), engine::humanBoneName(engine::HumanBone::Hips));
    engine::Transform* model = hips ? hips->transform().parent() : nullptr;
    if (!model) return nullptr;
    for (auto* mesh : model->object().getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (!mesh->transform().isChildOf(hips->transform())) return &mesh->object();
    return nullptr;
}

// Both callers do this before they activate the copy, so its outfits have their target by then.
void bindOutfit(SceneObject& copy, SceneObject& npc) {
    SceneObject* skeleton = bodyMesh(npc);
    for (Equipmentizer* outfit : copy.getComponentsInChildren<Equipmentizer>(true)) outfit->target = skeleton;
}

void clickSound() {
    if (GameState* hub = GameState::Instance().get()) hub->Create2DSound(hub->AudioClicMenu, 90.0f, 110.0f, 1.0f);
}

} // namespace

void NPCcontroller::describe(engine::FieldWriter& out) const {
    out.text("nameString", nameString);
    out.integer("idNPC", idNPC);
    out.integer("nPCGenere", static_cast<int>(nPCGenere));
    out.integer("mode", static_cast<int>(mode));
    out.integer("type", static_cast<int>(type));
    out.integer("CosmeticID", CosmeticID);
    out.integer("CosmeticIDHat", CosmeticIDHat);
    out.boolean("hasEvent", hasEvent);
    out.boolean("isSeasonEvent", isSeasonEvent);
    out.text("conversationID", conversationID);
    out.boolean("canLookAtPlayer", canLookAtPlayer);
    out.boolean("canNPCFollowePlayer", canNPCFollowePlayer);
    out.number("distanceForTalking", distanceForTalking);
    out.boolean("playerStay", playerStay);
    out.boolean("isFollowPlayer", isFollowPlayer);
    out.boolean("isConversation", isConversation);
    out.boolean("canWalk", canWalk);
    out.boolean("isLive", isLive);
    out.number("currentHorizontalSpeed", currentHorizontalSpeed);
    out.boolean("hasHairNew", static_cast<bool>(HairNew));
    out.boolean("hasHat", static_cast<bool>(Hat));
}

// Fills only the references that are still empty, so parts assigned beforehand are kept.
void NPCcontroller::onCreate() {
    if (!controller) controller = object().getComponent<engine::CharacterCapsule>();
    if (!Animator) Animator = object().getComponentInChildren<engine::AnimationController>(true);
    if (!helper) helper = object().getComponent<RagdollHelper>();
    // The full name is needed because the member NPCnav hides the class of the same name.
    if (!NPCnav) NPCnav = object().getComponent<::veradell::game::NPCnav>();
}

void NPCcontroller::onStart() {
    if (!SeasonEvents.empty()) {
        isSeasonEvent = true;
        hasEvent = true;
    }
    // A spawner hands over the catalogue it found; a hand-placed NPC looks for it.
    if (!cosmeticsNPC)
        if (SceneObject* collections = world().find("ObjectsCollections"))
            cosmeticsNPC = collections->getComponent<CosmeticsNPC>();
    if (cosmeticsNPC) {
        dressHair(*cosmeticsNPC);
        if (nPCGenere == CharacterGenere::Girl) dressHat(*cosmeticsNPC);
    }
    cosmeticsNPC = {};
    if (mode == NPCmode::Dancing && Animator) Animator->setBool("Dancing", true);
    oldEulerAngles = headingDegrees(transform());
    // Notes which way the hips face, in their own space, while the NPC still stands. liesFaceUp
    // turns this back into a world direction after a fall, so it has to be taken in the upright
    // pose.
    if (const engine::Transform* hips = Animator ? Animator->boneTransform(engine::HumanBone::Hips) : nullptr)
        m_hipsFront = hips->inverseTransformDirection(transform().forward());
}

void NPCcontroller::dressHair(const CosmeticsNPC& catalogue) {
    // 0 means the NPC's own hair; other numbers count from one, so CosmeticID 3 takes entry 2. A
    // negative number turns into a huge index and fails the size check below, like one that is too
    // large.
    if (CosmeticID == 0) {
        if (PrimaryHair) PrimaryHair->setActive(true);
        return;
    }
    if (PrimaryHair) PrimaryHair->setActive(false);
    const bool girl = nPCGenere == CharacterGenere::Girl;
    const auto& hairs = girl ? catalogue.HairsNPC : catalogue.HairsNPCBoys;
    const auto index = static_cast<std::size_t>(CosmeticID - 1);
    // A choice beyond the collection keeps the NPC bald rather than failing.
    if (index >= hairs.size() || !hairs[index] || !HeadBase) return;
    const SceneObject& hair = *hairs[index];
    SceneObject& copy = world().instantiate(hair, HeadBase->transform().position(), transform().rotation());
    HairNew = copy;
    // Only a girl's copy is searched below its root for a chain, which is switched off but kept.
    // NPCVisibility collects enabled chains only, so it will not start this one again.
    if (girl) {
        engine::SpringBones* chain = copy.getComponent<engine::SpringBones>();
        if (!chain) chain = copy.getComponentInChildren<engine::SpringBones>(true);
        if (chain) chain->setEnabled(false);
    }
    if (auto* own = copy.getComponent<engine::SpringBones>()) {
        own->setEnabled(false);
        world().destroy(*own);
    }
    copy.transform().setLocalScale(hair.transform().lossyScale());
    copy.transform().setParent(&HeadBase->transform());
    // Set after the parenting, so that the template's offset counts from HeadBase.
    copy.transform().setLocalPosition(hair.transform().localPosition());
    if (girl) copy.transform().setLocalRotation(Quat::identity());
    bindOutfit(copy, object());
    copy.setActive(true);
}

void NPCcontroller::dressHat(const CosmeticsNPC& catalogue) {
    if (CosmeticIDHat == 0) return;
    // Unlike the hair, the number is the index itself: CosmeticIDHat 3 takes entry 3, and entry 0
    // is never worn because 0 means no hat.
    const auto index = static_cast<std::size_t>(CosmeticIDHat);
    if (index >= catalogue.HatsNPC.size() || !catalogue.HatsNPC[index] || !HatBase) return;
    SceneObject& copy =
        world().instantiate(*catalogue.HatsNPC[index], HatBase->transform().position(), transform().rotation());
    Hat = copy;
    copy.transform().setParent(&HatBase->transform());
    engine::Tween::moveLocal(copy.transform(), HatBase->transform().localPosition(), 0.0f);
    engine::Tween::rotateLocal(copy.transform(), Vec3{0.0f, -180.0f, 0.0f}, 0.0f);
    bindOutfit(copy, object());
    copy.setActive(true);
}

// A weapon goes to knockDown and leaves the player state alone. For the player, every mode notes
// who is near, but only an AI NPC has its navigation turned to the player and switched off; the
// others return before that.
void NPCcontroller::onTriggerEnter(engine::Collider& other) {
    SceneObject& entering = other.object();
    if (entering.tag() == "WeaponHand") {
        knockDown(entering);
        return;
    }
    if (entering.tag() != "Player") return;
    PlayerGame = entering;
    if (HeadIk) HeadIk->lookAtObj = entering.transform();
    playerStay = true;
    Player = entering;
    if (isFollowPlayer) {
        canWalk = false;
        if (mode != NPCmode::AI) return;
    } else {
        if (mode != NPCmode::AI) return;
        // The target to give back in onTriggerExit. A follower does not save one: it is already
        // heading for the player, and saving that would overwrite the place kept from before the
        // follow.
        if (NPCnav) CurrentPlaces = NPCnav->GetCurrentTarget();
    }
    if (NPCnav) NPCnav->SetTarget(entering.transform());
    AIDisableEnable(false);
    if (controller) controller->move(Vec3{});
    canWalk = false;
}

void NPCcontroller::onTriggerStay(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    playerStay = true;
    // FollowMe sets canWalk while the player is still inside the trigger; this clears it again, so
    // a new follower waits until the player moves off.
    if (isFollowPlayer) canWalk = false;
}

void NPCcontroller::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    playerStay = false;
    if (mode == NPCmode::AI) {
        if (!isFollowPlayer && NPCnav) {
            NPCnav->SetTarget(CurrentPlaces);
            CurrentPlaces = {};
        }
        // An NPC knocked down in the meantime gets neither navigation nor walking back here.
        if (isLive) {
            if (isFollowPlayer) AIDisableEnable(true);
            canWalk = true;
        }
    }
    if (isConversation && isLive) NPCConversation::playerLeft(*this);
    // Reaches the followers whose mode is not AI, which the block above leaves out.
    if (isFollowPlayer && isLive) canWalk = true;
    if (HeadIk) HeadIk->lookAtObj = {};
}

// Without canWalk the NPC stands and may turn to the player; with it, the length of value picks a
// speed and its direction the course. Needs to be called once per physics step, since
// acceleration, movement and turning are all scaled by the step time.
void NPCcontroller::UpdateActionManual() {
    const float step = engine::Time::delta();
    if (!canWalk) {
        if (Animator) Animator->setFloat(kHorizontalSpeed, 0.0f);
        moveVector = {};
        faceThePlayer(step);
        return;
    }
    const float s = value.length();
    if (s == 0.0f) {
        targetHorizontalSpeed = 0.0f;
        if (Animator) Animator->setFloat(kHorizontalSpeed, 0.0f);
        return;
    }
    // The input is scaled before it is compared with the speed limits: a length of 0.5 gives 0.5
    // normally and 25 with canWalkRun. It chooses a gait rather than a proportional speed, so
    // anything above 0.01 and up to walkSpeed aims for the full walkSpeed.
    maxHorizontalSpeed = canWalkRun ? 50.0f : 1.0f;
    const float t = s * maxHorizontalSpeed;
    if (Animator) Animator->setFloat(kHorizontalSpeed, t);
    if (t < 1.4e-45f) {
        targetHorizontalSpeed = 0.0f;
        return;
    }
    if (t > 0.01f && t <= walkSpeed)
        targetHorizontalSpeed = walkSpeed;
    else if (t > walkSpeed && t <= jogSpeed)
        targetHorizontalSpeed = jogSpeed;
    else if (t > jogSpeed)
        targetHorizontalSpeed = sprintSpeed;
    moveVector = t > 0.01f ? value.normalized() : value;

    // Closes the gap by at most acceleration * step and snaps once it is under 0.1, so the speed
    // neither overshoots nor creeps. With an acceleration of 10 and a step of 0.02 it changes by
    // 0.2 a step, so a gap of 1 takes about five steps.
    const float gap = targetHorizontalSpeed - currentHorizontalSpeed;
    if (std::fabs(gap) < 0.1f)
        currentHorizontalSpeed = targetHorizontalSpeed;
    else
        currentHorizontalSpeed += std::copysign(std::min(std::fabs(gap), acceleration * step), gap);
    if (orientRotationToMovement && moveVector.sqrLength() > 0.0f)
        turnToward(Quat::lookRotation(moveVector), rotationSmoothing * step);
    if (controller) controller->move((moveVector * currentHorizontalSpeed + Vec3::up() * currentVerticalSpeed) * step);
    faceThePlayer(step);
}

// Without smoothing the caller's factor is zero or below and a blend would never turn the NPC, so
// it takes the goal at once.
void NPCcontroller::turnToward(Quat goal, float factor) {
    if (rotationSmoothing > 0.0f)
        transform().setRotation(Quat::slerp(transform().rotation(), goal, factor));
    else
        transform().setRotation(goal);
}

void NPCcontroller::faceThePlayer(float step) {
    if (!playerStay || !isLive || !canInteract || !canLookAtPlayer || !PlayerGame) return;
    const Vec3 toPlayer = PlayerGame->transform().position() - transform().position();
    Vec3 flat = toPlayer;
    // Levelled so that the NPC does not tilt towards a higher or lower player. With the player
    // straight above or below no direction is left, and the previous rotation is kept.
    flat.y = 0.0f;
    if (flat.sqrLength() > 0.0f) rotation = Quat::lookRotation(flat);
    const Vec3 heading = headingDegrees(transform());
    // Two ways to count as facing: the player is within about 11 degrees of straight ahead (cosine
    // 0.98), or the heading has not changed since it was last noted. The second is needed because
    // toPlayer keeps its height: with a player well above, the first test can fail even when the
    // turn is complete, and the stepping animation would go on.
    const bool unturned = (heading - oldEulerAngles).sqrLength() < 9.99999944e-11f;
    const bool facing = Vec3::dot(transform().forward(), toPlayer.normalized()) > 0.98f || unturned;
    if (!facing) oldEulerAngles = heading;
    if (Animator) Animator->setFloat(kHorizontalSpeed, facing ? 0.0f : 1.0f);
    // A share of the remaining angle at each step: with a step of 0.02 that is a tenth, so 90
    // degrees becomes 81, then about 73.
    transform().setRotation(Quat::slerp(transform().rotation(), rotation, 5.0f * step));
}

// Toggles following, and only during a conversation. NPCFollowing is shared by all NPCs, so each
// start must be matched by one stop. With kMostFollowers already reached nothing changes, but the
// conversation still closes and the click still sounds.
void NPCcontroller::FollowMe() {
    GameState* hub = GameState::Instance().get();
    if (isConversation && hub && NPCnav) {
        if (isFollowPlayer) {
            NPCnav->SetTarget(firtsPlaces);
            if (NPCnav->agent) NPCnav->agent->speed = 0.1f;
            isFollowPlayer = false;
            --hub->NPCFollowing;
            canWalk = false;
        } else if (hub->NPCFollowing < kMostFollowers && Player) {
            // Only in AI mode is there a target to go back to; any other NPC stores an empty one
            // and is left without a target when the follow ends.
            firtsPlaces = mode == NPCmode::AI ? NPCnav->GetCurrentTarget() : engine::Ref<engine::Transform>();
            NPCnav->SetTarget(Player->transform());
            if (NPCnav->agent) NPCnav->agent->speed = 0.4f;
            isFollowPlayer = true;
            ++hub->NPCFollowing;
            canWalk = true;
        }
    }
    if (isConversation) {
        NPCConversation::showFollowLabel(*this);
        NPCConversation::close(*this);
    }
    clickSound();
}

void NPCcontroller::AIDisableEnable(bool action) {
    if (NPCnav) {
        NPCnav->setEnabled(action);
        if (NPCnav->agent) NPCnav->agent->setEnabled(action);
    }
}

void NPCcontroller::StopDancing() {
    if (Animator) Animator->setBool("Dancing", false);
}

void NPCcontroller::knockDown(SceneObject& weapon) {
    const auto* item = weapon.getComponent<Weapon>();
    // The item enters the trigger and the capsule alike: a fallen NPC counts no second hit.
    if (!item || !item->isAttacking || !isLive) return;
    // Measured to the NPC's origin, because the trigger can be entered from further away than a
    // blow reaches.
    const float d = Vec3::distance(weapon.transform().position(), transform().position());
    engine::Log::debug("Arma golpe " + std::to_string(d), this);
    if (d >= kKnockDownReach) return;
    GameState* hub = GameState::Instance().get();
    if (hub) hub->CreateSound(item->hitAudio, transform().position(), 90.0f, 110.0f, 1.0f, 20.0f);
    canWalk = false;
    if (controller) controller->setEnabled(false);
    // The target is lost for good here. After the revival NPCRecovery sends a follower to its
    // player again, and NPCPlaces sets a walker's place anew.
    if (NPCnav) NPCnav->SetTarget({});
    // The agent as well: left on, it drags the fallen body along its path.
    AIDisableEnable(false);
    // Besides blocking a second hit, this starts the count in NPCRecovery and makes NPCPlaces
    // leave the NPC alone.
    isLive = false;
    if (helper) helper->setRagdolled(true);
    if (hub) {
        hub->Vibrate();
        hub->SumKills();
    }
}

// Restores the capsule and the pose only; navigation and canWalk stay as they were, so the caller
// has to switch them on, as NPCRecovery does.
void NPCcontroller::ReviveNPC() {
    if (controller) controller->setEnabled(true);
    isLive = true;
    if (!helper || !helper->ragdolled()) return;
    // Chosen before the ragdoll is released, because liesFaceUp reads the hips as they lie.
    if (Animator) Animator->setTrigger(liesFaceUp() ? "GetUpFromBack" : "GetUpFromFront");
    helper->setRagdolled(false);
}

bool NPCcontroller::liesFaceUp() const {
    const engine::Transform* hips = Animator ? Animator->boneTransform(engine::HumanBone::Hips) : nullptr;
    // The remembered front points up when the NPC lies on its back, so y is above 0; face down it
    // is below. Without hips the answer is false, which selects the get-up from the front.
    return hips && hips->transformDirection(m_hipsFront).y > 0.0f;
}

} // namespace veradell::game
