/*
 * Builds the character creator under a player root: the stage with its lights and camera, the girl
 * and boy bodies, the templates of hair, hats and back items, and the on-screen controls. A
 * CharacterSelector ties them together: the builders fill its fields and the buttons call its
 * methods. Bodies are complete players from the start, with their user control switched off. The
 * places are local to the player root, so the whole stage moves with it.
 */
#include "content/CreatorStage.h"

#include "content/People.h"
#include "content/PlayerKit.h"
#include "content/UiParts.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/World.h"
#include "engine/kits/SpringBones.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/fx/Equipmentizer.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/UISystemSelector.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/npc/CosmeticsNPC.h"
#include "game/ui/AnimationAppear.h"
#include "game/ui/SelectorEntryLabel.h"
#include "game/ui/ShowWhileActive.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using veradell::game::CharacterSelector;

// Where the bodies stand, between the creator camera's front and back views.
constexpr Vec3 kStageSpot{-49.45f, 11.0f, 46.43f};
// In the player root's space, like the stage spot: about 2.2 units from the bodies on the level
// and 0.9 above their feet.
constexpr Vec3 kCameraFront{-47.88f, 11.9f, 44.93f};
// Exactly half a turn from the creator camera's yaw of -60, so the boys look straight back against
// the view. Change the two together.
constexpr float kBoyYaw = 120.0f; // facing the camera; the girls are turned by the creator itself

// The colours and built-in hair that tell one body from another, since all girls share one model
// file and all boys another.
struct BodyLook {
    Color skin;
    Color shirt;
    Color legs;          // skirt or trousers
    const char* ownHair; // girls: the built-in hair style
};

const Color kTan{0.87f, 0.66f, 0.5f};
const Color kLight{0.96f, 0.8f, 0.69f};
const Color kBrown{0.62f, 0.42f, 0.3f};
const Color kDark{0.42f, 0.28f, 0.2f};

// One entry makes one body, named by its place from 1. The first in each list is the one on show
// at the start.
const std::vector<BodyLook> kGirls{
    {kTan, Color(0.92f, 0.92f, 0.9f), Color(0.12f, 0.16f, 0.35f), "short"},
    {kLight, Color(0.9f, 0.5f, 0.65f), Color(0.1f, 0.1f, 0.11f), "long"},
    {kBrown, Color(0.92f, 0.8f, 0.25f), Color(0.25f, 0.55f, 0.3f), "bun"},
    {kDark, Color(0.45f, 0.25f, 0.6f), Color(0.5f, 0.5f, 0.52f), "ponytail"},
    {kLight, Color(0.75f, 0.15f, 0.15f), Color(0.12f, 0.16f, 0.35f), "long"},
};
const std::vector<BodyLook> kBoys{
    {kTan, Color(0.92f, 0.92f, 0.9f), Color(0.12f, 0.16f, 0.35f), nullptr},
    {kBrown, Color(0.2f, 0.4f, 0.8f), Color(0.4f, 0.26f, 0.15f), nullptr},
    {kLight, Color(0.25f, 0.55f, 0.3f), Color(0.1f, 0.1f, 0.11f), nullptr},
};

// What a template is made from: a model file name without folder or ending, the name of the
// material to tint, and the tint.
struct Outfit {
    const char* file;
    const char* material;
    Color colour;
};

const Color kHairBrown{0.3f, 0.18f, 0.1f};
const Color kHairBlack{0.08f, 0.07f, 0.07f};
// The style and colour lists are multiplied into templates, the styles running fastest. Their
// order sets the order of the entries in each collection.
const std::vector<const char*> kHairStyles{"short", "ponytail", "long", "bun", "spiky"};
const std::vector<const char*> kHatStyles{"cap", "beanie", "sombrero"};
const std::vector<Color> kHatColours{Color(0.15f, 0.3f, 0.7f),  Color(0.7f, 0.15f, 0.2f), Color(0.85f, 0.72f, 0.4f),
                                     Color(0.25f, 0.55f, 0.3f), Color(0.1f, 0.1f, 0.11f), Color(0.9f, 0.5f, 0.65f)};
const std::vector<const char*> kBackItems{"wings_angel", "wings_butterfly", "backpack_school", "backpack_round"};
const std::vector<Color> kBackColours{Color(0.95f, 0.95f, 0.95f), Color(0.45f, 0.25f, 0.6f)};

std::string modelFile(const std::string& name) { return "models/" + name + ".glb"; }

