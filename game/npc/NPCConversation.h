#pragma once

#include <string>

namespace veradell::game {

class NPCcontroller;
class ChallengeOffer;
class SeasonOffer;

// The pieces an NPC's conversation handlers share. The handlers themselves
// are NPCcontroller's, defined in NPCConversation.cpp.
namespace NPCConversation {

// The text of "npcg_saludo0" or "npcg_saludo1", drawn anew each time.
std::string greeting();
// The key of a Talk line, `which` being 0 or 1: "{conversationID}_{which}",
// else "NPC_gcon{idNPC}{which}" or "NPC_bcon{idNPC}{which}"; empty for a
// gender that is neither.
std::string lineKey(const NPCcontroller& npc, int which);
// The event the NPC offers, or null: none when it offers no event or when
// its event object lacks the event's component.
ChallengeOffer* challengeOf(const NPCcontroller& npc);
SeasonOffer* seasonOf(const NPCcontroller& npc);
// Whether the NPC has an event its conversation can offer; an NPC meant to
// offer one whose event object lacks it is logged as a warning.
bool offersEvent(const NPCcontroller& npc);
// The Follow button's label: "npc_unfollowme" while following, else
// "npc_followme".
void showFollowLabel(NPCcontroller& npc);
// Closes the open conversation and gives the player back movement, camera,
// touch controls and a hidden cursor; the click sound is the caller's.
void close(NPCcontroller& npc);
// The player left the NPC's trigger volume while talking: the player stops
// where they are, the conversation closes and the NPC forgets the player.
void playerLeft(NPCcontroller& npc);

} // namespace NPCConversation
} // namespace veradell::game
