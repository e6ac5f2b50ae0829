// The preference store's memory table and pending set, in front of the SQLite backend.
#include "platform/prefs/PreferenceStore.h"

#include <filesystem>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/DurableFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqliteBackend.h"

namespace peek {
namespace {

// Serves reads and writes from values_ and records each changed key in pending_, which Flush later
// replays into the backend inside one transaction. A pending key found in values_ is written and
// one that is absent is erased, so the two containers together describe the unsaved work. Open
// merges the rows of the file with changes made while closed. Keys leave pending_ after a
// successful commit or in Close, and the nodes freed by a commit are reused by MarkPending.
constexpr const char* kInMemoryPath = ":memory:";

// Returns false in every case, so a failing caller can report and return in one statement. Line
// breaks become spaces to keep the message on one line.
bool SetError(std::string* error, std::string line) {
  if (error) {
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    *error = std::move(line);
  }
  return false;
}

// SQLite creates the file but not the folders above it.
bool CreateParentFolders(const std::string& path, std::string* error) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code failure;
  std::filesystem::create_directories(parent, failure);
  if (!failure) return true;
  return SetError(error, "cannot open preference store '" + path + "': cannot create folder '" + parent.string() +
                             "': " + failure.message());
}

}  // namespace

PreferenceStore::PreferenceStore() {
  // Value is a private type, so the check has to sit inside a member.
  static_assert(std::is_same_v<Value, StoredValue>, "the memory table and the backend share one value type");
}

PreferenceStore::~PreferenceStore() {
  // No error string is passed, so a failure here goes unreported; callers that need to know must
  // flush beforehand.
  if (IsOpen()) Flush();
}

PreferenceStore& PreferenceStore::Main() {
  static PreferenceStore store;
  return store;
}

bool PreferenceStore::Open(const std::string& path, std::string* error) {
  // Close empties the table as well, so values of the previous store are not merged into the next
  // one.
  if (IsOpen()) Close();
  if (path.empty()) return SetError(error, "cannot open preference store: the path is empty");
  if (path != kInMemoryPath && !CreateParentFolders(path, error)) return false;

  // Backend and rows stay local until both calls succeed, so a failure leaves values_ and pending_
  // as they were.
  auto backend = std::make_unique<SqliteBackend>();
  std::vector<StoredRow> rows;
  if (!backend->Open(path, error) || !backend->LoadAll(&rows, error)) return false;

  Table loaded;
  loaded.reserve(rows.size());
  for (StoredRow& row : rows) loaded.insert_or_assign(std::move(row.first), std::move(row.second));
  // Whatever the game changed before the host opened the store wins over the file, and stays pending
  // so that the next flush writes it.
  for (const std::string& key : pending_) {
    // Example: the file holds a=1 and b=2, and while closed a was set to 5 and b deleted. Then a
    // is found here and replaces the 1, while b is missing from values_ and is dropped from the
    // loaded table.
    if (auto it = values_.find(key); it != values_.end()) {
      loaded.insert_or_assign(key, std::move(it->second));
    } else {
      loaded.erase(key);
    }
  }
  values_ = std::move(loaded);
  backend_ = std::move(backend);
  path_ = path;
  return true;
}

void PreferenceStore::Close() {
  if (IsOpen()) Flush();
  backend_.reset();
  path_.clear();
  values_.clear();
  pending_.clear();
}

bool PreferenceStore::IsOpen() const { return backend_ != nullptr; }

const std::string& PreferenceStore::Path() const { return path_; }

template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  // get_if gives null when the stored type differs, so a wrong type and a missing key look the
  // same to the getters.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::MarkPending(std::string_view key) {
  // The key alone is recorded, so repeated changes cost one entry and Flush writes whatever value
  // is current by then.
  if (pending_.find(key) != pending_.end()) return;
  if (spareKeys_.empty()) {
    pending_.emplace(key);
    return;
  }
  // A node of an earlier flush: a setting changed in play (a level's pay) allocates nothing.
  KeySet::node_type node = std::move(spareKeys_.back());
  spareKeys_.pop_back();
  // A key may be changed only while its node is outside the set; the insert below then hashes the
  // new text.
  node.value().assign(key);
  pending_.insert(std::move(node));
}

// Extracting moves each node out without freeing it, so its string keeps its capacity for a later
// key.
void PreferenceStore::ClearPending() {
  spareKeys_.reserve(spareKeys_.size() + pending_.size());
  while (!pending_.empty()) spareKeys_.push_back(pending_.extract(pending_.begin()));
}

void PreferenceStore::Store(std::string_view key, Value value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
  // The key is marked even when the new value equals the old one.
  MarkPending(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Store(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Deleting an absent key leaves nothing to flush, and a delete already pending stays pending.
  if (it == values_.end()) return;
  values_.erase(it);
  MarkPending(key);
}

void PreferenceStore::DeleteAll() {
  // Deleting key by key, rather than emptying the table, keeps the rows this build cannot read.
  for (const auto& entry : values_) MarkPending(entry.first);
  values_.clear();
}

bool PreferenceStore::Flush(std::string* error) {
  if (!IsOpen()) return SetError(error, "cannot write preference store: it is not open, changes are kept in memory");
  if (pending_.empty()) return true;
  if (!backend_->Begin(error)) return false;
  for (const std::string& key : pending_) {
    const auto it = values_.find(key);
    // A key set and deleted between two flushes reaches Erase without having a row; SQLite treats
    // deleting nothing as success.
    const bool written = it != values_.end() ? backend_->Put(key, it->second, error) : backend_->Erase(key, error);
    if (!written) {
      backend_->Rollback();
      return false;
    }
  }
  // A commit can fail with the transaction still open, so it is rolled back to let the next flush
  // begin a new one.
  if (!backend_->Commit(error)) {
    backend_->Rollback();
    return false;
  }
  // Clearing waits for the commit, so every earlier failure leaves the whole set to be retried.
  ClearPending();
  DurableFiles::Sync();  // in the browser, the committed file goes on to IndexedDB
  return true;
}

bool PreferenceStore::FlushOrReport(std::string_view what) {
  std::string error;
  if (Flush(&error)) return true;
  Log::Error("preferences: " + std::string(what) + " not saved: " + error + " (kept for the next flush)");
  return false;
}

std::size_t PreferenceStore::PendingChanges() const { return pending_.size(); }

bool PreferenceStore::IsPending(std::string_view key) const { return pending_.find(key) != pending_.end(); }

}  // namespace peek
