#include "app/ScenarioLexer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace dravoline::scenario {

namespace {

bool is_space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The next word of a line from `i` on, or nothing at the end of the line. Words are separated by
// spaces, except inside double quotes, which let a name hold spaces ("M 2 Environment"); the
// quotes themselves are not part of the word.
std::optional<std::string> next_word(const std::string& line, std::size_t& i) {
  while (i < line.size() && is_space(line[i])) ++i;
  if (i == line.size()) return std::nullopt;
  std::string word;
  std::size_t open = std::string::npos;
  for (; i < line.size() && (open != std::string::npos || !is_space(line[i])); ++i) {
    if (line[i] == '"')
      open = open == std::string::npos ? i : std::string::npos;
    else
      word += line[i];
  }
  if (open != std::string::npos) throw BadInput("unclosed quote: " + line.substr(open));
  return word;
}

}  // namespace

std::vector<std::string> split_words(const std::string& line, std::size_t max) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (words.size() < max)
    if (auto w = next_word(line, i))
      words.push_back(std::move(*w));
    else
      break;
  return words;
}

double parse_number(const std::string& s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
    throw BadInput("not a number: \"" + s + "\"");
  return v;
}

int parse_int(const std::string& s) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size())
    throw BadInput("not a whole number: \"" + s + "\"");
  return v;
}

std::string rest_after_words(const std::string& line, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && next_word(line, i); ++k) {
  }
  while (i < line.size() && is_space(line[i])) ++i;
  return line.substr(i);
}

// Lines that end in free text (what expect text and expect pref compare, what expect log looks
// for, a pref's string value, a snapshot label, what say prints): how many words come before that
// text. The text is taken as written, quotes and " #" included, so what set-pref writes, expect
// pref can read back.
std::optional<std::size_t> words_before_free_text(const std::string& line) {
  // Only the words that tell the command apart are read, so the text is never split.
  auto w = split_words(line, 1);
  if (w.empty()) return std::nullopt;
  if (w[0] == "say" || w[0] == "snapshot") return 1;
  if (w[0] == "expect" && (w = split_words(line, 2)).size() == 2) {
    if (w[1] == "log") return 2;
    if (w[1] == "text" || w[1] == "pref") return 4;
  }
  if (w[0] == "set-pref" && (w = split_words(line, 3)).size() == 3 && w[2] == "string") return 3;
  return std::nullopt;
}

std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

// "#" at the start of a line, or after a space or tab outside quotes, starts a comment; lines
// that end in free text are taken whole.
std::string strip_comment(const std::string& raw) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return {};
  try {
    if (words_before_free_text(line)) return line;
  } catch (const BadInput&) {
    // An open quote among the first words: the line is reported when it runs.
  }
  bool quoted = false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '#' && is_space(line[i - 1])) return trim(line.substr(0, i));
  }
  return line;
}

}  // namespace dravoline::scenario
