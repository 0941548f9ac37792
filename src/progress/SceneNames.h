#pragma once
// The names the game's scenes are registered and loaded under.

#include <string_view>

namespace dravoline::progress {

// The menu and garage, the first scene.
inline constexpr std::string_view kGarageScene = "Garage";
// The city, where play happens.
inline constexpr std::string_view kGamePlayScene = "GamePlay";

}  // namespace dravoline::progress
