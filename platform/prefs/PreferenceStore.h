// The preference store: typed int, float and string values by string key, kept between runs.
// Every value lives in memory from Open on; reads never touch the disk and changes reach it only
// through Flush, all pending ones in one transaction. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsPath.h"

namespace peek {

class SqliteBackend;

class PreferenceStore {
public:
  // A closed store: reads give the caller's defaults (or what was set since), writes stay in memory.
  PreferenceStore();
  // Flushes if open.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens the store at path, creating the file and any missing parent folders; ":memory:" is a private
  // in-memory store for tests. A store already open is closed first. Changes made while the store was
  // closed are applied over what the file holds and stay pending for the next flush.
  // On failure returns false, sets *error to one line, and the store keeps running in memory; a file
  // that is damaged or not a preference store is left exactly as it was.
  bool Open(const std::string& path, std::string* error = nullptr);
  // Flushes, closes, and returns to the state of a new store (empty memory, nothing pending).
  void Close();
  bool IsOpen() const;
  // The path given to the successful Open; empty while closed.
  const std::string& Path() const;

  // A key stored with another type reads as the default. Reads never write, not even the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // Each set replaces the key's value and type in memory and marks the key pending.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // True for a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change (sets and deletes) in one transaction. On failure (including a closed
  // store) returns false with one line in *error, logs nothing, and keeps the changes pending.
  bool Flush(std::string* error = nullptr);
  // The one way the game flushes: on failure one error line saying what was not saved ("level progress")
  // and why (a closed store too: its changes reach no disk); the changes stay pending for the next flush.
  bool FlushOrReport(std::string_view what);
  // Number of keys set or deleted since the last successful flush (a key counts once).
  std::size_t PendingChanges() const;
  // True while the key's last set or delete has not reached the disk.
  bool IsPending(std::string_view key) const;

  // The process-wide store the game uses; the host opens it.
  static PreferenceStore& Main();

private:
  using Value = std::variant<int, float, std::string>;
  // Transparent, so a lookup by string_view needs no temporary std::string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Table = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  template <typename T>
  const T* Find(std::string_view key) const;
  void Store(std::string_view key, Value value);
  void MarkPending(std::string_view key);
  // Empties pending_, keeping its nodes in spareKeys_ for the next changes.
  void ClearPending();

  Table values_;
  // Keys changed since the last flush; one missing from values_ is a pending delete.
  KeySet pending_;
  std::vector<KeySet::node_type> spareKeys_;
  std::unique_ptr<SqliteBackend> backend_;
  std::string path_;
};

}  // namespace peek
