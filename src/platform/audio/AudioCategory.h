#pragma once
// What a sound is, for the player's volumes: each category has a volume of its own in the
// options, multiplied in where the sound is mixed.

#include <cstddef>

namespace dravoline {

enum class AudioCategory { music, effects, siren };
inline constexpr std::size_t kAudioCategories = 3;

}  // namespace dravoline
