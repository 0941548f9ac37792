// Drift scoring: the meter, the labels and the credit of a finished slide.

#include <cmath>
#include <sstream>

#include "gameplay/canvas_handler.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "progress/Texts.h"

namespace dravoline {

namespace keys = progress;

namespace {

// A number as the game prints amounts: whole values without decimals.
std::string general_number(float v) {
  if (std::floor(v) == v && std::abs(v) < 1e9f) return std::to_string(static_cast<long>(v));
  std::ostringstream o;
  o.precision(7);
  o << v;
  return o.str();
}

constexpr double kCreditDelay = 0.75;  // seconds from a slide's end to its credit

void restart_label(Text* label) {
  if (auto* anim = label->object().get_component<Animator>()) anim->restart();
}

}  // namespace

void canvas_handler::DriftCounter() {
  const float dt = static_cast<float>(time().delta_time());
  if (driftAmount / 100 > 1) {
    earnCoins = static_cast<int>(driftAmount - 100);
    driftwheelpng->set_fill_amount(1);
    driftwheelpng->set_rotation(driftwheelpng->rotation() - 500 * dt);
    driftText->text = general_number(driftAmount);
    once = true;
    calculator = static_cast<int>(driftAmount) / 10;
    CurrentCoinAdd->text = "+" + std::to_string(calculator);
    driftXText->object().set_active(true);
    if (earnCoins > 300) {
      if (driftXText->text == "2X") {
        restart_label(driftXText);
        driftXText->text = "3X";
      }
    } else if (earnCoins > 150) {
      if (driftXText->text == "1X") {
        restart_label(driftXText);
        driftXText->text = "2X";
      }
    } else {
      driftXText->text = "1X";
    }
    allowanimator = true;
  } else if (candrift) {
    driftwheelpng->set_fill_amount(driftAmount / 100);
    driftwheelpng->set_rotation(0);
    allowanimator = true;
    driftXText->object().set_active(false);
  } else {
    driftAmount = 0;
    driftwheelpng->set_fill_amount(0);
    driftwheelpng->set_rotation(0);
    driftXText->object().set_active(false);
    if (allowanimator) {
      // The slide's points are set aside the moment it ends, so a new slide that passes 100
      // before this credit runs can neither take them over nor be counted with them.
      if (once) {
        credits_due_.push_back({time().time() + kCreditDelay, calculator});
        once = false;
      }
      if (auto* end = driftText->object().get_component<Animation>()) end->play();
      invoke<&canvas_handler::offANimator>(kCreditDelay);
    }
  }
}

void canvas_handler::offANimator() {
  allowanimator = false;
  const double now = time().time() + 1e-6;
  int points = 0;
  bool credited = false;
  std::erase_if(credits_due_, [&](const PendingCredit& c) {
    if (c.due > now) return false;
    points = progress::saturating_add(points, c.points);
    credited = true;
    return true;
  });
  // The texts belong to the last slide: they stay while its credit is still to come.
  if (credits_due_.empty()) {
    driftText->text.clear();
    CurrentCoinAdd->text.clear();
    // The end of a slide leaves a call pending for each of its last frames; once the last
    // credit has run they have nothing left to do.
    cancel_invoke<&canvas_handler::offANimator>();
  }
  if (!credited) return;
  auto& prefs = engine().prefs();
  prefs.set_int(
      keys::kDriftCount,
      keys::saturating_add(prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault), points));
  Total_Drift_forall->text =
      std::to_string(prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault));
  if (CalculateDriftForMissionBool) {
    DriftAmountForMission += static_cast<float>(points);
    if (auto* value = MAxDistanceTextObj->child(0)->get_component<Text>())
      value->text = general_number(DriftAmountForMission);
    if (auto* label = MAxDistanceTextObj->child(1)->get_component<Text>())
      label->text = progress::text("play.drift_point_label");
  }
}

void canvas_handler::feed_drift(bool sliding, float points) {
  if (sliding) {
    candrift = true;
    driftAmount += points;
  } else {
    driftAmount = 0;
    candrift = false;
  }
}

}  // namespace dravoline
