#pragma once
// A network driven by a made-up unscaled clock, and a log of the events that reached the game.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ads_sdk/AdNetwork.h"

namespace dravoline::ads_sdk {

class AdsSdkTest : public ::testing::Test {
 protected:
  void pump_at(double t) { net.pump(t); }

  // A handler that writes `name` to the event log.
  auto note(std::string name) {
    return [this, name = std::move(name)] { events.push_back(name); };
  }
  auto note_failure() {
    return [this](const std::string& message) { events.push_back("failed: " + message); };
  }

  // Reads the events logged since the last call.
  std::vector<std::string> take_events() { return std::exchange(events, {}); }

  AdNetwork net;
  std::vector<std::string> events;
};

}  // namespace dravoline::ads_sdk
