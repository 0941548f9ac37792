// assets/settings.json and --set KEY=VALUE: any input is a clear SettingsError or settings.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFile.h"
#include "platform/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravoline;
  try {
    Settings().load_file(fuzz::input_file(data, size, ".json"));
  } catch (const SettingsError&) {
  }
  try {
    Settings().apply_override(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const SettingsError&) {
  }
  return 0;
}
