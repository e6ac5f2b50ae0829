// Application services: the identifier from content/app_settings.json, opening addresses, quitting.
#include "platform/app/Application.h"

#include <cstdlib>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/app/AppServicesInternal.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"

namespace peek {

namespace {
constexpr const char* kDefaultIdentifier = "com.peekshot.game";
std::string g_identifier;
bool g_identifierRead = false;
bool g_quit = false;
bool g_launchBrowser = false;

// Only plain web addresses: a scheme of http or https, a host, and no characters a browser or launcher
// could take for options or commands.
bool IsWebAddress(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
  if (!http && !https) return false;
  const std::size_t hostStart = http ? 7 : 8;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  return true;
}

bool Launch(const std::string& url) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // A grandchild runs the launcher so that nothing is left to reap: the child exits at once.
    if (fork() == 0) {
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp("xdg-open", argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

namespace AppServices {
void Configure(bool launchBrowser) {
  g_launchBrowser = launchBrowser;
  g_quit = false;
  g_identifierRead = false;
}
}  // namespace AppServices

namespace Application {

const std::string& identifier() {
  if (!g_identifierRead) {
    g_identifierRead = true;
    g_identifier = kDefaultIdentifier;
    nlohmann::json j;
    std::string error;
    if (!Content::ReadJson("app_settings.json", j, &error)) {
      Log::Warning("application settings: " + error + " (identifier " + kDefaultIdentifier + ")");
    } else if (!j.contains("applicationIdentifier") || !j["applicationIdentifier"].is_string() ||
               j["applicationIdentifier"].get<std::string>().empty()) {
      Log::Error("application settings: app_settings.json: \"applicationIdentifier\" must be a non-empty string");
    } else {
      g_identifier = j["applicationIdentifier"].get<std::string>();
    }
  }
  return g_identifier;
}

bool OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("OpenURL: refused \"" + url + "\" (only http and https addresses are opened)");
    return false;
  }
  if (!g_launchBrowser) {
    Log::Info("OpenURL: " + url);
    return true;
  }
  if (!Launch(url)) {
    Log::Error("OpenURL: could not start xdg-open for " + url);
    return false;
  }
  Log::Info("OpenURL: " + url);
  return true;
}

void Quit() { g_quit = true; }
bool quitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }

}  // namespace Application

}  // namespace peek
