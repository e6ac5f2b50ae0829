// Where the store lives by default, for each way the environment can name (or fail to name) a home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/PrefsPath.h"

namespace peek {
namespace {

// Sets or unsets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
public:
  // Keeps the pointer, not a copy of the name, so the name must outlive the guard; the string
  // literals passed below do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before Apply runs, because setenv may invalidate what getenv
    // returned. A variable that was unset leaves old_ empty, so the destructor unsets it again
    // instead of setting it to "".
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  // A trailing slash must not be doubled, and an empty or relative XDG_DATA_HOME counts as unset:
  // "relative/data" with home "/home/p" gives the path under /home/p/.local/share.
  const std::vector<Case> cases = {
      {"/data", "/home/p", "/data/peekshot/prefs.db"},
      {"/data/", "/home/p", "/data/peekshot/prefs.db"},
      {std::nullopt, "/home/p", "/home/p/.local/share/peekshot/prefs.db"},
      {"", "/home/p", "/home/p/.local/share/peekshot/prefs.db"},
      {"relative/data", "/home/p", "/home/p/.local/share/peekshot/prefs.db"},
      {"/data", std::nullopt, "/data/peekshot/prefs.db"},
      {std::nullopt, "/", "/.local/share/peekshot/prefs.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultPreferencesPath(), c.expected);
  }
}

TEST(PrefsPath, WithoutAnyHomeVariableStillEndsInThePeekshotFolder) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  const std::string path = DefaultPreferencesPath();
  const std::string suffix = "peekshot/prefs.db";
  // With both variables unset, the leading folders depend on the machine, so only the ending is
  // compared. This size check keeps the subtraction below from wrapping around.
  ASSERT_GE(path.size(), suffix.size());
  EXPECT_EQ(path.substr(path.size() - suffix.size()), suffix);
}

}  // namespace
}  // namespace peek
