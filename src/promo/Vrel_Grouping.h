#pragma once
// One screen of the main banner set while it is being chosen: the position codes of its
// candidates, in the order met.

#include <string>
#include <vector>

namespace dravoline {

struct Vrel_Grouping {
  int ScreenID = 0;
  std::vector<std::string> SlotIDs;
};

}  // namespace dravoline
