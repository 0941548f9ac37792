#pragma once
// The preferences store: int and string values by key, kept in one SQLite file in the data
// folder. Every write is committed before the call returns. A file that SQLite calls damaged is
// moved aside and the game carries on with an empty store. Any other failure (a full disk, a
// read-only folder, a lock) leaves the file where it is and the run keeps its preferences in
// memory, starting from what the file holds when it can still be read.
//
// Used from the main thread only; the Log passed to open() must outlive the store.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dravoline {

class Log;

class PrefsStore {
 public:
  using Value = std::variant<int, std::string>;

  struct Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file, Log& log);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key stored with the other type reads as absent: the caller's default comes back.
  int get_int(std::string_view key, int def) const;
  void set_int(std::string_view key, int value);
  std::string get_string(std::string_view key, std::string_view def) const;
  void set_string(std::string_view key, std::string_view value);

  // Every value, sorted by key (byte order).
  std::vector<Entry> all() const;

  // True when the file could not be used and this run keeps its preferences in memory only.
  bool in_memory() const { return in_memory_; }
  // Why progress is not being saved (the file could not be used, or a write failed); empty
  // while every write has reached the file.
  const std::string& unsaved_reason() const { return unsaved_reason_; }

 private:
  explicit PrefsStore(Log& log) : log_(log) {}

  // kDamaged only for what SQLite reports as not a database or malformed; kBusy for a lock;
  // kUnavailable for everything else (I/O errors, a full disk, no permission).
  enum class Failure { kNone, kDamaged, kBusy, kUnavailable };
  Failure connect(const std::string& name, bool in_memory, std::string& why);
  void disconnect();
  void run_in_memory(const std::string& name, const std::string& reason);
  void finish_write(int bind_rc, std::string_view key);
  void report(std::string_view what, std::string_view key) const;

  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_all_ = nullptr;
  bool in_memory_ = false;
  std::string unsaved_reason_;
  // Failures already logged, by operation and SQLite error code: a full disk fails every write,
  // and one line says so.
  mutable std::vector<std::pair<std::string, int>> reported_;
};

}  // namespace dravoline
