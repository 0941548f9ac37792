/*
 * Reaches the Android side through two cached handles, the current activity and the lister class,
 * which each public request first tries to obtain through GetInstance. A request then checks the
 * handles itself and, without them, logs and falls back to an empty list, the engine's own dpi or
 * no action. The handles and flags are static, so they are shared by the whole process until
 * Reset.
 */
#include "promo/JarLoader.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace dravoline {

namespace {
// Where the engine's Android player keeps its current activity.
constexpr const char* kPlayerClass = "org.dravoline.engine.GameActivity";
}  // namespace

void JarLoader::on_create() {
  // The first component claims the flag and stays; one created while the flag is set removes its
  // own object.
  if (!ScriptReady) {
    ScriptReady = true;
    return;
  }
  engine().destroy(object());
  DebugLog(engine(), "Destroyed duplicate JarLoader!");
}

void JarLoader::GetInstance(Engine& engine) {
  DebugLog(engine, "Running GetInstance..");
  if (!ScriptReady) {
    engine.create("JarLoaderObj").add_component<JarLoader>();
    ScriptReady = true;
    DebugLog(engine, "JarLoader was created");
  }
  // Both handles are needed to stop here; if one is missing, the next request attaches and looks
  // both up again.
  if (ActivityContext && JavaClass) return;
  android::AndroidBridge& bridge = android::bridge();
  if (bridge.attach_current_thread() < 0) {
    DebugLog(engine, "Failed to attach current thread to Java (Dalvik) VM");
    return;
  }
  ActivityContext = bridge.get_static_object_field(kPlayerClass, "currentActivity");
  JavaClass = bridge.find_class(kListerClass);
}

std::string JarLoader::GetPackageList(Engine& engine, const std::string& searchString) {
  GetInstance(engine);
  DebugLog(engine, "Getting package list..");
  std::string output;
  if (JavaClass && ActivityContext) {
    DebugLog(engine, "About to get package list, here we go!");
    android::Value v = android::bridge().call_static(*JavaClass, "GetPackageList",
                                                     {*ActivityContext, searchString});
    // A null answer from the Android side reads as an empty list.
    if (auto* s = std::get_if<std::string>(&v)) output = *s;
  } else {
    DebugLog(engine, "The Java class or ActivityContext wasn't ready when getting package list!");
  }
  DebugLog(engine, "Getting package list..");
  DebugLog(engine, output.empty() ? "Output was null or empty!" : "Output: " + output);
  return output;
}

int JarLoader::GetDensity(Engine& engine) {
  GetInstance(engine);
  DebugLog(engine, "Getting display density..");
  if (JavaClass && ActivityContext) {
    android::Value v = android::bridge().call_static(*JavaClass, "GetDensity", {*ActivityContext});
    // An answer of another type falls through to the engine's dpi, rounded to the nearest integer:
    // 159.6 gives 160.
    if (auto* i = std::get_if<int>(&v)) return *i;
  }
  DebugLog(engine, "Failed to get display density!");
  return static_cast<int>(std::lround(engine.screen().dpi));
}

void JarLoader::DisplayToastMessage(Engine& engine, const std::string& inString) {
  GetInstance(engine);
  if (JavaClass) {
    // Unlike the list and density requests, a toast needs just the class: without an activity a
    // default-constructed value goes in its place.
    android::Value activity;
    if (ActivityContext) activity = *ActivityContext;
    android::bridge().call_static(*JavaClass, "DisplayToast", {activity, inString, 5});
    DebugLog(engine, "Toast has been popped!");
  } else {
    DebugLog(engine, "The Java class wasn't ready when displaying a toast!");
  }
}

void JarLoader::CancelToastMessage(Engine& engine) {
  GetInstance(engine);
  if (JavaClass) {
    android::bridge().call_static(*JavaClass, "ForceEndToast", {});
    DebugLog(engine, "Toast has been cancelled!");
  } else {
    DebugLog(engine, "The Java class wasn't ready when cancelling a toast!");
  }
}

void JarLoader::DebugLog(Engine& engine, const std::string& Message) {
  // Callers build their text before this test, so a message costs its string even with logging
  // off.
  if (LoggingEnabled) engine.log().write(Message);
}

// Clears static state alone; a component object created earlier is not destroyed here.
void JarLoader::Reset() {
  LoggingEnabled = false;
  ScriptReady = false;
  ActivityContext.reset();
  JavaClass.reset();
}

}  // namespace dravoline
