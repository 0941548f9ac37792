#pragma once
// Every text the scenes show a player, by key, in one table ready for translation. Mission
// descriptions and the like stay in the data files. A key the table lacks reads as itself, so a
// missing entry shows on screen instead of an empty label.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravoline::progress {

const std::string& text(std::string_view key);
// The table itself, in its order.
const std::vector<std::pair<std::string, std::string>>& texts();
// `key`'s text with each "{}" replaced by the next of `args`.
std::string text_with(std::string_view key, std::initializer_list<std::string_view> args);

}  // namespace dravoline::progress
