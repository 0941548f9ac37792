#pragma once
// The static facade over the Android bridge: installed packages, display density and short
// notices from the Android package-lister class. On the desktop the Android side cannot be
// reached, so the package list is empty.

#include <optional>
#include <string>

#include "platform/android/AndroidBridge.h"
#include "platform/core/Component.h"

namespace dravoline {

class JarLoader : public Component {
 public:
  static inline bool LoggingEnabled = false;
  static inline bool ScriptReady = false;
  static inline std::optional<android::Ref> ActivityContext;
  static inline std::optional<android::Ref> JavaClass;

  static constexpr const char* kListerClass = "com.zq.PackageLister.PackageLister";

  void on_create() override;

  static void GetInstance(Engine& engine);
  static std::string GetPackageList(Engine& engine, const std::string& searchString);
  static int GetDensity(Engine& engine);
  static void DisplayToastMessage(Engine& engine, const std::string& inString);
  static void CancelToastMessage(Engine& engine);
  static void DebugLog(Engine& engine, const std::string& Message);

  // Forgets the bridge's handles and the component, as at the start of a run (tests start many
  // runs in one process).
  static void Reset();
};

}  // namespace dravoline
