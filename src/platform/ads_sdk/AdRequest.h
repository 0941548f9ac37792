#pragma once
// What the game asks for when it loads an ad. The stand-in serves every request alike; keywords
// are kept so that callers can be written as they would be against a real network.

#include <string>
#include <vector>

namespace dravoline::ads_sdk {

struct AdRequest {
  std::vector<std::string> keywords;
};

}  // namespace dravoline::ads_sdk
