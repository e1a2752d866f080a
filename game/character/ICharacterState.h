#pragma once

namespace veradell::game {

class Character;

// One motion state of a character. States hold no data of their own, so one
// instance of each serves every character.
class ICharacterState {
public:
    virtual ~ICharacterState() = default;
    virtual void OnEnter(Character& character) = 0;
    virtual void OnExit(Character& character) = 0;
    virtual void Tick(Character& character) = 0;
};

} // namespace veradell::game
