#pragma once
// Tells the player, over every screen, that progress is not reaching the disk (the store runs in
// memory, or a write failed), and says why on stderr once.

#include <ostream>

#include "platform/core/EngineSystem.h"

namespace dravoline {

class Engine;

class SaveNotice : public EngineSystem {
 public:
  static constexpr const char* kText = "Progress is not being saved";

  SaveNotice(Engine& engine, std::ostream& err) : engine_(engine), err_(err) {}
  void on_frame_begin() override { update(); }
  // Shows the notice once the store has a reason; it stays for the rest of the run.
  void update();

 private:
  Engine& engine_;
  std::ostream& err_;
  bool shown_ = false;
};

}  // namespace dravoline
