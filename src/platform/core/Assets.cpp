/*
 * Finds the data folder by listing candidate places and taking the first that holds the marker
 * file. asset_places reads no disk, find_assets does the probing, and assets_dir joins them with
 * this process's values and keeps the answer.
 */
#include "platform/core/Assets.h"

#include <dravoline_config.h>

#include <cstdlib>
#include <system_error>

namespace dravoline {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMarker = "settings.json";
}

std::vector<AssetPlace> asset_places(const fs::path& program, const fs::path& from_program,
                                     const fs::path& build_tree, const char* env) {
  std::vector<AssetPlace> places;
  // An unknown program or unset variable still gets an entry, with an empty dir, so the error can
  // mention it.
  if (!program.empty())
    places.push_back({(program.parent_path() / from_program).lexically_normal(),
                      "beside the program " + program.string()});
  else
    places.push_back({{}, "beside the program (its file could not be told)"});
  if (!build_tree.empty()) places.push_back({build_tree, "the build tree"});
  if (env && *env)
    places.push_back({env, "$DRAVOLINE_ASSETS"});
  else
    places.push_back({{}, "$DRAVOLINE_ASSETS (not set)"});
  return places;
}

fs::path find_assets(const std::vector<AssetPlace>& places) {
  std::string tried;
  for (const AssetPlace& p : places) {
    // With an error code an unreadable folder counts as a miss; the throwing overload would end
    // the search there.
    std::error_code ec;
    if (!p.dir.empty() && fs::is_regular_file(p.dir / kMarker, ec)) return p.dir;
    tried += "\n  " + (p.dir.empty() ? p.what : p.dir.string() + " (" + p.what + ")");
  }
  throw AssetsNotFound(std::string("the game's data (a folder with ") + kMarker +
                       ") is in none of the places looked at:" + tried +
                       "\nInstall the game with its data, or set DRAVOLINE_ASSETS to the folder.");
}

fs::path program_file() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

const fs::path& assets_dir() {
  // If the search throws, the next call searches again; after a success, a changed environment has
  // no effect.
  static const fs::path dir =
      find_assets(asset_places(program_file(), DRAVOLINE_DATA_FROM_BIN, DRAVOLINE_BUILD_TREE_ASSETS,
                               std::getenv("DRAVOLINE_ASSETS")));
  return dir;
}

}  // namespace dravoline
