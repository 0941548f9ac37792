// assets/missions.json: any input is a DataError naming the file, or missions.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFile.h"
#include "platform/core/JsonFile.h"
#include "scenes/MissionData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    dravoline::load_missions(dravoline::fuzz::input_file(data, size, ".json"));
  } catch (const dravoline::DataError&) {
  }
  return 0;
}
