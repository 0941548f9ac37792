#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dravoline {

// A sound: a name the game refers to, its length, and (on the desktop) its samples. The desktop
// front end synthesises the samples of the game's clips by name when it starts.
struct AudioClip {
  std::string name;
  double length = 1.0;         // seconds
  std::vector<float> samples;  // mono, 44.1 kHz; empty in headless runs
};
using ClipRef = std::shared_ptr<const AudioClip>;

inline ClipRef make_clip(std::string name, double length) {
  return std::make_shared<AudioClip>(AudioClip{std::move(name), length, {}});
}

}  // namespace dravoline
