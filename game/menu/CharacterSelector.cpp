/*
 * Steps through bodies and attachments for one gender at a time and hands the chosen body to the
 * game. `sw` picks the gender's body list, counters and lock column, while hair, hats and wings
 * come from lists both genders share. onStart fills the lists; after that a step moves a counter,
 * and change() swaps the worn copy through attach(). A new body is dressed from the same counters
 * by redress(), so the choices carry over. PlayGame then gives the body to the hub, the sky and
 * cameratest.
 */
#include "game/menu/CharacterSelector.h"

#include "engine/anim/HumanBone.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/kits/Tween.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/Character.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/fx/Equipmentizer.h"
#include "game/input/CharacterControllerUser.h"
#include "game/npc/CosmeticsNPC.h"

#include <algorithm>
#include <string_view>

namespace veradell::game {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr int kBodies = CharacterSelector::kBodiesRow;
constexpr int kWings = CharacterSelector::kWingsRow;
constexpr int kHair = CharacterSelector::kHairRow;
constexpr int kHats = CharacterSelector::kHatsRow;

// Local poses of camaraSelector, with rotations in degrees. The back one is used on a step to the
// next wings, the front one at wings entry 0 and at play.
constexpr Vec3 kFrontPosition{-47.88f, 11.9f, 44.93f};
constexpr Vec3 kFrontRotation{0.0f, -60.0f, 0.0f};
constexpr Vec3 kBackPosition{-51.028f, 11.9f, 47.787f};
constexpr Vec3 kBackRotation{0.0f, 116.14f, 0.0f};
constexpr float kFrontFieldOfView = CharacterSelector::kFrontFieldOfView;
constexpr float kBackFieldOfView = CharacterSelector::kBackFieldOfView;

// Null for an index outside the list, and also for an entry whose Ref is empty, such as hair entry
// 0 of a body without built-in hair.
SceneObject* entryAt(const std::vector<Ref<SceneObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setActive(SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

SceneObject* findNamed(engine::Transform& root, std::string_view name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::Transform& child = *root.child(i);
        if (child.object().name() == name) return &child.object();
        if (SceneObject* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

std::vector<Ref<SceneObject>> childrenOf(const Ref<SceneObject>& parent) {
    std::vector<Ref<SceneObject>> children;
    if (!parent) return children;
    for (std::size_t i = 0; i < parent->transform().childCount(); ++i)
        children.emplace_back(parent->transform().child(i)->object());
    return children;
}

// The body's own skinned mesh, which an outfit on it binds to: the one
// beside its hip bone, not one worn on a bone.
SceneObject* skeletonOf(SceneObject& body) {
    SceneObject* hips = findNamed(body.transform(), engine::humanBoneName(engine::HumanBone::Hips));
    engine::Transform* model = hips ? hips->transform().parent() : nullptr;
    if (!model) return nullptr;
    for (auto* mesh : model->object().getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (!mesh->transform().isChildOf(hips->transform())) return &mesh->object();
    return nullptr;
}

// Clears the reference as well, so the next swap does not destroy the same copy twice. An empty
// slot is accepted.
void destroyAttached(Ref<SceneObject>& slot) {
    if (slot) slot->world().destroy(*slot);
    slot = nullptr;
}

} // namespace

// What one attachment operation works on, for the current gender.
struct CharacterSelector::Attachment {
    std::vector<Ref<SceneObject>>& list;
    int row;
    // These point to members of Character, not to objects, so the same code can reach the slot of
    // the current body and that of lastCharacter.
    Ref<SceneObject> Character::*anchor;
    Ref<SceneObject> Character::*slot;
    int& index;
};

SceneObject* CharacterSelector::currentBody() const {
    return sw == 1 ? entryAt(boys, posboy) : entryAt(girls, posgirl);
}

int CharacterSelector::entryCount(int row) const {
    const bool isBoy = sw == 1;
    switch (row) {
    case kBodies: return static_cast<int>((isBoy ? boys : girls).size());
    case kWings: return static_cast<int>(girlsWings.size());
    case kHair: return static_cast<int>(girlsHairCollection.size());
    case kHats: return static_cast<int>(HatsGirl.size());
    default: return 0;
    }
}

int CharacterSelector::entryIndex(int row) const {
    const bool isBoy = sw == 1;
    switch (row) {
    case kBodies: return isBoy ? posboy : posgirl;
    case kWings: return isBoy ? currentWingBoy : currentWingGirl;
    case kHair: return isBoy ? currentBoyhair : currentGirlhair;
    case kHats: return isBoy ? currentBoyHat : currentGirlHat;
    default: return 0;
    }
}

// A limit of 1 leaves the whole list open, and a larger one locks limit - 1 entries at its end.
// Ten wings with the girls' limit of 3 give index 7, which locks 8 and 9; a list shorter than its
// limit gives 0.
int CharacterSelector::lastUnlocked(int row) const {
    if (row < 0 || row >= static_cast<int>(limitesItem.size())) return 0;
    return std::max(0, entryCount(row) - limitesItem[static_cast<std::size_t>(row)][column()]);
}

std::size_t CharacterSelector::column() const { return sw == 1 ? 1 : 0; }

Character* CharacterSelector::currentMotor() const {
    SceneObject* body = currentBody();
    return body ? body->getComponent<Character>() : nullptr;
}

void CharacterSelector::click() {
    if (GameState* hub = GameState::Instance().get()) hub->Create2DSound(hub->AudioClicMenu, 90.0f, 110.0f, 1.0f);
}

// The order matters: AddFirtsHair needs `girls` filled and currentGender at Girl, and the hair
// templates must be appended after it because it empties the hair list.
void CharacterSelector::onStart() {
    currentGender = CharacterGenere::Girl;
    if (girl) girl->transform().setLocalEulerAngles({0.0f, 135.0f, 0.0f});
    girls = childrenOf(girl);
    boys = childrenOf(boy);
    for (const Ref<SceneObject>& hat : cosmetics("HatsCollection")) HatsGirl.push_back(hat);
    girlsWings.clear();
    for (const Ref<SceneObject>& wings : childrenOf(WingsCollection)) {
        // The template is hidden, but attach() activates the copy, so worn wings still show.
        wings->setActive(false);
        girlsWings.push_back(wings);
    }
    AddFirtsHair(true);
    appendHairTemplates();
    // The first body's pose becomes the stage spot that ResetPositionPlay uses for whichever body
    // of this gender is chosen.
    if (SceneObject* first = entryAt(girls, 0)) {
        posGirlOriginal = first->transform().position();
        rotationGirlOriginal = first->transform().rotation();
    }
    if (SceneObject* first = entryAt(boys, 0)) {
        posBoyOriginal = first->transform().position();
        rotationBoyOriginal = first->transform().rotation();
    }
}

std::vector<Ref<SceneObject>> CharacterSelector::cosmetics(std::string_view collection) const {
    if (!CosmeticsNPC) return {};
    // The full qualification is needed because the member CosmeticsNPC hides the type of the same
    // name inside this class.
    if (auto* catalogue = CosmeticsNPC->getComponent<::veradell::game::CosmeticsNPC>())
        return catalogue->FillArray(collection);
    SceneObject* found = findNamed(CosmeticsNPC->transform(), collection);
    return found ? childrenOf(Ref<SceneObject>(*found)) : std::vector<Ref<SceneObject>>{};
}

void CharacterSelector::appendHairTemplates() {
    for (const Ref<SceneObject>& hair : cosmetics("HairsCollection")) girlsHairCollection.push_back(hair);
}

void CharacterSelector::AddFirtsHair(bool status) {
    if (currentGender != CharacterGenere::Girl) return;
    // This drops the templates too, so they have to be appended again afterwards. A body without
    // such hair still gets an entry, a null one, so the templates start at index 1.
    girlsHairCollection.clear();
    SceneObject* body = entryAt(girls, posgirl);
    // A child of the body itself: a worn copy of it lies deeper, on the hair anchor.
    engine::Transform* hair = body ? body->transform().find(kBuiltInHair) : nullptr;
    if (hair) hair->object().setActive(status);
    girlsHairCollection.emplace_back(hair ? &hair->object() : nullptr);
}

// Only 1 means boy; other values give girl. currentGender and sw must change together, since
// AddFirtsHair tests the first while the lists, counters and locks follow the second.
void CharacterSelector::SwitchCharacter(int gender) {
    const bool toBoy = gender == 1;
    currentGender = toBoy ? CharacterGenere::Boy : CharacterGenere::Girl;
    sw = toBoy ? 1 : 0;
    setActive(girl.get(), !toBoy);
    setActive(gui.get(), !toBoy);
    setActive(boy.get(), toBoy);
    setActive(bui.get(), toBoy);
    setActive(entryAt(girls, posgirl), !toBoy);
    setActive(entryAt(boys, posboy), toBoy);
    if (GenderButton[0]) GenderButton[0]->interactable = toBoy;
    if (GenderButton[1]) GenderButton[1]->interactable = !toBoy;
    click();
}

void CharacterSelector::redress() {
    ChangeHat(-1);
    ChangeAccesories(-1);
    ChangeHair(-1);
}

// 1 steps forward and other values step back. With eight girls and a limit of 3, forward stops at
// index 5 because 5 >= 8 - 3; the body is then only dressed again. At index 0 a step back only
// clicks.
void CharacterSelector::ChangeBody(int direction) {
    std::vector<Ref<SceneObject>>& list = sw == 1 ? boys : girls;
    const int index = sw == 1 ? posboy : posgirl;
    if (list.empty()) return;
    int next = index;
    if (direction == 1) {
        if (index >= static_cast<int>(list.size()) - limitesItem[kBodies][column()]) {
            redress();
            click();
            return;
        }
        next = index + 1;
    } else {
        if (index == 0) {
            click();
            return;
        }
        next = index - 1;
    }
    setActive(entryAt(list, index), false);
    if (sw == 1) {
        posboy = next;
    } else {
        // posgirl is set first because AddFirtsHair reads it to find the new body's own hair. That
        // hair is hidden, as redress() hangs a copy of the chosen entry on the anchor.
        posgirl = next;
        AddFirtsHair(false);
        appendHairTemplates();
    }
    setActive(entryAt(list, next), true);
    redress();
    click();
}

void CharacterSelector::ChangeHair(int direction) {
    change({girlsHairCollection, kHair, &Character::HairBase, &Character::currentHair,
            sw == 1 ? currentBoyhair : currentGirlhair},
           direction);
}

void CharacterSelector::ChangeHat(int direction) {
    change({HatsGirl, kHats, &Character::HatBase, &Character::currentHat, sw == 1 ? currentBoyHat : currentGirlHat},
           direction);
}

void CharacterSelector::ChangeAccesories(int direction) {
    change(
        {girlsWings, kWings, &Character::BagBase, &Character::currentBag, sw == 1 ? currentWingBoy : currentWingGirl},
        direction);
}

// A body without a Character or without this anchor is left as it is, with no click. The counter
// moves only on a real step, so -1 and a step blocked by a limit keep the entry.
void CharacterSelector::change(const Attachment& kind, int direction) {
    Character* motor = currentMotor();
    if (!motor || !(motor->*kind.anchor)) return;
    const bool hair = kind.row == kHair;
    const bool wings = kind.row == kWings;
    Ref<SceneObject>& slot = motor->*kind.slot;
    // The first step away from a girl's own hair hides it.
    auto hideBuiltInHair = [&] {
        if (hair && currentGirlhair == 0) setActive(entryAt(kind.list, kind.index), false);
    };
    if (direction == -1) {
        // At hair entry 0 attach() hangs a copy of the built-in hair on the anchor, so the
        // original has to be hidden or both would show.
        hideBuiltInHair();
        destroyAttached(slot);
        if (Character* last = lastCharacter ? lastCharacter->getComponent<Character>() : nullptr)
            destroyAttached(last->*kind.slot);
        attach(kind, *motor);
    } else if (direction == 1) {
        if (kind.index < static_cast<int>(kind.list.size()) - limitesItem[kind.row][column()]) {
            if (wings) CameraPosition(kBackPosition, kBackRotation, kBackFieldOfView, 0.0f);
            hideBuiltInHair();
            // The old copy goes first: attach() overwrites the slot, and the old one would stay on
            // the body with the slot no longer referring to it.
            destroyAttached(slot);
            ++kind.index;
            attach(kind, *motor);
        }
    } else if (direction == 0) {
        if (kind.index > 0) {
            destroyAttached(slot);
            --kind.index;
            attach(kind, *motor);
        }
    }
    // Tested after the steps, so it sees the new index: going back from 1 to 0 turns the camera to
    // the front, while going from 3 to 2 leaves it where it is.
    if (wings && kind.index == 0) CameraPosition(kFrontPosition, kFrontRotation, kFrontFieldOfView, 0.0f);
    click();
}

// Relies on change() having checked the anchor and emptied the slot. A null entry returns before a
// copy is made, so the body wears nothing of this kind.
void CharacterSelector::attach(const Attachment& kind, Character& motor) {
    SceneObject* entry = entryAt(kind.list, kind.index);
    SceneObject& anchor = *(motor.*kind.anchor);
    if (!entry) return;
    SceneObject& copy = world().instantiate(*entry, &anchor.transform());
    // The copy draws with this body's bones, wherever the template's pointed.
    SceneObject* skeleton = skeletonOf(motor.object());
    for (Equipmentizer* outfit : copy.getComponentsInChildren<Equipmentizer>(true)) outfit->target = skeleton;
    engine::Transform& place = copy.transform();
    // Hats and wings take the anchor's local position and a half turn about y. Girls' hair gets a
    // fixed pose and scale, and boys' hair keeps the pose it was created with.
    if (kind.row != kHair) {
        engine::Tween::moveLocal(place, anchor.transform().localPosition(), 0.0f);
        engine::Tween::rotateLocal(place, Vec3{0.0f, -180.0f, 0.0f}, 0.0f);
    } else if (sw == 0) {
        engine::Tween::moveLocal(place, {0.0f, 0.01f, -0.007f}, 0.0f);
        engine::Tween::rotateLocal(place, Vec3{359.8392f, 0.0039808815f, -0.0031554394f}, 0.0f);
        engine::Tween::scaleTo(place, {0.006277396f, 0.0062773977f, 0.006277396f}, 0.0f);
    }
    copy.setActive(true);
    motor.*kind.slot = copy;
}

void CharacterSelector::AdsCharcter() {
    // With a limit of 1 the last index can be reached: for a girl, 20 hats go from a highest index
    // of 7 to 19.
    for (auto& row : limitesItem) row = {1, 1};
}

void CharacterSelector::PlayGame() {
    SceneObject* body = currentBody();
    if (!body) return;
    if (GameState* hub = GameState::Instance().get()) {
        hub->PlayerGener = sw == 1 ? CharacterGenere::Boy : CharacterGenere::Girl;
        hub->CurrentPlayer = body;
    }
    if (auto* motor = body->getComponent<Character>()) {
        motor->setEnabled(true);
        motor->isOnSelector = false;
    }
    if (auto* driver = body->getComponent<CharacterControllerUser>()) driver->setEnabled(true);
    followWithTheSky(*body);
    if (cameratest) cameratest->Player = body;
    if (MenuGame) MenuGame(true);
    click();
    // Puts the creator camera back at the front, since a step through the wings may have left it
    // behind the body.
    if (camaraSelector) {
        if (auto* camera = camaraSelector->getComponent<engine::Camera>()) camera->fieldOfView = kFrontFieldOfView;
        camaraSelector->transform().setLocalEulerAngles(kFrontRotation);
        camaraSelector->transform().setLocalPosition(kFrontPosition);
    }
}

// The sky follows the body even when the hub, its camera or the camera path is missing; only
// setCamera is skipped then.
void CharacterSelector::followWithTheSky(SceneObject& body) {
    auto* sky = engine::SkySystem::find(world());
    if (!sky) return;
    sky->setFollowed(body);
    GameState* hub = GameState::Instance().get();
    engine::Transform* lens =
        hub && hub->MainCameraGame ? hub->MainCameraGame->transform().find(GlobalsKeys::CameraPath) : nullptr;
    if (auto* camera = lens ? lens->object().getComponent<engine::Camera>() : nullptr) sky->setCamera(*camera);
}

void CharacterSelector::putOnStage(SceneObject* body, Vec3 spot, engine::Quat rotation) {
    if (!body) return;
    auto* motor = body->getComponent<Character>();
    auto* driver = body->getComponent<CharacterControllerUser>();
    if (driver) driver->setEnabled(false);
    if (motor) {
        motor->moveVector = Vec3::zero();
        motor->setEnabled(false);
        motor->setEnabled(true);
        motor->isOnSelector = true;
    }
    place(*body, spot);
    // The factor follows the time since start: at 0.25 the body gets a rotation a quarter of the
    // way from the selector's own to the stored one, and from 1 on it gets the stored one.
    const float factor = engine::math::clamp01(engine::Time::sinceStart());
    body->transform().setRotation(engine::Quat::slerp(transform().rotation(), rotation, factor));
}

void CharacterSelector::ResetPositionPlay() {
    putOnStage(entryAt(boys, posboy), posBoyOriginal, rotationBoyOriginal);
    putOnStage(entryAt(girls, posgirl), posGirlOriginal, rotationGirlOriginal);
}

void CharacterSelector::place(SceneObject& body, Vec3 position) {
    if (auto* capsule = body.getComponent<engine::CharacterCapsule>())
        capsule->teleport(position);
    else
        body.transform().setPosition(position);
}

void CharacterSelector::SetPositionCurrentCharacter(SceneObject& destination) {
    if (SceneObject* body = currentBody()) place(*body, destination.transform().position());
}

void CharacterSelector::EnableCharacter(bool action) {
    SceneObject* body = currentBody();
    if (auto* driver = body ? body->getComponent<CharacterControllerUser>() : nullptr) driver->setEnabled(action);
}

// Only the girl's counters change here; the copies she wears stay until a later change replaces
// them.
void CharacterSelector::ResetItemSelected() {
    currentGirlhair = 0;
    currentGirlHat = 0;
    currentWingGirl = 0;
}

// Hair entry 0 is the body's own hair. It is shown again and the worn copy is destroyed, so the
// two do not overlap.
void CharacterSelector::RestoreCurrentHair() {
    setActive(entryAt(girlsHairCollection, 0), true);
    if (SceneObject* body = entryAt(girls, posgirl))
        if (auto* motor = body->getComponent<Character>()) destroyAttached(motor->currentHair);
    currentGirlhair = 0;
}

// The field of view jumps at once; only the turn and the move are spread over `time`.
void CharacterSelector::CameraPosition(Vec3 position, Vec3 rotation, float FieldOfView, float time) {
    if (!camaraSelector) return;
    if (auto* camera = camaraSelector->getComponent<engine::Camera>()) camera->fieldOfView = FieldOfView;
    engine::Tween::rotateLocal(camaraSelector->transform(), rotation, time);
    engine::Tween::moveLocal(camaraSelector->transform(), position, time);
}

void CharacterSelector::describe(engine::FieldWriter& out) const {
    out.integer("sw", sw);
    out.integer("posgirl", posgirl);
    out.integer("posboy", posboy);
    out.integer("currentGirlhair", currentGirlhair);
    out.integer("currentBoyhair", currentBoyhair);
    out.integer("currentGirlHat", currentGirlHat);
    out.integer("currentBoyHat", currentBoyHat);
    out.integer("currentWingGirl", currentWingGirl);
    out.integer("currentWingBoy", currentWingBoy);
    // Same order as the rows of limitesItem, so a new row needs a name here. The girls' wings
    // limit is written as "limitWingsGirl".
    static constexpr const char* kRows[] = {"Bodies", "Wings", "Hair", "Hats"};
    for (std::size_t row = 0; row < limitesItem.size(); ++row) {
        out.integer(std::string("limit") + kRows[row] + "Girl", limitesItem[row][0]);
        out.integer(std::string("limit") + kRows[row] + "Boy", limitesItem[row][1]);
    }
}

} // namespace veradell::game
