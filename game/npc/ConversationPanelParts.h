#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <type_traits>

// The pieces of the shared conversation panel that an NPC's conversation
// fills and binds when it opens, found by their paths below the panel.
namespace veradell::game::conversationPanel {

inline engine::SceneObject* part(const engine::SceneObject& panel, std::string_view path) {
    engine::Transform* found = panel.transform().find(path);
    return found ? &found->object() : nullptr;
}

// The text widget at or below `path`, hidden ones included.
inline engine::Text* textIn(const engine::SceneObject& panel, std::string_view path) {
    engine::SceneObject* object = part(panel, path);
    return object ? object->getComponentInChildren<engine::Text>(true) : nullptr;
}

// Replaces whatever an earlier conversation bound to the button at `path`
// with `handler` on `talker`; with no handler the button does nothing, so no
// other NPC answers it.
template <class Talker>
void bind(const engine::SceneObject& panel, std::string_view path, Talker& talker,
          std::type_identity_t<void (Talker::*)()> handler) {
    engine::SceneObject* object = part(panel, path);
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.removeAllListeners();
    if (!handler) return;
    engine::Ref<Talker> owner(talker);
    button->onClick.addListener([owner, handler] {
        if (Talker* target = owner.get()) (target->*handler)();
    });
}

} // namespace veradell::game::conversationPanel
