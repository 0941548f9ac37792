#pragma once
// The mouse cursor over the game: hidden while the player drives (the on-screen pedals are for
// touch), shown on any panel or menu, and for a few seconds after the mouse moves.

namespace dravoline {

class CursorPolicy {
 public:
  static constexpr double kShownAfterMove = 3;  // seconds

  // `dt`: seconds since the last call. Whether the cursor is shown now.
  bool update(double dt, bool driving, bool mouse_moved) {
    since_move_ = mouse_moved ? 0 : since_move_ + dt;
    return !driving || since_move_ < kShownAfterMove;
  }

 private:
  double since_move_ = kShownAfterMove;
};

}  // namespace dravoline
