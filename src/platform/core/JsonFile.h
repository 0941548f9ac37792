#pragma once
// Reading the game's JSON data files, with errors that name the file and, for a syntax error,
// the line.

#include <cfloat>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace dravoline {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws DataError("FILE:LINE: not valid JSON (...)") or DataError("FILE: cannot be read").
// A number too large for a double (1e400) is invalid JSON here too.
nlohmann::json read_json_file(const std::filesystem::path& file);

// The closed range a number must lie in. The default is what a float holds, since the game
// keeps its numbers as floats: nothing turns into infinity on the way.
struct NumberRange {
  double lo = -FLT_MAX, hi = FLT_MAX;
};

// Checked access to members of a data file's document; errors name the file and the member's
// path ("missions[3]").
class JsonReader {
 public:
  JsonReader(std::filesystem::path file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  const nlohmann::json& member(const nlohmann::json& obj, const std::string& key,
                               const std::string& where) const;
  double number(const nlohmann::json& v, const std::string& where, NumberRange range = {}) const;
  // A whole number within the range (by default any int): never wrapped round or cut short.
  int integer(const nlohmann::json& v, const std::string& where, int lo = INT_MIN,
              int hi = INT_MAX) const;
  const nlohmann::json& array(const nlohmann::json& v, const std::string& where,
                              std::size_t min_size = 0,
                              std::size_t max_size = static_cast<std::size_t>(-1)) const;
  // An array of exactly n numbers.
  std::vector<double> numbers(const nlohmann::json& v, std::size_t n, const std::string& where,
                              NumberRange range = {}) const;

 private:
  std::filesystem::path file_;
};

}  // namespace dravoline
