// The preference store's SQLite backend. The only file of the game that includes sqlite3.h.
// The file is opened in WAL mode with synchronous=NORMAL: a committed flush survives the process being
// killed at any point, and a power cut can at worst lose the last flushes, never damage the file.
#include "platform/prefs/SqliteBackend.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace peek {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;
static_assert(std::variant_size_v<StoredValue> == 3 && std::is_same_v<std::variant_alternative_t<kTypeInt, StoredValue>, int> &&
              std::is_same_v<std::variant_alternative_t<kTypeFloat, StoredValue>, float> &&
              std::is_same_v<std::variant_alternative_t<kTypeString, StoredValue>, std::string>);

// SQLite's default limit on the size of one value. [bytes]
constexpr std::size_t kMaxBytes = 1'000'000'000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Error texts end up in one log line; a path or a message must not break it in two.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// Decodes the value column for a type code; false for anything this build did not write.
bool DecodeValue(sqlite3_stmt* statement, int typeCode, StoredValue* out) {
  const int storage = sqlite3_column_type(statement, 2);
  switch (typeCode) {
    case kTypeInt: {
      if (storage != SQLITE_INTEGER) return false;
      const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
      *out = static_cast<int>(value);
      return true;
    }
    case kTypeFloat: {
      // SQLite has no NaN: binding one stores NULL, so NULL in a float row reads back as NaN.
      if (storage == SQLITE_NULL) {
        *out = std::numeric_limits<float>::quiet_NaN();
        return true;
      }
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
      const double value = sqlite3_column_double(statement, 2);
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return false;
      *out = static_cast<float>(value);
      return true;
    }
    case kTypeString:
      if (storage != SQLITE_TEXT) return false;
      *out = std::string(ColumnText(statement, 2));
      return true;
    default:
      return false;
  }
}

}  // namespace

SqliteBackend::~SqliteBackend() { Close(); }

bool SqliteBackend::FailWith(std::string_view what, std::string_view reason, std::string* error) const {
  if (error) {
    std::string line;
    line.append(what).append(" preference store '").append(path_).append("': ").append(reason);
    *error = OneLine(std::move(line));
  }
  return false;
}

bool SqliteBackend::Fail(std::string_view what, std::string* error) const {
  return FailWith(what, db_ ? sqlite3_errmsg(db_) : "out of memory", error);
}

bool SqliteBackend::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  FailWith("cannot set up", message ? message : sqlite3_errmsg(db_), error);
  sqlite3_free(message);
  return false;
}

bool SqliteBackend::Open(const std::string& path, std::string* error) {
  Close();
  path_ = path;
  // The handle is returned even when opening fails; it carries the message and must be closed.
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK || Fail("cannot open", error);
  if (ok && sqlite3_db_readonly(db_, "main") == 1) ok = FailWith("cannot open", "the file is read-only", error);
  ok = ok && (sqlite3_busy_timeout(db_, kBusyTimeoutMs) == SQLITE_OK || Fail("cannot set up", error));
  bool hasTable = false;
  ok = ok && CheckHealthAndSchema(&hasTable, error);
  // Preparing the statements checks an existing table's layout without writing anything.
  ok = ok && (!hasTable || PrepareStatements(error));
  // Nothing above writes to the file; only now that it is known to be ours (or empty) is it changed.
  ok = ok && ConfigureJournal(error);
  ok = ok && (hasTable || (Exec(kCreateTable, error) && PrepareStatements(error)));
  if (!ok) Close();
  return ok;
}

bool SqliteBackend::CheckHealthAndSchema(bool* hasTable, std::string* error) {
  // Reading the schema is the first access to the file: a file that is not a database fails here.
  sqlite3_stmt* tables = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                         -1, &tables, nullptr) != SQLITE_OK) {
    return Fail("cannot read", error);
  }
  bool otherTables = false;
  int rc;
  while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
    if (ColumnText(tables, 0) == "prefs") {
      *hasTable = true;
    } else {
      otherTables = true;
    }
  }
  sqlite3_finalize(tables);
  if (rc != SQLITE_DONE) return Fail("cannot read", error);
  if (!*hasTable && otherTables) {
    return FailWith("cannot use", "the database holds other tables and no 'prefs' table", error);
  }

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return Fail("cannot read", error);
  rc = sqlite3_step(check);
  const std::string verdict(rc == SQLITE_ROW ? ColumnText(check, 0) : std::string_view());
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return Fail("cannot read", error);
  if (verdict != "ok") return FailWith("cannot use", "the file is damaged (" + verdict + ")", error);
  return true;
}

