/*
 * Reads a whole JSON file into memory, parses it, and checks values as callers pull them out of
 * the document. Syntax errors get a line number found by counting newlines in the text. The value
 * checks instead go through fail, which puts the file and the caller's path in front of the
 * message. The reader holds only the file name, so the caller passes both the value and the path
 * that describes it.
 */
#include "platform/core/JsonFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace dravoline {

namespace {

// The line of the byte at 1-based position `byte`.
std::size_t line_at(const std::string& text, std::size_t byte) {
  std::size_t line = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

std::string format(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

nlohmann::json read_json_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  // Declared outside the try so that the handlers can still search it for the line.
  const std::string text = buf.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(file.string() + ":" + std::to_string(line_at(text, e.byte)) +
                    ": not valid JSON (" + e.what() + ")");
  } catch (const nlohmann::json::exception& e) {
    // A number out of a double's range reports no position, only its text ('1e400').
    const std::string what = e.what();
    // Starting at size - 2 skips the closing quote, so this finds the opening one.
    const auto open = what.rfind('\'', what.size() - 2);
    std::size_t at = std::string::npos;
    if (open != std::string::npos && what.back() == '\'')
      at = text.find(what.substr(open + 1, what.size() - open - 2));
    throw DataError(file.string() +
                    (at == std::string::npos ? "" : ":" + std::to_string(line_at(text, at + 1))) +
                    ": not valid JSON (" + what + ")");
  }
}

void JsonReader::fail(const std::string& where, const std::string& what) const {
  throw DataError(file_.string() + ": " + where + ": " + what);
}

// The result refers into obj, so the document must outlive it.
const nlohmann::json& JsonReader::member(const nlohmann::json& obj, const std::string& key,
                                         const std::string& where) const {
  const std::string path = where.empty() ? key : where + "." + key;
  if (!obj.is_object()) fail(where.empty() ? "document" : where, "expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) fail(path, "missing");
  return *it;
}

double JsonReader::number(const nlohmann::json& v, const std::string& where,
                          NumberRange range) const {
  if (!v.is_number()) fail(where, "expected a number");
  const double d = v.get<double>();
  // Must precede the range test, since NaN compares false with both bounds and would pass.
  if (!std::isfinite(d)) fail(where, "expected a finite number");
  if (d < range.lo || d > range.hi)
    fail(where, "must be from " + format(range.lo) + " to " + format(range.hi));
  return d;
}

int JsonReader::integer(const nlohmann::json& v, const std::string& where, int lo, int hi) const {
  // Goes by how the number was parsed: 3.0 is held as floating point and is refused, although its
  // value is whole.
  if (!v.is_number_integer()) fail(where, "expected a whole number");
  // Compared as the JSON library holds it, so 4294967297 is never read as 1.
  std::int64_t n = 0;
  bool in_range = true;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    // Noted before the cast, which would turn 18446744073709551615 into -1 and let it pass a range
    // that includes -1.
    in_range = u <= static_cast<std::uint64_t>(INT64_MAX);
    n = static_cast<std::int64_t>(u);
  } else {
    n = v.get<std::int64_t>();
  }
  if (!in_range || n < lo || n > hi)
    fail(where, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(n);
}

const nlohmann::json& JsonReader::array(const nlohmann::json& v, const std::string& where,
                                        std::size_t min_size, std::size_t max_size) const {
  if (!v.is_array()) fail(where, "expected an array");
  if (v.size() < min_size)
    fail(where, "expected at least " + std::to_string(min_size) + " entries, found " +
                    std::to_string(v.size()));
  if (v.size() > max_size)
    fail(where, "expected at most " + std::to_string(max_size) + " entries, found " +
                    std::to_string(v.size()));
  return v;
}

std::vector<double> JsonReader::numbers(const nlohmann::json& v, std::size_t n,
                                        const std::string& where, NumberRange range) const {
  // The exact size check also keeps v[i] below within the array.
  if (!v.is_array() || v.size() != n)
    fail(where, "expected an array of " + std::to_string(n) + " numbers");
  std::vector<double> out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(number(v[i], where + "[" + std::to_string(i) + "]", range));
  return out;
}

}  // namespace dravoline