// Tints the material of that name on every skinned mesh below `root`.
void recolour(SceneObject& root, const char* material, Color colour) {
    // Slots are matched by the shared material's name, but the tint goes through materials(),
    // because the same file is built several times in different colours. Empty slots are passed
    // over, and a name that matches nothing changes nothing.
    for (auto* renderer : root.getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        for (std::size_t i = 0; i < renderer->sharedMaterials().size(); ++i) {
            const auto& shared = renderer->sharedMaterials()[i];
            if (shared && shared->name == material) renderer->materials()[i]->setColor(colour);
        }
}

// Makes an empty object on the given bone to hang things from. If the skeleton lacks that bone it
// hangs from the model itself, so the caller gets an object either way.
SceneObject& anchor(engine::World& world, SceneObject& model, engine::HumanBone bone, const char* name) {
    engine::Transform* parent = findBelow(model.transform(), engine::humanBoneName(bone));
    return world.createObject(name, parent ? parent : &model.transform());
}

// One body: everything the player needs, standing idle on the stage until
// the creator hands it to the game.
SceneObject& buildBody(engine::World& world, SceneObject& root, const std::string& name, bool isGirl,
                       const BodyLook& look) {
    SceneObject& body = world.createObject(name, &root.transform());
    body.setTag("Player");
    body.setLayer(kPlayerLayer);
    auto& capsule = body.addComponent<engine::CharacterCapsule>();
    capsule.radius = 0.3f;
    capsule.height = 2.0f;
    capsule.center = {0.0f, 1.0f, 0.0f};
    // The capsule runs from the feet to 2.0, half its height either side of its centre. The body
    // starts raised by the skin width so that the capsule begins clear of the stage.
    body.transform().setLocalPosition({0.0f, capsule.skinWidth, 0.0f});

    auto& motor = body.addComponent<veradell::game::Character>();
    motor.isPlayer = true;
    motor.isOnSelector = true;
    motor.Genere = isGirl ? veradell::game::CharacterGenere::Girl : veradell::game::CharacterGenere::Boy;
    body.addComponent<veradell::game::PlayerUserActions>();

    // buildModel gives null when the file cannot be used, so everything that needs the skeleton
    // stays inside this branch.
    if (SceneObject* model = buildModel(modelFile(isGirl ? "girl" : "boy"), body.transform())) {
        recolour(*model, "Skin", look.skin);
        recolour(*model, "Shirt", look.shirt);
        recolour(*model, isGirl ? "Skirt" : "Trousers", look.legs);
        motor.HairBase = anchor(world, *model, engine::HumanBone::Head, "HairBase");
        motor.HatBase = anchor(world, *model, engine::HumanBone::Head, "HatBase");
        motor.BagBase = anchor(world, *model, engine::HumanBone::Chest, "BagBase");
        // Searched before any hair is put on, so this finds a chain that belongs to the body model
        // itself.
        if (engine::Transform* chain = findBelow(model->transform(), "HairChain1"))
            chain->object().addComponent<engine::SpringBones>();
        // wear adds the hair as a new last child of the body, so the count taken beforehand is its
        // index. With only the model there, before is 1 and the hair is child 1. If the file is
        // missing the count stays the same and nothing is renamed.
        const std::size_t before = body.transform().childCount();
        if (look.ownHair) wear(body, *model, modelFile(std::string("hair_") + look.ownHair));
        if (body.transform().childCount() > before)
            body.transform().child(before)->object().setName(CharacterSelector::kBuiltInHair);
    } else {
        // Without the model files a painted capsule stands in, with nothing to wear.
        SceneObject& shape = world.createObject("Body", &body.transform());
        shape.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        shape.transform().setLocalScale({0.6f, 1.0f, 0.6f});
        paint(shape, "capsule", look.shirt);
    }

    // equipPlayer has to come first: it provides the CharacterControllerUser that the next line
    // switches off, so that input does not move a body still on the stage.
    equipPlayer(world, body);
    body.getComponent<veradell::game::CharacterControllerUser>()->setEnabled(false);
    return body;
}

// All bodies of one gender stand on the same spot under one root, so only the first is left
// active. Turning the root turns every body with it.
SceneObject& bodies(engine::World& world, SceneObject& playerRoot, const char* name, bool isGirl,
                    const std::vector<BodyLook>& looks) {
    SceneObject& root = world.createObject(name, &playerRoot.transform());
    root.transform().setLocalPosition(kStageSpot);
    if (!isGirl) root.transform().setLocalEulerAngles({0.0f, kBoyYaw, 0.0f});
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SceneObject& body = buildBody(world, root, std::string(name) + " " + std::to_string(i + 1), isGirl, looks[i]);
        body.setActive(i == 0);
    }
    return root;
}

