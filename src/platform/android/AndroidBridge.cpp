/*
 * Chooses the bridge that callers talk to: the installed one if there is one, otherwise a fallback
 * whose calls all fail or return nothing.
 */
#include "platform/android/AndroidBridge.h"

namespace dravoline::android {

namespace {

// The desktop: there is no Android runtime to attach to.
class Unreachable : public AndroidBridge {
 public:
  int attach_current_thread() override { return -1; }
  std::optional<Ref> get_static_object_field(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<Ref> find_class(std::string_view) override { return std::nullopt; }
  Value call_static(const Ref&, std::string_view, const std::vector<Value>&) override { return {}; }
};

std::unique_ptr<AndroidBridge>& installed() {
  static std::unique_ptr<AndroidBridge> b;
  return b;
}

}  // namespace

AndroidBridge& bridge() {
  static Unreachable platform;
  auto& b = installed();
  return b ? *b : platform;
}

// Replacing a bridge destroys the previous one, so a reference obtained earlier from bridge() must
// not be kept across this call.
void install_bridge(std::unique_ptr<AndroidBridge> b) {
  installed() = std::move(b);
}

}  // namespace dravoline::android
