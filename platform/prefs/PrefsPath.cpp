// Default location of the preference store, following the XDG base directory rules.
#include "platform/prefs/PrefsPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace peek {
namespace {

// An absolute folder from the environment, or empty when the variable is unset, empty or relative.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

std::string WithoutTrailingSlash(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string DefaultPreferencesPath() {
  constexpr const char* kFile = "peekshot/prefs.db";
  if (std::string data = AbsoluteEnv("XDG_DATA_HOME"); !data.empty()) {
    return WithoutTrailingSlash(std::move(data)) + "/" + kFile;
  }
  if (std::string home = HomeFolder(); !home.empty()) {
    return WithoutTrailingSlash(std::move(home)) + "/.local/share/" + kFile;
  }
  return kFile;
}

}  // namespace peek