// A template: an outfit model under an inactive object, its mesh ready to
// be bound to whichever body wears a copy. A null outfit gives an empty one.
void outfitTemplate(engine::World& world, SceneObject& collection, const std::string& name, const Outfit& outfit) {
    SceneObject& entry = world.createObject(name, &collection.transform());
    // Switched off before the model is loaded, so a template does not show itself in the scene.
    entry.setActive(false);
    // The entry has already been created here and also stays, empty, if the model is missing
    // below. The places of the entries after it therefore do not shift.
    if (!outfit.file) return;
    SceneObject* model = buildModel(modelFile(outfit.file), entry.transform());
    if (!model) return;
    recolour(*model, outfit.material, outfit.colour);
    if (auto* renderer = model->getComponentInChildren<engine::SkinnedMeshRenderer>(true))
        renderer->object().addComponent<veradell::game::Equipmentizer>();
}

// The NPC cosmetics' hair and hat collections, and the wings and backpacks.
void buildCollections(engine::World& world, SceneObject& playerRoot, CharacterSelector& selector) {
    SceneObject& cosmetics = world.createObject("ObjectsCollections", &playerRoot.transform());
    cosmetics.setActive(false);
    cosmetics.addComponent<veradell::game::CosmeticsNPC>();
    SceneObject& hairs = world.createObject("HairsCollection", &cosmetics.transform());
    // Two colours of five styles give ten entries: the five brown ones, then the five black.
    // Unlike the other collections, this one has no empty entry.
    for (const Color colour : {kHairBrown, kHairBlack})
        for (const char* style : kHairStyles) {
            const std::string file = std::string("hair_") + style;
            // Outfit only borrows the text of file, which is enough because the template is
            // finished before file goes out of scope.
            outfitTemplate(world, hairs, file, {file.c_str(), "Hair", colour});
        }
    SceneObject& hats = world.createObject("HatsCollection", &cosmetics.transform());
    // The empty entry comes first and stands for no hat. After it, a hat's index is 1 + colour * 3
    // + style: the red sombrero, colour 1 and style 2, is entry 6.
    outfitTemplate(world, hats, "hat_none", {nullptr, nullptr, {}});
    for (const Color& colour : kHatColours)
        for (const char* style : kHatStyles) {
            const std::string file = std::string("hat_") + style;
            outfitTemplate(world, hats, file, {file.c_str(), "Hat", colour});
        }
    // The selector gets the outer object, which carries the CosmeticsNPC component and holds both
    // hairs and hats; the back items below are handed over as their own collection.
    selector.CosmeticsNPC = cosmetics;

    SceneObject& wings = world.createObject("WingsCollection", &playerRoot.transform());
    outfitTemplate(world, wings, "back_none", {nullptr, nullptr, {}});
    for (const Color& colour : kBackColours)
        for (const char* item : kBackItems) {
            const std::string file = item;
            // rfind with position 0 matches only at the start of the name: wings_angel tints the
            // material Wings, backpack_round the material Backpack. A new back item must follow
            // the same naming.
            outfitTemplate(world, wings, file, {item, file.rfind("wings", 0) == 0 ? "Wings" : "Backpack", colour});
        }
    selector.WingsCollection = wings;
}

// The stage and its lights, under one object that shows only while the
// creator's camera does.
SceneObject& buildStage(engine::World& world, SceneObject& playerRoot) {
    SceneObject& props = world.createObject("StageProps", &playerRoot.transform());
    // The block is 0.3 thick and its centre lies 0.15 below the spot, so its top is level with the
    // bodies' feet.
    SceneObject& stage = block(world, "Stage", kStageSpot - Vec3(0.0f, 0.15f, 0.0f), {3.2f, 0.3f, 3.2f},
                               Color(0.62f, 0.46f, 0.32f, 1.0f));
    // block makes the stage outside the player root. It is moved under the props here and then
    // placed again in their space, so that it follows the player root and hides with the lights.
    stage.transform().setParent(&props.transform(), false);
    stage.transform().setLocalPosition(kStageSpot - Vec3(0.0f, 0.15f, 0.0f));

    // A key light over the camera's shoulder and a softer one from behind.
    for (const auto& [name, offset, intensity] : {std::tuple{"StageKeyLight", Vec3(1.2f, 2.6f, -1.6f), 1.6f},
                                                  std::tuple{"StageBackLight", Vec3(-1.5f, 2.4f, 1.8f), 0.8f}}) {
        SceneObject& lamp = world.createObject(name, &props.transform());
        lamp.transform().setLocalPosition(kStageSpot + offset);
        auto& light = lamp.addComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.range = 8.0f;
        light.intensity = intensity;
    }
    return props;
}

