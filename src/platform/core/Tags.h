#pragma once
// The tags that the engine and its kits give a meaning of their own, spelled once. The game's
// other tags, and these again for game code, are in progress/Tags.h.

#include <string_view>

namespace dravoline {

// What every object carries until it is given a tag.
inline constexpr std::string_view kUntagged = "Untagged";
// The camera the renderer draws from and the audio listener hears at.
inline constexpr std::string_view kMainCameraTag = "MainCamera";
// The player's car: the desktop minimap turns round it.
inline constexpr std::string_view kPlayerTag = "Player";
// The trigger child of the player's car, the one the game's zones react to (the car kit's
// default for the trigger it builds).
inline constexpr std::string_view kPlayerColliderTag = "Player_collider";
// What the look-at follower aims the direction arrow at, by default.
inline constexpr std::string_view kLookAtTargetTag = "LookAtTarget";

}  // namespace dravoline
