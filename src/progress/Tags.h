#pragma once
// Every object tag the game sets or looks for, spelled once so that the scenes that set a tag and
// the components that look for it agree. The engine's own (the main camera, the player, the car's
// trigger, the arrow's target, the default) are platform/core/Tags.h's, named here again.

#include <string_view>

#include "platform/core/Tags.h"

namespace dravoline::progress {

using dravoline::kLookAtTargetTag;
using dravoline::kMainCameraTag;
using dravoline::kPlayerColliderTag;
using dravoline::kPlayerTag;
using dravoline::kUntagged;

// The trigger child of an opponent's car, which the player's zones ignore.
inline constexpr std::string_view kOpponentColliderTag = "Opponent_collider";
// The running mission's timer object.
inline constexpr std::string_view kTimerTag = "Timer";
// The water's splash effects (the burst and the ring of foam), which the water hazard clears.
inline constexpr std::string_view kSplashTag = "Splash";
// Effects that the water hazard's SweepEffects removes when the scene calls it.
inline constexpr std::string_view kSplitSplashTag = "SplitSplash";

}  // namespace dravoline::progress
