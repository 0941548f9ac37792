/*
 * Builds preference keys by appending a number or an action name to a fixed prefix, and adds
 * counts without overflow.
 */
#include "progress/PrefKeys.h"

#include <algorithm>
#include <limits>

namespace dravoline::progress {

namespace {
std::string with_number(std::string_view prefix, int n) {
  std::string key(prefix);
  key += std::to_string(n);
  return key;
}
}  // namespace

int saturating_add(int a, int b) {
  // Widened before adding, because int overflow is undefined: 2147483647 + 1 is clamped back to
  // 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string buy_car_key(int carIndex) {
  return with_number(kBuyCarPrefix, carIndex + 1);
}
std::string star_key(int missionNo) {
  return with_number(kStarPrefix, missionNo + 1);
}
std::string track_key(int n) {
  // Not shifted by one, unlike the car and mission keys.
  return with_number(kTrackPrefix, n);
}
std::string ad_slot_key(int n) {
  return with_number(kAdSlotPrefix, n);
}
std::string key_binding_key(std::string_view action) {
  return std::string(kKeyPrefix) + std::string(action);
}

}  // namespace dravoline::progress
