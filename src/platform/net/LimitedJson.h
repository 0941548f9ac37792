#pragma once
// Parses JSON that comes from the network, within a size cap and a nesting cap, so a hostile
// document can neither exhaust memory nor the stack.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dravoline::net {

struct JsonLimits {
  std::size_t max_bytes = 1u << 20;
  int max_depth = 16;
};

// The document, or nothing with `why` set: "too large", "too deep" or the parser's message.
std::optional<nlohmann::json> parse_limited_json(std::string_view text, const JsonLimits& limits,
                                                 std::string& why);

}  // namespace dravoline::net
