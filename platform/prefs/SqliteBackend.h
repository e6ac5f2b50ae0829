// The preference store's SQLite backend: one table of typed key/value rows in one database file.
// It opens and checks the file, loads every row, and writes batches of changes in one transaction.
// The scene-facing PreferenceStore owns one of these; nothing else in the game talks to SQLite.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace peek {

// A stored value. The alternative's index is the code kept in the table's `type` column
// (0 int, 1 float, 2 string), so the order of the alternatives is part of the file format.
using StoredValue = std::variant<int, float, std::string>;
using StoredRow = std::pair<std::string, StoredValue>;

class SqliteBackend {
public:
  // How long a write waits for another process that holds the write lock before giving up. [ms, 0..1000]
  // Kept short because flushes run on the main thread; a flush that gives up keeps its changes for the next one.
  static constexpr int kBusyTimeoutMs = 100;

  SqliteBackend() = default;
  ~SqliteBackend();
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  // Opens path (":memory:" for a private in-memory database), checks that it is a healthy preference
  // store or an empty database, creates the table in an empty one, and prepares every statement.
  // A file that is not a database, fails its integrity check or has another schema is refused and
  // left exactly as it was. On failure *error gets one line and the backend stays closed.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // Reads every row whose type code and value are ones this build understands. Other rows are
  // skipped, never removed: a newer build may have written them.
  bool LoadAll(std::vector<StoredRow>* rows, std::string* error);

  // One write transaction: Begin, then any number of Put/Erase, then Commit. After a failed step call
  // Rollback, which leaves the file as it was before Begin.
  bool Begin(std::string* error);
  bool Put(std::string_view key, const StoredValue& value, std::string* error);
  bool Erase(std::string_view key, std::string* error);
  bool Commit(std::string* error);
  void Rollback();

private:
  bool Fail(std::string_view what, std::string* error) const;
  bool FailWith(std::string_view what, std::string_view reason, std::string* error) const;
  bool Exec(const char* sql, std::string* error);
  bool CheckHealthAndSchema(bool* hasTable, std::string* error);
  bool ConfigureJournal(std::string* error);
  bool PrepareStatements(std::string* error);
  bool StepDone(sqlite3_stmt* statement, std::string_view what, std::string* error);

  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace peek
