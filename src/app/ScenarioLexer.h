#pragma once
// Reading a scenario line: comments, words (a word in double quotes may hold spaces), free text
// after the words and the numbers in them.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravoline::scenario {

// A scenario line that cannot be run as written (exit 2).
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The first `max` words of a line; what follows them is not looked at.
std::vector<std::string> split_words(const std::string& line, std::size_t max = std::string::npos);
// Rest of the line after `n` words, with its spacing kept (for texts).
std::string rest_after_words(const std::string& line, std::size_t n);
// How many words come before the free text of a line that ends in one, or nothing.
std::optional<std::size_t> words_before_free_text(const std::string& line);
// The line without its comment and surrounding space; empty for a comment or blank line.
std::string strip_comment(const std::string& raw);
std::string trim(std::string s);

double parse_number(const std::string& s);
int parse_int(const std::string& s);

}  // namespace dravoline::scenario
