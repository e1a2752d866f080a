/*
 * Builds interface objects in layers: first a rectangle, then a text or an image on it, then a
 * text key or a click action. Text builds on the plain area, label on text, and button on area and
 * label, so a change to a lower builder reaches the ones above it. Each returns the object it was
 * given or made, so calls can be nested and children added.
 */
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lang/TextoUI.h"

namespace content::ui {
namespace {

// Leaves the anchors at their defaults; position and size are counted from those.
engine::RectTransform& placed(engine::SceneObject& object, engine::Vec2 position, engine::Vec2 size) {
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

} // namespace

engine::SceneObject& canvas(engine::World& world, std::string name, int sortingOrder) {
    engine::SceneObject& object = world.createObject(std::move(name));
    object.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

engine::SceneObject& panel(engine::World& world, engine::SceneObject& parent, std::string name, engine::Color color) {
    engine::SceneObject& object = world.createObject(std::move(name), &parent.transform());
    auto& rect = object.addComponent<engine::RectTransform>();
    // With the anchors on the parent's opposite corners, sizeDelta is what is added to the
    // parent's size. Zero therefore means an exact fit: in a parent of 700 by 160 the panel is 700
    // by 160 and follows any change.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    object.addComponent<engine::Image>().color = color;
    return object;
}

engine::SceneObject& area(engine::World& world, engine::SceneObject& parent, std::string name, engine::Vec2 position,
                          engine::Vec2 size) {
    engine::SceneObject& object = world.createObject(std::move(name), &parent.transform());
    placed(object, position, size);
    return object;
}

engine::SceneObject& text(engine::World& world, engine::SceneObject& parent, std::string name, engine::Vec2 position,
                          engine::Vec2 size, int fontSize) {
    engine::SceneObject& object = area(world, parent, std::move(name), position, size);
    auto& widget = object.addComponent<engine::Text>();
    widget.fontSize = fontSize;
    widget.alignment = engine::TextAnchor::MiddleCenter;
    return object;
}

engine::SceneObject& onDark(engine::SceneObject& object) {
    // The object must carry the text widget itself, as those from text and label do. A button has
    // it on its child, so that child must be passed here.
    object.getComponent<engine::Text>()->color = engine::Color(0.95f, 0.95f, 0.95f);
    return object;
}

engine::SceneObject& label(engine::World& world, engine::SceneObject& parent, std::string name, std::string key,
                           engine::Vec2 position, engine::Vec2 size, int fontSize) {
    engine::SceneObject& object = text(world, parent, std::move(name), position, size, fontSize);
    object.addComponent<veradell::game::TextoUI>().key = std::move(key);
    return object;
}

engine::SceneObject& button(engine::World& world, engine::SceneObject& parent, std::string name, std::string key,
                            engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick) {
    engine::SceneObject& object = area(world, parent, std::move(name), position, size);
    object.addComponent<engine::Image>().color = engine::Color(0.95f, 0.95f, 0.95f);
    object.addComponent<engine::Button>().onClick.binding = std::move(onClick);
    // The label is centred and as large as the button, so the caption stays in the middle at any
    // size. It uses the default font size.
    label(world, object, "Text", std::move(key), {0.0f, 0.0f}, size);
    return object;
}

} // namespace content::ui
