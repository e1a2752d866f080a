#pragma once

#include "engine/core/RefList.h"
#include "engine/core/System.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiFocus.h"

#include <vector>

namespace engine {

class Canvas;
class SceneObject;
class Selectable;
class World;

// The canvases on screen, the focus and the pointer. Screen points are
// pixels with the origin at the top left and y down, like screenRect. The
// window reads canvasesInDrawOrder() and walks each canvas's tree in child
// order (later siblings on top) to draw.
class UiSystem : public System {
public:
    explicit UiSystem(World& world) : m_world(world), m_focus(*this) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The device's screen, in pixels.
    Vec2 screenSize() const;

    void registerCanvas(Canvas& canvas);
    void unregisterCanvas(Canvas& canvas);
    // Enabled canvases in the order they were enabled.
    std::vector<Canvas*> canvases() const;
    // Enabled root canvases, back to front: by sorting order, then enabling order.
    std::vector<Canvas*> canvasesInDrawOrder() const;
    // Every selectable in the enabled root canvases, in drawing order.
    std::vector<Selectable*> selectables() const;

    UiFocus& focus() { return m_focus; }
    const UiFocus& focus() const { return m_focus; }

    // The object of the topmost enabled raycast-target graphic under the
    // point, or null.
    SceneObject* hitTest(Vec2 screenPoint) const;
    // Presses the widget under the point, which takes the focus. Returns its
    // object, or null when the point hits no interactable widget.
    SceneObject* pointerDown(Vec2 screenPoint);
    // Drags the pressed widget (a slider follows the point).
    void pointerDrag(Vec2 screenPoint);
    // Releases the press; over the pressed widget it clicks it. True when it did.
    bool pointerUp(Vec2 screenPoint);
    Selectable* pressed() const;

    // Clicks the button or flips the toggle on the object, as a user would.
    // False, with an error naming the object, when it has neither or cannot
    // be operated.
    bool click(SceneObject& object);

private:
    Selectable* handlerAt(Vec2 screenPoint) const;

    World& m_world;
    RefList<Canvas> m_canvases;
    UiFocus m_focus;
    Ref<Selectable> m_pressed;
};

} // namespace engine
