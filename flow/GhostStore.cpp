// Ghost files: written to a temporary file, synced, then renamed over the old one; a new best's ghost is
// staged beside the kept one until its best time is on disk.
#include "flow/GhostStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/DurableFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, GhostRecording>& InMemory() {
  static std::map<std::string, GhostRecording> ghosts;
  return ghosts;
}
std::map<std::string, GhostRecording>& StagedInMemory() {
  static std::map<std::string, GhostRecording> ghosts;
  return ghosts;
}

constexpr const char* kStoredBestKey = "bestTime";

// Course names come from content; keep only characters that are safe in a file name.
std::string FileStem(const std::string& course) {
  std::string stem;
  for (char c : course) stem += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return stem.empty() ? "course" : stem;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FailWithErrno(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

void SyncFolderOf(const std::string& path) {
  // A rename survives a crash only once the folder is synced.
  const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  peek::DurableFiles::Sync();  // the browser host copies written files to lasting storage
}

// Writes `text` to `path` through a synced temporary file and a rename.
bool WriteReplacing(const std::string& path, const std::string& text, std::string* error) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return FailWithErrno(error, "cannot create " + temp);
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written) {
    FailWithErrno(error, "cannot write " + temp);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    FailWithErrno(error, "cannot replace " + path);
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

std::string StagedPathFor(const std::string& kept) {
  return kept.substr(0, kept.size() - std::string(".json").size()) + ".next.json";
}

std::optional<GhostRecording> ReadGhostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  GhostRecording ghost;
  std::string error;
  if (!in.good() && !in.eof()) error = "cannot read the file";
  if (error.empty() && GhostRecording::FromJson(text.str(), ghost, &error)) return ghost;
  peek::Log::Warning("ghost: ignoring " + path + ": " + error);
  return std::nullopt;
}

// A staged ghost belongs to the stored best when its run time is that best, to the letter, and that best
// has reached the disk.
bool BelongsToStoredBest(const GhostRecording& ghost) {
  peek::PreferenceStore& store = peek::PreferenceStore::Main();
  return store.HasKey(kStoredBestKey) && !store.IsPending(kStoredBestKey) && store.GetFloat(kStoredBestKey) == ghost.runTime;
}

// The best time the staged ghost may still belong to is waiting for a flush: leave it staged.
bool StoredBestPending() { return peek::PreferenceStore::Main().IsPending(kStoredBestKey); }

// Settles what a kill between staging and committing left behind.
void SettleStaged(const std::string& kept) {
  const std::string staged = StagedPathFor(kept);
  std::error_code ec;
  fs::remove(staged + ".tmp", ec);
  if (!fs::exists(staged, ec) || StoredBestPending()) return;
  std::optional<GhostRecording> ghost = ReadGhostFile(staged);
  if (ghost && BelongsToStoredBest(*ghost) && ::rename(staged.c_str(), kept.c_str()) == 0) {
    SyncFolderOf(kept);
    return;
  }
  fs::remove(staged, ec);
}

}  // namespace

namespace GhostStore {

std::string PathFor(const std::string& course) {
  const std::string& store = peek::PreferenceStore::Main().Path();
  if (store.empty() || store == ":memory:") return "";
  return (fs::path(store).parent_path() / ("ghost-" + FileStem(course) + ".json")).string();
}

bool Save(const std::string& course, const GhostRecording& ghost, std::string* error) {
  const std::string path = PathFor(course);
  if (path.empty()) {
    InMemory()[course] = ghost;
    return true;
  }
  return WriteReplacing(path, ghost.ToJson(), error);
}

bool Stage(const std::string& course, const GhostRecording& ghost, std::string* error) {
  const std::string path = PathFor(course);
  if (path.empty()) {
    StagedInMemory()[course] = ghost;
    return true;
  }
  return WriteReplacing(StagedPathFor(path), ghost.ToJson(), error);
}

bool Commit(const std::string& course, std::string* error) {
  const std::string path = PathFor(course);
  if (path.empty()) {
    auto it = StagedInMemory().find(course);
    if (it != StagedInMemory().end()) {
      InMemory()[course] = std::move(it->second);
      StagedInMemory().erase(it);
    }
    return true;
  }
  const std::string staged = StagedPathFor(path);
  if (::rename(staged.c_str(), path.c_str()) != 0) return FailWithErrno(error, "cannot replace " + path);
  SyncFolderOf(path);
  return true;
}

std::optional<GhostRecording> Load(const std::string& course) {
  const std::string path = PathFor(course);
  if (path.empty()) {
    if (auto staged = StagedInMemory().find(course); staged != StagedInMemory().end()) {
      if (!StoredBestPending()) {
        if (BelongsToStoredBest(staged->second)) InMemory()[course] = std::move(staged->second);
        StagedInMemory().erase(staged);
      }
    }
    auto it = InMemory().find(course);
    if (it == InMemory().end()) return std::nullopt;
    return it->second;
  }
  SettleStaged(path);
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  return ReadGhostFile(path);
}

void ForgetInMemory() {
  InMemory().clear();
  StagedInMemory().clear();
}

}  // namespace GhostStore
