#pragma once
// The XDG base and user folders. A variable whose value is not an absolute path is ignored, as
// the base directory rules say (a relative $XDG_DATA_HOME would move with the working folder).

#include <filesystem>
#include <optional>

namespace dravoline {

// $NAME when it is set to an absolute path.
std::optional<std::filesystem::path> xdg_absolute(const char* name);

// $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when
// unset or relative), else ~/Pictures when it exists, else `fallback`.
std::filesystem::path pictures_dir(const std::filesystem::path& fallback);

}  // namespace dravoline
