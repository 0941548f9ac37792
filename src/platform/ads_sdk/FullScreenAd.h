#pragma once
// What the network needs of the ad that fills the screen: a person can close it or click it.

namespace dravoline::ads_sdk {

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

 protected:
  friend class AdNetwork;
  virtual void close_by_person() = 0;
  virtual void click_by_person() = 0;
};

}  // namespace dravoline::ads_sdk
