#include "platform/core/JsonFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace dravoline {

nlohmann::json read_json_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::size_t line = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) line += text[i] == '\n';
    throw DataError(file.string() + ":" + std::to_string(line) + ": not valid JSON (" + e.what() +
                    ")");
  }
}

void JsonReader::fail(const std::string& where, const std::string& what) const {
  throw DataError(file_.string() + ": " + where + ": " + what);
}

const nlohmann::json& JsonReader::member(const nlohmann::json& obj, const std::string& key,
                                         const std::string& where) const {
  const std::string path = where.empty() ? key : where + "." + key;
  if (!obj.is_object()) fail(where.empty() ? "document" : where, "expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) fail(path, "missing");
  return *it;
}

double JsonReader::number(const nlohmann::json& v, const std::string& where) const {
  if (!v.is_number()) fail(where, "expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) fail(where, "expected a finite number");
  return d;
}

int JsonReader::integer(const nlohmann::json& v, const std::string& where) const {
  if (!v.is_number_integer()) fail(where, "expected a whole number");
  return v.get<int>();
}

const nlohmann::json& JsonReader::array(const nlohmann::json& v, const std::string& where,
                                        std::size_t min_size) const {
  if (!v.is_array()) fail(where, "expected an array");
  if (v.size() < min_size)
    fail(where, "expected at least " + std::to_string(min_size) + " entries, found " +
                    std::to_string(v.size()));
  return v;
}

std::vector<double> JsonReader::numbers(const nlohmann::json& v, std::size_t n,
                                        const std::string& where) const {
  if (!v.is_array() || v.size() != n)
    fail(where, "expected an array of " + std::to_string(n) + " numbers");
  std::vector<double> out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(number(v[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace dravoline
