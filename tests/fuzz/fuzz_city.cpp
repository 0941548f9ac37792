// assets/city.json: any input is a DataError naming the file, or a city that then builds.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFile.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravoline;
  CityLayout layout;
  try {
    layout = load_city_layout(fuzz::input_file(data, size, ".json"));
  } catch (const DataError&) {
    return 0;
  }
  Engine e;
  e.add_system<PhysicsWorld>(e);
  e.begin_batch();
  build_city(e, layout);
  e.end_batch();
  return 0;
}
