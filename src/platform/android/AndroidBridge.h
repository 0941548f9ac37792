#pragma once
// The bridge to the Android side of the game: attach the calling thread to the Android runtime,
// read a static field of an Android class, call a static method of one. The desktop has no
// Android side: its bridge reports the runtime as unreachable. Tests install a bridge of their
// own.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dravoline::android {

// A handle of an Android object or class, as the bridge names it.
struct Ref {
  std::string id;
  bool operator==(const Ref&) const = default;
};
using Value = std::variant<std::monostate, int, std::string, Ref>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  // Negative when the thread cannot be attached (no Android runtime).
  virtual int attach_current_thread() = 0;
  virtual std::optional<Ref> get_static_object_field(std::string_view class_name,
                                                     std::string_view field) = 0;
  virtual std::optional<Ref> find_class(std::string_view class_name) = 0;
  // The method's result; monostate for a method without one.
  virtual Value call_static(const Ref& cls, std::string_view method,
                            const std::vector<Value>& args) = 0;
};

// The bridge in use: the platform's own unless one was installed.
AndroidBridge& bridge();
// Installs a bridge (tests); null puts the platform's own back.
void install_bridge(std::unique_ptr<AndroidBridge> bridge);

}  // namespace dravoline::android
