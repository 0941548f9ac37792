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
      if (auto* end = driftText->object().get_component<Animation>()) end->play();
      invoke("offANimator", 0.75);
    }
  }
}

void canvas_handler::offANimator() {
  allowanimator = false;
  driftText->text.clear();
  CurrentCoinAdd->text.clear();
  // The end of a slide leaves a credit pending for each of its last frames. Once this one has
  // run the others have nothing left to do; dropping them keeps them from crediting the next
  // slide again and again while it builds up.
  cancel_invoke("offANimator");
  if (!once) return;
  auto& prefs = engine().prefs();
  prefs.set_int(keys::kDriftCount,
                prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault) + calculator);
  Total_Drift_forall->text =
      std::to_string(prefs.get_int(keys::kDriftCount, keys::kDriftCountDefault));
  once = false;
  if (CalculateDriftForMissionBool) {
    DriftAmountForMission += static_cast<float>(calculator);
    if (auto* value = MAxDistanceTextObj->child(0)->get_component<Text>())
      value->text = general_number(DriftAmountForMission);
    if (auto* label = MAxDistanceTextObj->child(1)->get_component<Text>())
      label->text = "DriftPoint: ";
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