// The creator's own camera. Other code uses its active state as the sign that the creator is open,
// so switch the object and not just the component.
SceneObject& buildCamera(engine::World& world, SceneObject& playerRoot) {
    SceneObject& lens = world.createObject("CameraSelector", &playerRoot.transform());
    lens.transform().setLocalPosition(kCameraFront);
    lens.transform().setLocalEulerAngles({0.0f, -60.0f, 0.0f});
    auto& camera = lens.addComponent<engine::Camera>();
    camera.fieldOfView = CharacterSelector::kFrontFieldOfView;
    camera.farClip = 60.0f;
    camera.backgroundColor = Color(0.55f, 0.7f, 0.85f, 1.0f);
    return lens;
}

constexpr Vec2 kArrow{56.0f, 56.0f};

SceneObject& arrowButton(engine::World& world, SceneObject& panel, const std::string& name, const char* arrow, float x,
                         float y, std::function<void()> onClick) {
    SceneObject& object = ui::area(world, panel, name, {x, y}, kArrow);
    object.addComponent<engine::Image>().color = Color(0.95f, 0.95f, 0.95f);
    object.addComponent<engine::Button>().onClick.binding = std::move(onClick);
    // The arrow is written straight into the text, not looked up by key as a label is, so it is
    // the same in every language.
    ui::text(world, object, "Text", {0.0f, 0.0f}, kArrow, 30).getComponent<engine::Text>()->text = arrow;
    return object;
}

// "<" name ">" with the entry counter under the name and the lock mark past ">".
SceneObject& entryRow(engine::World& world, SceneObject& panel, CharacterSelector& selector, const char* name,
                      const char* key, int row, float y, void (CharacterSelector::*change)(int)) {
    Ref<CharacterSelector> creator = selector;
    arrowButton(world, panel, std::string(name) + " Previous", "<", -110.0f, y,
                [creator, change] { ((*creator).*change)(0); });
    ui::label(world, panel, std::string(name) + " Name", key, {0.0f, y + 12.0f}, {150.0f, 30.0f}, 24);
    SceneObject& counter = ui::text(world, panel, std::string(name) + " Count", {0.0f, y - 16.0f}, {150.0f, 24.0f}, 18);
    SceneObject& next = arrowButton(world, panel, std::string(name) + " Next", ">", 110.0f, y,
                                    [creator, change] { ((*creator).*change)(1); });
    SceneObject& lock =
        ui::label(world, panel, std::string(name) + " Lock", "creator_locked", {200.0f, y}, {110.0f, 30.0f}, 18);
    lock.getComponent<engine::Text>()->color = Color(0.8f, 0.1f, 0.1f);
    auto& label = counter.addComponent<veradell::game::SelectorEntryLabel>();
    label.selector = selector;
    label.row = row;
    label.counter = *counter.getComponent<engine::Text>();
    label.lockMark = lock;
    return next;
}

// The rows one gender edits; the girls' panel also gives back a body's own hair.
SceneObject& genderPanel(engine::World& world, SceneObject& canvas, CharacterSelector& selector, const char* name,
                         bool isGirl) {
    // Both genders' panels use this same place, left of the middle, so only one may be active at a
    // time. The rows inside are 80 apart.
    SceneObject& panel = ui::area(world, canvas, name, {-420.0f, 40.0f}, {360.0f, 420.0f});
    SceneObject& body = entryRow(world, panel, selector, "Body", "creator_body", CharacterSelector::kBodiesRow, 150.0f,
                                 &CharacterSelector::ChangeBody);
    entryRow(world, panel, selector, "Hair", "creator_hair", CharacterSelector::kHairRow, 70.0f,
             &CharacterSelector::ChangeHair);
    entryRow(world, panel, selector, "Hat", "creator_hat", CharacterSelector::kHatsRow, -10.0f,
             &CharacterSelector::ChangeHat);
    entryRow(world, panel, selector, "Back", "creator_back", CharacterSelector::kWingsRow, -90.0f,
             &CharacterSelector::ChangeAccesories);
    body.addComponent<veradell::game::UISystemSelector>();
    auto& appear = panel.addComponent<veradell::game::AnimationAppear>();
    appear.easeType = engine::Ease::OutBack;
    appear.timeAnimation = 0.3f;
    // Only the girls' bodies are built with hair of their own, so only their panel offers to
    // restore it. The button clears the selection and puts that hair back before it changes the
    // hat and back item with -1, a value the arrows do not use.
    if (isGirl) {
        Ref<CharacterSelector> creator = selector;
        ui::button(world, panel, "Reset", "creator_reset", {0.0f, -170.0f}, {220.0f, 50.0f}, [creator] {
            creator->ResetItemSelected();
            creator->RestoreCurrentHair();
            creator->ChangeHat(-1);
            creator->ChangeAccesories(-1);
        });
    }
    return panel;
}

