#pragma once

namespace dravoline {

// The countdown of one roof light within a flash cycle.
struct SirenTiming {
  bool enabled = false;
  float timer = 0;
};

}  // namespace dravoline
