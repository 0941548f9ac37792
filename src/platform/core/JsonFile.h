#pragma once
// Reading the game's JSON data files, with errors that name the file and, for a syntax error,
// the line.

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
nlohmann::json read_json_file(const std::filesystem::path& file);

// Checked access to members of a data file's document; errors name the file and the member's
// path ("missions[3]").
class JsonReader {
 public:
  JsonReader(std::filesystem::path file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  const nlohmann::json& member(const nlohmann::json& obj, const std::string& key,
                               const std::string& where) const;
  double number(const nlohmann::json& v, const std::string& where) const;
  int integer(const nlohmann::json& v, const std::string& where) const;
  const nlohmann::json& array(const nlohmann::json& v, const std::string& where,
                              std::size_t min_size = 0) const;
  // An array of exactly n numbers.
  std::vector<double> numbers(const nlohmann::json& v, std::size_t n,
                              const std::string& where) const;

 private:
  std::filesystem::path file_;
};

}  // namespace dravoline