void buildControls(engine::World& world, SceneObject& playerRoot, CharacterSelector& selector,
                   const CreatorStageSetup& setup) {
    SceneObject& canvas = ui::canvas(world, "CanvasCreator", 5);
    // Under the player root so that it can be found there by name, as the creator scene does to
    // hide it on Play.
    canvas.transform().setParent(&playerRoot.transform(), false);
    Ref<CharacterSelector> creator = selector;
    // Gender 0 is the girls and 1 the boys, in the selector's array as in SwitchCharacter. The
    // girls are on show first, so their button starts disabled and only the boys' can be pressed.
    for (int gender : {0, 1}) {
        SceneObject& button =
            ui::button(world, canvas, gender == 0 ? "Button Girl" : "Button Boy",
                       gender == 0 ? "creator_girl" : "creator_boy", {gender == 0 ? -500.0f : -340.0f, 310.0f},
                       {150.0f, 56.0f}, [creator, gender] { creator->SwitchCharacter(gender); });
        auto& widget = *button.getComponent<engine::Button>();
        widget.interactable = gender == 1;
        selector.GenderButton[static_cast<std::size_t>(gender)] = widget;
    }
    SceneObject& girls = genderPanel(world, canvas, selector, "PanelGirl", true);
    SceneObject& boys = genderPanel(world, canvas, selector, "PanelBoy", false);
    boys.setActive(false);
    selector.gui = girls;
    selector.bui = boys;

    // Without a handler in the setup, Play just calls PlayGame. A handler that is given replaces
    // that call, so it must call PlayGame itself.
    std::function<void()> play = setup.onPlay ? setup.onPlay : [creator] { creator->PlayGame(); };
    ui::button(world, canvas, "Button Play", "creator_play", {480.0f, -290.0f}, {220.0f, 64.0f}, play);
    // Only a scene that has somewhere to go back to gets this button.
    if (setup.onBack)
        ui::button(world, canvas, "Button Back", "creator_back_menu", {-500.0f, -290.0f}, {150.0f, 56.0f},
                   setup.onBack);
}

} // namespace

// The selector is made first because the collections and controls are built around it, and the
// controls last because their buttons act on what the earlier steps fill in. The setup's handlers
// are copied into the buttons, so the setup need not outlive the call.
Ref<CharacterSelector> buildCreatorStage(engine::World& world, SceneObject& playerRoot,
                                         const CreatorStageSetup& setup) {
    SceneObject& creator = world.createObject("CharacterSelector", &playerRoot.transform());
    auto& selector = creator.addComponent<CharacterSelector>();
    SceneObject& stage = buildStage(world, playerRoot);
    SceneObject& girls = bodies(world, playerRoot, "Girls", true, kGirls);
    SceneObject& boys = bodies(world, playerRoot, "Boys", false, kBoys);
    boys.setActive(false);
    selector.girl = girls;
    selector.boy = boys;
    buildCollections(world, playerRoot, selector);
    selector.camaraSelector = buildCamera(world, playerRoot);
    // Ties the stage and its lights to the camera, so switching the camera off puts them away too.
    // The leader is read from the selector, so the camera has to be assigned before this. The
    // component sits on the player root and is not switched off along with the stage.
    auto& staging = playerRoot.addComponent<veradell::game::ShowWhileActive>();
    staging.leader = selector.camaraSelector;
    staging.shown = stage;
    buildControls(world, playerRoot, selector, setup);
    return selector;
}

} // namespace content
