#pragma once
// The play scene's missions as the data file assets/missions.json describes them, one entry per
// mission number (0-9): the side of its start zone the car is put on, the description on the
// mission panel, what the timer's target display shows, the timer's allowance and box, and the
// destination. A mission without a destination has nothing to judge it yet: its environment is
// built empty and its start zone stays hidden.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace dravoline {

struct MissionTimer {
  int allowance = 60;  // seconds
  int begins_at = 0;   // 0: the start zone; 1-3: that drift track's entry point
  Vec3 box_size{40, 8, 40};
};

struct MissionDestination {
  Vec3 position;
  Vec3 size{8, 6, 8};
  bool stop_only = false;  // stops the car and reports nothing
};

struct MissionData {
  Vec3 spawn_side{-1, 0, 0};  // unit vector on the ground
  std::string description;
  int target = 0;  // the number the target display shows and a destination asks for
  std::string target_label;
  std::optional<MissionTimer> timer;
  std::optional<MissionDestination> destination;

  bool playable() const { return destination.has_value(); }
};

using MissionSet = std::array<MissionData, 10>;

// Reads and checks the file; throws DataError naming the file and the member that is wrong.
MissionSet load_missions(const std::filesystem::path& file);

}  // namespace dravoline