bool SqliteBackend::ConfigureJournal(std::string* error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) != SQLITE_OK) {
    return Fail("cannot set up", error);
  }
  const int rc = sqlite3_step(statement);
  const std::string mode(rc == SQLITE_ROW ? ColumnText(statement, 0) : std::string_view());
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW) return Fail("cannot set up", error);
  // In WAL mode NORMAL only delays the sync to checkpoints and stays consistent. Where WAL is refused
  // (in-memory databases, file systems without shared memory) the rollback journal needs FULL for that.
  return Exec(mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", error);
}

bool SqliteBackend::PrepareStatements(std::string* error) {
  struct Statement {
    const char* sql;
    sqlite3_stmt** slot;
  };
  const Statement statements[] = {
      {kSelectAll, &select_}, {kUpsert, &upsert_},    {kErase, &erase_},
      {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_}, {"ROLLBACK", &rollback_},
  };
  for (const Statement& statement : statements) {
    if (sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.slot, nullptr) != SQLITE_OK) {
      return FailWith("cannot use", std::string("the 'prefs' table has another layout (") + sqlite3_errmsg(db_) + ")",
                      error);
    }
  }
  return true;
}

void SqliteBackend::Close() {
  for (sqlite3_stmt** slot : {&select_, &upsert_, &erase_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*slot);
    *slot = nullptr;
  }
  if (db_) {
    // Every statement is finalized, so this closes for good; the last connection also checkpoints the WAL.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

bool SqliteBackend::LoadAll(std::vector<StoredRow>* rows, std::string* error) {
  if (!db_) return FailWith("cannot read", "not open", error);
  int rc;
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT || sqlite3_column_type(select_, 1) != SQLITE_INTEGER) continue;
    const sqlite3_int64 typeCode = sqlite3_column_int64(select_, 1);
    StoredValue value;
    if (typeCode < kTypeInt || typeCode > kTypeString || !DecodeValue(select_, static_cast<int>(typeCode), &value)) {
      continue;
    }
    rows->emplace_back(std::string(ColumnText(select_, 0)), std::move(value));
  }
  const bool ok = rc == SQLITE_DONE || Fail("cannot read", error);
  sqlite3_reset(select_);
  return ok;
}

bool SqliteBackend::StepDone(sqlite3_stmt* statement, std::string_view what, std::string* error) {
  const int rc = sqlite3_step(statement);
  // Take the message before reset, which may replace it.
  const bool ok = rc == SQLITE_DONE || Fail(what, error);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

bool SqliteBackend::Begin(std::string* error) {
  if (!db_) return FailWith("cannot write", "not open", error);
  return StepDone(begin_, "cannot write", error);
}

bool SqliteBackend::Put(std::string_view key, const StoredValue& value, std::string* error) {
  if (!db_) return FailWith("cannot write", "not open", error);
  const std::string* text = std::get_if<std::string>(&value);
  if (key.size() > kMaxBytes || (text && text->size() > kMaxBytes)) {
    return FailWith("cannot write", "a key or value is larger than 1 GB", error);
  }
  // Keys and values are always bound, never spliced into SQL, so any bytes are safe in either.
  // SQLITE_STATIC: both outlive the step, and the bindings are cleared right after it.
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    if (std::isnan(*f)) {
      sqlite3_bind_null(upsert_, 3);
    } else {
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    }
  } else {
    sqlite3_bind_text(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  }
  return StepDone(upsert_, "cannot write", error);
}

bool SqliteBackend::Erase(std::string_view key, std::string* error) {
  if (!db_) return FailWith("cannot write", "not open", error);
  if (key.size() > kMaxBytes) return FailWith("cannot write", "a key is larger than 1 GB", error);
  sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return StepDone(erase_, "cannot write", error);
}

bool SqliteBackend::Commit(std::string* error) {
  if (!db_) return FailWith("cannot write", "not open", error);
  return StepDone(commit_, "cannot write", error);
}

void SqliteBackend::Rollback() {
  // A failed statement can already have ended the transaction on its own.
  if (db_ && !sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
}

}  // namespace peek
