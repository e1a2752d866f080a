/*
 * Keeps one focused object and moves it between widgets. A successful move ends in select(), which
 * stores the object and then raises the widget's own onSelect, followed by the shared selected
 * event. The search for a neighbour asks UiSystem for its widgets anew on each move, so ones shown
 * or hidden in between are taken into account.
 */
#include "engine/ui/UiFocus.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {
namespace {

Selectable* explicitNeighbour(const Selectable& from, Vec2 direction) {
    // An exact diagonal counts as vertical: (0.7, 0.7) asks for selectOnUp.
    if (std::fabs(direction.x) > std::fabs(direction.y))
        return direction.x > 0.0f ? from.selectOnRight.get() : from.selectOnLeft.get();
    return direction.y > 0.0f ? from.selectOnUp.get() : from.selectOnDown.get();
}

} // namespace

void UiFocus::select(SceneObject& object) {
    if (m_current == &object) return;
    // Stored before the events are raised, so a handler that reads the selection or selects
    // something else works from the new state.
    m_current = &object;
    World& world = object.world();
    if (auto* selectable = object.getComponent<Selectable>())
        selectable->onSelect.invoke(world, selectable, "onSelect");
    // A handler that moved the focus on has already announced where it went.
    if (m_current != &object) return;
    selected.invoke(world, nullptr, "selected", object);
}

bool UiFocus::moveFocus(Vec2 direction) {
    SceneObject* current = currentSelection();
    if (!current) {
        SceneObject* first = firstSelected();
        if (!first || !first->activeInHierarchy()) return false;
        select(*first);
        return true;
    }
    const Vec2 way = direction.normalized();
    if (way == Vec2::zero()) return false;

    if (const auto* from = current->getComponent<Selectable>()) {
        // An explicit neighbour that is not interactable does not block the move; the search by
        // position below takes over.
        Selectable* next = explicitNeighbour(*from, way);
        if (next && next->isInteractable()) {
            select(next->object());
            return true;
        }
    }

    const auto* rect = current->getComponent<RectTransform>();
    if (!rect) return false;
    const Vec2 screen = m_ui.screenSize();
    // Screen y runs down; directions run up.
    auto centre = [&](const RectTransform& r) {
        const Vec2 c = r.screenRect(screen).center();
        return Vec2{c.x, -c.y};
    };
    const Vec2 origin = centre(*rect);

    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* candidate : m_ui.selectables()) {
        if (&candidate->object() == current || !candidate->isInteractable()) continue;
        const auto* candidateRect = candidate->getComponent<RectTransform>();
        if (!candidateRect) continue;
        const Vec2 offset = centre(*candidateRect) - origin;
        const float along = Vec2::dot(way, offset);
        // A centre at the same spot gives 0 and is dropped here, which also keeps a zero length
        // out of the division below.
        if (along <= 0.0f) continue;
        // Nearer wins, and straight ahead beats off to the side at the same distance.
        const float score = along / offset.sqrLength();
        // Moving right, an offset of (10, 0) scores 10/100 = 0.1, while (20, 0) and (10, 10) both
        // score 0.05. On a tie the widget earlier in drawing order stays.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (!best) return false;
    select(best->object());
    return true;
}

bool UiFocus::submit() {
    SceneObject* current = currentSelection();
    if (!current) return false;
    if (auto* button = current->getComponent<Button>()) return button->click();
    if (auto* toggle = current->getComponent<Toggle>()) return toggle->toggle();
    return false;
}

} // namespace engine
