#pragma once
// The folder of the game's data files. Tried in order: the folder installed beside the program
// (../share/dravoline from the program's own file, as `cmake --install` lays it out), the source
// tree's assets/ the build was made from (unless the build leaves it out), then
// $DRAVOLINE_ASSETS. A folder counts when it holds settings.json, the first file the game reads.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravoline {

struct AssetPlace {
  std::filesystem::path dir;  // empty for a place that names no folder ($DRAVOLINE_ASSETS unset)
  std::string what;           // where the folder comes from, for the message
};

// No place holds the data; the message lists each place that was tried.
class AssetsNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The places in the order they are tried. `program` is the program's own file (empty when it
// cannot be told), `from_program` the data folder relative to the program's folder,
// `build_tree` the source tree's assets/ (empty when the build leaves it out), `env` the value
// of $DRAVOLINE_ASSETS (null or empty when unset).
std::vector<AssetPlace> asset_places(const std::filesystem::path& program,
                                     const std::filesystem::path& from_program,
                                     const std::filesystem::path& build_tree, const char* env);

// The first place that holds settings.json; throws AssetsNotFound naming every place.
std::filesystem::path find_assets(const std::vector<AssetPlace>& places);

// This process's program file (from /proc/self/exe), empty when it cannot be read.
std::filesystem::path program_file();

// This process's data folder, found once (see the top of this file); throws AssetsNotFound.
const std::filesystem::path& assets_dir();

inline std::filesystem::path assets_file(const std::string& name) {
  return assets_dir() / name;
}

}  // namespace dravoline
