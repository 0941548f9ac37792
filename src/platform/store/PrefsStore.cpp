#include "platform/store/PrefsStore.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace dravoline {

namespace {

// Files SQLite keeps beside the database. They belong to it and move with it: a leftover
// write-ahead log beside a fresh file would be replayed into it.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

// Short waits for a lock held by another copy of the game; the store runs on the main thread,
// so it must not stall a frame for long.
constexpr int kBusyTimeoutMs = 100;

// One value column with no declared type: SQLite then applies no type conversion, so an int
// stays INTEGER and a string stays TEXT (even "5"), which is what keeps the two kinds apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT "
    "ROWID";

constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs ORDER BY key";

// A string_view may hold a null pointer when empty, which sqlite3_bind_text would store as NULL.
// SQLITE_STATIC: every statement is reset before the call that bound the text returns.
int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "",
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

// Leaves a reused statement ready for its next use however the call ends.
struct Reset {
  sqlite3_stmt* stmt;
  ~Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::optional<int> column_int(sqlite3_stmt* stmt, int col) {
  if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) return std::nullopt;
  std::int64_t v = sqlite3_column_int64(stmt, col);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

std::optional<std::string> column_string(sqlite3_stmt* stmt, int col) {
  if (sqlite3_column_type(stmt, col) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

bool exists_entry(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

bool exists_with_companions(const fs::path& p) {
  if (exists_entry(p)) return true;
  for (auto s : kCompanions)
    if (exists_entry(with_suffix(p, s))) return true;
  return false;
}

std::string timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the file and its companions to a name that nothing uses yet, so an earlier damaged
// file kept for inspection is never overwritten. Returns the new name of the main file.
std::optional<fs::path> move_aside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".corrupt-" + timestamp();
  fs::path target;
  for (int n = 0;; ++n) {
    target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (!exists_with_companions(target)) break;
  }
  std::error_code ec;
  if (exists_entry(file)) {
    fs::rename(file, target, ec);
    if (ec) {
      why = "cannot rename " + file.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  for (auto s : kCompanions) {
    fs::path from = with_suffix(file, s);
    if (!exists_entry(from)) continue;
    fs::rename(from, with_suffix(target, s), ec);
    if (ec) {
      why = "moved " + file.string() + " to " + target.string() + " but cannot rename " +
            from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// A path as the path part of a SQLite URI: '?', '#' and '%' would start its query or fragment.
std::string uri_path(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& file, Log& log) {
  std::unique_ptr<PrefsStore> store(new PrefsStore(log));
  std::error_code ec;
  if (file.has_parent_path())
    fs::create_directories(file.parent_path(), ec);  // a failure shows at open

  const std::string name = file.string();
  std::string why;
  Failure failure = store->connect(name, false, why);
  if (failure == Failure::kNone) return store;

  std::string reason;
  if (failure == Failure::kBusy) {
    // Locked is not damaged: leave the file where it is for whoever holds it.
    reason = name + " is locked by another program (" + why + ")";
  } else if (!exists_with_companions(file)) {
    reason = "cannot create " + name + " (" + why + ")";
  } else if (failure == Failure::kUnavailable) {
    // A full disk or a read-only folder says nothing about the file: it keeps the progress for
    // the run that has room again.
    reason = name + " cannot be used now (" + why + "); it is left as it is";
  } else {
    std::string move_why;
    if (auto moved = move_aside(file, move_why)) {
      std::string fresh_why;
      if (store->connect(name, false, fresh_why) == Failure::kNone) {
        log.write("prefs: " + name + " could not be used (" + why + "); moved it to " +
                  moved->string() + " and started with empty preferences");
        return store;
      }
      reason = name + " could not be used (" + why + "), was moved to " + moved->string() +
               ", and a fresh file cannot be created (" + fresh_why + ")";
    } else {
      reason =
          name + " could not be used (" + why + ") and could not be moved aside (" + move_why + ")";
    }
  }
  store->run_in_memory(name, reason);
  return store;
}

void PrefsStore::run_in_memory(const std::string& name, const std::string& reason) {
  std::string mem_why;
  if (connect(":memory:", true, mem_why) != Failure::kNone) {
    unsaved_reason_ = reason;
    log_.write("prefs: Progress is not being saved: " + reason + "; no in-memory store either (" +
               mem_why + "), so every read gives its default");
    return;
  }
  // What the file still holds is this run's starting point. Read-only first; a folder that
  // cannot even hold the lock files is read as an immutable file.
  int copied = 0;
  if (exists_entry(name) && name != ":memory:") {
    for (const std::string& uri :
         {"file:" + uri_path(name) + "?mode=ro", "file:" + uri_path(name) + "?immutable=1"}) {
      sqlite3* src = nullptr;
      sqlite3_stmt* rows = nullptr;
      const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
      if (sqlite3_open_v2(uri.c_str(), &src, flags, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(src, kSelectAll, -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
          Reset reset{upsert_};
          if (sqlite3_bind_value(upsert_, 1, sqlite3_column_value(rows, 0)) == SQLITE_OK &&
              sqlite3_bind_value(upsert_, 2, sqlite3_column_value(rows, 1)) == SQLITE_OK &&
              sqlite3_step(upsert_) == SQLITE_DONE)
            ++copied;
        }
      }
      sqlite3_finalize(rows);
      sqlite3_close_v2(src);
      if (copied > 0) break;
    }
  }
  unsaved_reason_ = reason;
  log_.write("prefs: Progress is not being saved: " + reason +
             "; keeping preferences in memory for this run only" +
             (copied ? ", starting from the " + std::to_string(copied) + " values in the file"
                     : std::string()));
}

PrefsStore::~PrefsStore() {
  disconnect();
}

PrefsStore::Failure PrefsStore::connect(const std::string& name, bool in_memory, std::string& why) {
  disconnect();
  // Main thread only, so SQLite's own per-connection mutex is not needed.
  int rc =
      sqlite3_open_v2(name.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](std::string_view what) {
    int code = db_ ? sqlite3_errcode(db_) : rc;
    why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    disconnect();
    switch (code & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return Failure::kBusy;
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
        return Failure::kDamaged;
      default:
        return Failure::kUnavailable;
    }
  };
  if (rc != SQLITE_OK) return fail("open");
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  if (!in_memory && sqlite3_db_readonly(db_, "main") == 1) {
    // SQLite opens a file it may not write read-only without a word; every write would fail.
    why = std::string("open: ") + sqlite3_errstr(SQLITE_READONLY);
    disconnect();
    return Failure::kUnavailable;
  }

  if (!in_memory) {
    // Until the file has passed its checks, closing must leave it and its write-ahead log as
    // they are: by default a close copies the log into the file and then deletes the log, which
    // would alter a damaged file before it is moved aside.
    int one = 1;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &one);

    // Reading the schema here is also what exposes a file that is not a database at all.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK)
      return fail("integrity check");
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? column_string(check, 0).value_or("") : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail("integrity check");
    if (verdict != "ok") {
      why = "integrity check: " + verdict;
      disconnect();
      return Failure::kDamaged;
    }

    // Durability: with a write-ahead log and synchronous=NORMAL, each autocommitted write is in
    // the OS's hands (written to the -wal file) before the call returns, so a killed or crashed
    // game loses nothing it wrote. Only a power cut can lose the last writes, which we accept
    // for a game's preferences in exchange for writes that do not wait on fsync.
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK)
      return fail("journal mode");
    rc = sqlite3_step(mode);
    std::string got = rc == SQLITE_ROW ? column_string(mode, 0).value_or("") : "";
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return fail("journal mode");
    if (got != "wal")
      log_.write("prefs: write-ahead log not available on " + name + " (journal mode " + got +
                 "); writes still commit on each call");
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail("synchronous");
  }

  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("create table");
  const unsigned flags = SQLITE_PREPARE_PERSISTENT;
  if (sqlite3_prepare_v3(db_, kSelect, -1, flags, &select_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, kUpsert, -1, flags, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, kSelectAll, -1, flags, &select_all_, nullptr) != SQLITE_OK)
    return fail("prepare");
  if (!in_memory) {
    // Checked and ready: from now on a clean close folds the log back into the file.
    int zero = 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &zero);
  }
  in_memory_ = in_memory;
  return Failure::kNone;
}

void PrefsStore::disconnect() {
  for (sqlite3_stmt** s : {&select_, &upsert_, &select_all_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  in_memory_ = false;
}

void PrefsStore::report(std::string_view what, std::string_view key) const {
  const int code = db_ ? sqlite3_extended_errcode(db_) : -1;
  for (auto& [w, c] : reported_)
    if (w == what && c == code) return;
  reported_.emplace_back(what, code);
  log_.write("prefs: " + std::string(what) + " of \"" + std::string(key) +
             "\" failed: " + (db_ ? sqlite3_errmsg(db_) : "no store") +
             " (further failures of this kind are not logged)");
}

int PrefsStore::get_int(std::string_view key, int def) const {
  if (!select_) return def;
  Reset reset{select_};
  if (bind_text(select_, 1, key) != SQLITE_OK) {
    report("read", key);
    return def;
  }
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return column_int(select_, 0).value_or(def);
  if (rc != SQLITE_DONE) report("read", key);
  return def;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view def) const {
  if (!select_) return std::string(def);
  Reset reset{select_};
  if (bind_text(select_, 1, key) != SQLITE_OK) {
    report("read", key);
    return std::string(def);
  }
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (auto s = column_string(select_, 0)) return *s;
    return std::string(def);
  }
  if (rc != SQLITE_DONE) report("read", key);
  return std::string(def);
}

void PrefsStore::set_int(std::string_view key, int value) {
  if (!upsert_) return;
  Reset reset{upsert_};
  int rc = bind_text(upsert_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
  finish_write(rc, key);
}

void PrefsStore::set_string(std::string_view key, std::string_view value) {
  if (!upsert_) return;
  Reset reset{upsert_};
  int rc = bind_text(upsert_, 1, key);
  if (rc == SQLITE_OK) rc = bind_text(upsert_, 2, value);
  finish_write(rc, key);
}

void PrefsStore::finish_write(int bind_rc, std::string_view key) {
  int rc = bind_rc == SQLITE_OK ? sqlite3_step(upsert_) : bind_rc;
  // A failed write is logged and dropped; the game goes on with the value it already has.
  if (rc == SQLITE_DONE) return;
  report("write", key);
  if (unsaved_reason_.empty())
    unsaved_reason_ =
        std::string("a write failed (") + (db_ ? sqlite3_errmsg(db_) : "no store") + ")";
}

std::vector<PrefsStore::Entry> PrefsStore::all() const {
  std::vector<Entry> out;
  if (!select_all_) return out;
  Reset reset{select_all_};
  int rc;
  while ((rc = sqlite3_step(select_all_)) == SQLITE_ROW) {
    std::string key = column_string(select_all_, 0).value_or("");
    // Only what get_int or get_string could return is listed.
    if (auto i = column_int(select_all_, 1))
      out.push_back({std::move(key), *i});
    else if (auto s = column_string(select_all_, 1))
      out.push_back({std::move(key), std::move(*s)});
  }
  if (rc != SQLITE_DONE) report("listing", "*");
  return out;
}

}  // namespace dravoline
