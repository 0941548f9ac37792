/*
 * Parses JSON text only once it has passed a size check and a nesting check, and otherwise returns
 * nothing with the reason in why. The depth scan is a plain loop, so deep input is turned away
 * before the parser sees it.
 */
#include "platform/net/LimitedJson.h"

namespace dravoline::net {

namespace {

// Deepest nesting of arrays and objects, counted outside strings; stops early past `cap`.
int nesting(std::string_view text, int cap) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      // An escaped character cannot end the string, so a bracket after \" is still text and not
      // counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One level past the cap settles the answer, so the rest is not scanned.
      if (deepest > cap) return deepest;
    } else if (c == ']' || c == '}') {
      // Brackets are not matched by kind here; malformed text is left for the parser to reject.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<nlohmann::json> parse_limited_json(std::string_view text, const JsonLimits& limits,
                                                 std::string& why) {
  if (text.size() > limits.max_bytes) {
    why = "too large (more than " + std::to_string(limits.max_bytes) + " bytes)";
    return std::nullopt;
  }
  if (nesting(text, limits.max_depth) > limits.max_depth) {
    why = "too deep (more than " + std::to_string(limits.max_depth) + " levels)";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    why = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace dravoline::net
