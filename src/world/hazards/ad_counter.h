#pragma once
// The interstitial counter of the hazards: a hazard that touches the player
// counts the contact towards the next interstitial ad, every second counted
// contact showing one.
//
// A contact counts only when the player could be hurt as it began: neither in
// super power nor already dead (dead, riding the rhino, or just continued).
// The player controller handles the same contact, perhaps first, and may have
// died of it by now; it remembers how it stood before each contact of the
// frame, and that is what is asked here.

namespace platform {
class Component;
}

namespace game {

// Runs the counter for a contact of `hazard`'s object with the player found by
// the tag "Player". Without a player controller nothing is counted (logged).
void countHazardContactWithPlayer(const platform::Component& hazard);

}  // namespace game
