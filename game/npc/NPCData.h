#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <string>

namespace veradell::game {

// One roster record: where an NPC stands, its name and conversation keys,
// its hair and hat, its event and how it deals with the player.
struct NPCData {
    // The opposite numbering of CharacterGenere; a designer's label only.
    enum class Gender { Boy = 0, Girl = 1 };

    int nameKey = 0;
    std::string name;
    bool isEnable = true;
    Gender gender = Gender::Boy;
    engine::Vec3 initPosition;
    // The zero quaternion, as an unset record holds; it spawns unturned.
    engine::Quat rotationInit{0.0f, 0.0f, 0.0f, 0.0f};
    int CosmeticID = 0;
    int CosmeticIDHat = 0;
    int BodySkinColor = 0;
    bool hasEvent = false;
    bool hasEventSeason = false;
    int eventId = 0;
    std::string conversationID;
    float FrontArea = 0.0f;
    bool canLookAtPlayer = true;
    bool canNPCFollowePlayer = true;
    float distanceForTalking = 2.5f;
};

} // namespace veradell::game
