/*
 * Turns canvases and pointer positions into presses, drags and clicks on widgets. Hit testing and
 * the list of selectables share one walk over each root canvas, made afresh on every call, so
 * nothing has to be invalidated when the tree changes. A press runs through pointerDown,
 * pointerDrag and pointerUp, with m_pressed carrying the widget between them; it is tested for
 * null at each step because handlers can change the scene. click() bypasses the pointer and goes
 * straight to the widget.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Active objects of a tree in drawing order: parents before children,
// children in child order.
void drawingOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    for (Transform* child : object.transform().children()) drawingOrder(child->object(), out);
}

bool refuse(SceneObject& object, const char* why) {
    object.world().log().write(LogLevel::Error, "Cannot click " + object.path() + ": " + why, &object);
    return false;
}

} // namespace

Vec2 UiSystem::screenSize() const {
    const DeviceInfo& device = m_world.service<DeviceInfo>();
    return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

void UiSystem::registerCanvas(Canvas& canvas) { m_canvases.add(canvas); }

void UiSystem::unregisterCanvas(Canvas& canvas) { m_canvases.remove(canvas); }

std::vector<Canvas*> UiSystem::canvases() const { return m_canvases.items(); }

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> out = canvases();
    // Widgets of a nested canvas are met while walking the tree of its root, so keeping it in the
    // list would visit them twice.
    std::erase_if(out, [](const Canvas* c) { return !c->isRootCanvas(); });
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<Selectable*> UiSystem::selectables() const {
    std::vector<Selectable*> out;
    for (Canvas* canvas : canvasesInDrawOrder()) {
        std::vector<SceneObject*> objects;
        drawingOrder(canvas->object(), objects);
        for (SceneObject* object : objects)
            for (Selectable* selectable : object->getComponents<Selectable>()) out.push_back(selectable);
    }
    return out;
}

SceneObject* UiSystem::hitTest(Vec2 screenPoint) const {
    const std::vector<Canvas*> order = canvasesInDrawOrder();
    // Canvases and objects are both walked backwards, so the first match is the one drawn last, on
    // top.
    for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
        std::vector<SceneObject*> objects;
        drawingOrder((*canvas)->object(), objects);
        for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
            const auto* rect = (*object)->getComponent<RectTransform>();
            if (!rect) continue;
            const auto graphics = (*object)->getComponents<Graphic>();
            const bool target = std::any_of(graphics.begin(), graphics.end(), [](const Graphic* g) {
                return g->raycastTarget && g->isActiveAndEnabled();
            });
            if (target && rect->screenRect(screenSize()).contains(screenPoint)) return *object;
        }
    }
    return nullptr;
}

// Only the topmost hit counts. A label inside a button leads up to the button, but a graphic with
// no selectable on itself or its parents blocks the widgets beneath it.
Selectable* UiSystem::handlerAt(Vec2 screenPoint) const {
    SceneObject* hit = hitTest(screenPoint);
    return hit ? hit->getComponentInParent<Selectable>() : nullptr;
}

SceneObject* UiSystem::pointerDown(Vec2 screenPoint) {
    // Forgotten first, so a press that hits nothing leaves no earlier widget for a later drag or
    // release.
    m_pressed = nullptr;
    Selectable* handler = handlerAt(screenPoint);
    if (!handler || !handler->isInteractable()) return nullptr;
    m_pressed = handler;
    SceneObject& object = handler->object();
    m_focus.select(object);
    // A select handler may have switched the widget off.
    Selectable* still = m_pressed.get();
    // The object is still returned, since it was hit and select() has been called on it; only the
    // press is dropped.
    if (!still || !still->isInteractable()) {
        m_pressed = nullptr;
        return &object;
    }
    still->pointerPressed(screenPoint);
    return &object;
}

void UiSystem::pointerDrag(Vec2 screenPoint) {
    if (Selectable* held = m_pressed.get(); held && held->isInteractable()) held->pointerDragged(screenPoint);
}

bool UiSystem::pointerUp(Vec2 screenPoint) {
    Selectable* held = m_pressed.get();
    // Cleared before the click, so one press clicks at most once and a handler that asks pressed()
    // gets null.
    m_pressed = nullptr;
    if (!held || !held->isInteractable() || handlerAt(screenPoint) != held) return false;
    return held->pointerClicked();
}

Selectable* UiSystem::pressed() const { return m_pressed.get(); }

bool UiSystem::click(SceneObject& object) {
    // On an object with both, the button wins, in the same order as UiFocus::submit().
    Selectable* widget = object.getComponent<Button>();
    if (!widget) widget = object.getComponent<Toggle>();
    if (!widget) return refuse(object, "it has no button or toggle");
    // Tested apart from the interactable flag so that the log can tell which of the two stopped
    // the click.
    if (!widget->isActiveAndEnabled()) return refuse(object, "it is not active and enabled");
    if (!widget->interactable) return refuse(object, "it is not interactable");
    return widget->pointerClicked();
}

} // namespace engine
