/*
 * Builds the logo scene and registers it under two names. The logo's animation drives two things:
 * its LogoAlpha curve, which fades the picture and the studio name together, and its closing
 * event, which passes through a relay component to the loader. The loader then has the loading
 * panel and its slider to show progress with. Objects are made before the callbacks that refer to
 * them, and the callbacks hold engine refs because they run after the builder has returned.
 */
#include "content/Scenes.h"
#include "content/UiParts.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AnimatedAlpha.h"
#include "game/core/AnimationEvent.h"
#include "game/core/LogoManager.h"
#include "game/core/PrefsKeys.h"

namespace content {
namespace {

constexpr float kLogoSeconds = 2.5f;
// Long enough to read the loading bar even when the load is quick.
constexpr float kLoadingPanelSeconds = 0.6f;

// The logo fades in over its first 30 %, stays, and fades out over its last 30 %.
std::shared_ptr<const engine::AnimatorGraph> logoGraph() {
    // The event time is in seconds, while the curve's keys are fractions of the state. With 2.5 s
    // the logo is fully visible from 0.75 s to 1.75 s and gone at 2.5 s, just as the event fires.
    engine::AnimatorGraphBuilder graph("Logo");
    graph.floatParameter("LogoAlpha");
    graph.state("LogoFadeIn", kLogoSeconds)
        .event(kLogoSeconds, "onAnimationFinish")
        .curve("LogoAlpha", {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}});
    return graph.build();
}

// The studio logo plays, then the loader picks the first-run language screen
// or the main scene and loads it in the background behind a progress bar.
void buildLogo(engine::World& world) {
    engine::SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& view = camera.addComponent<engine::Camera>();
    view.clearFlags = engine::CameraClearFlags::SolidColor;
    view.backgroundColor = engine::Color::black();

    engine::SceneObject& canvas = ui::canvas(world, "Canvas");
    engine::SceneObject& panelIcon = ui::panel(world, canvas, "PanelIcon", engine::Color::black());
    engine::SceneObject& logo = ui::area(world, panelIcon, "Logo", {0.0f, 40.0f}, {420.0f, 160.0f});
    auto& logoImage = logo.addComponent<engine::Image>();
    logoImage.color = engine::Color::white();
    auto& studio = *ui::onDark(ui::text(world, panelIcon, "Studio", {0.0f, -90.0f}, {600.0f, 60.0f}, 40))
                        .getComponent<engine::Text>();
    studio.text = "Tovrel";

    engine::SceneObject& panelLoad = ui::panel(world, canvas, "PanelLoad", engine::Color::black());
    ui::onDark(ui::label(world, panelLoad, "Text", "ui_loading", {0.0f, 40.0f}, {600.0f, 50.0f}, 32));
    engine::SceneObject& bar = ui::area(world, panelLoad, "Slider", {0.0f, -30.0f}, {600.0f, 24.0f});
    bar.addComponent<engine::Image>().color = engine::Color::gray();
    auto& slider = bar.addComponent<engine::Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider.interactable = false;
    // Hidden at first, so that the logo panel is what the player sees while the animation plays.
    panelLoad.setActive(false);

    engine::SceneObject& loaderObject = world.createObject("LogoManager");
    auto& loader = loaderObject.addComponent<Tovrel::Utils::Logo::LogoManager>();
    loader.mode = Tovrel::Utils::Logo::LogoManager::Mode::Asyn;
    // These are the two possible destinations; hasOptions and the LangSet preference key below go
    // with the choice between them.
    loader.Nivel = {kMainScene, kLanguageScene};
    loader.hasOptions = true;
    loader.keyOptions = veradell::game::PrefsKeys::LangSet;
    loader.Slider = slider;
    loader.panelIcon = panelIcon;
    loader.panelLoad = panelLoad;
    loader.minimumLoadSeconds = kLoadingPanelSeconds;

    auto& relay = logo.addComponent<veradell::game::AnimationEvent>();
    // Last link of the chain: the animation event calls the relay, and the relay calls LoadLevel.
    // Without this entry the logo would finish and nothing here would start the load.
    relay.OnEventFinish.push_back([next = engine::Ref(loader)] { next->LoadLevel(); });
    auto& animation = logo.addComponent<engine::AnimationController>();
    animation.graph = logoGraph();
    // The handler's name must match the event name in logoGraph exactly, since the two are joined
    // only by that string.
    animation.setEventHandler("onAnimationFinish", [end = engine::Ref(relay)](int) { end->onAnimationFinish(); });
    auto& fade = logo.addComponent<veradell::game::AnimatedAlpha>();
    fade.animator = animation;
    // Must be the parameter that the graph declares and its curve writes, or the fade has nothing
    // to follow.
    fade.parameter = "LogoAlpha";
    fade.graphics = {logoImage, studio};
}

} // namespace

void defineIntroTovrel(engine::World& world) {
    // Both names lead to the same builder, so a caller may load the scene by either one.
    world.scenes().define(kLogoScene, buildLogo);
    world.scenes().define(kLogoSceneAlias, buildLogo);
}

} // namespace content
