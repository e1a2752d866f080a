#include "game/menu/CharacterSelector.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void CharacterSelector::SwitchCharacter(int) {}
void CharacterSelector::ChangeBody(int) {}
void CharacterSelector::ChangeHair(int) {}
void CharacterSelector::ChangeHat(int) {}
void CharacterSelector::ChangeAccesories(int) {}
void CharacterSelector::AdsCharcter() {}
void CharacterSelector::PlayGame() {}
void CharacterSelector::ResetPositionPlay() {}
void CharacterSelector::SetPositionCurrentCharacter(engine::SceneObject&) {}
void CharacterSelector::EnableCharacter(bool) {}
void CharacterSelector::ResetItemSelected() {}
void CharacterSelector::RestoreCurrentHair() {}
void CharacterSelector::CameraPosition(engine::Vec3, engine::Vec3, float, float) {}
engine::SceneObject* CharacterSelector::currentBody() const { return nullptr; }
void CharacterSelector::describe(engine::FieldWriter&) const {}
void CharacterSelector::onStart() {}

} // namespace veradell::game
