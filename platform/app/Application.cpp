// Application services: the identifier and store addresses from content/app_settings.json, opening
// addresses, quitting.
#include "platform/app/Application.h"

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "platform/app/AppServicesInternal.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"

namespace peek {

namespace {
constexpr const char* kDefaultIdentifier = "com.peekshot.game";
constexpr const char* kDefaultStore = "https://store.example.com/details?id=";
constexpr const char* kDefaultDeveloper = "https://store.example.com/developer?id=peekshot";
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

#if defined(__EMSCRIPTEN__)
// In the browser the page opens the address in a new tab, with no handle back to the game's page.
bool Launch(const std::string& url, std::string* error) {
  const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener,noreferrer") ? 1 : 0; },
                                url.c_str());
  (void)opened;  // with noopener the browser returns no window even when it opened one
  (void)error;
  return true;
}
#else
// SDL hands the address to the desktop's opener as one argument of a program it starts directly.
bool Launch(const std::string& url, std::string* error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  *error = SDL_GetError();
  return false;
}
#endif

struct Settings {
  bool read = false;
  std::string identifier, store, developer;
};
Settings g_settings;

// One string of app_settings.json; a missing or bad value keeps the fallback with one line.
std::string ReadString(const nlohmann::json& j, const char* key, const char* fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_string() || it->get<std::string>().empty()) {
    Log::Error(std::string("application settings: app_settings.json: \"") + key + "\" must be a non-empty string");
    return fallback;
  }
  return it->get<std::string>();
}

const Settings& ReadSettings() {
  if (g_settings.read) return g_settings;
  g_settings.read = true;
  g_settings.identifier = kDefaultIdentifier;
  g_settings.store = kDefaultStore;
  g_settings.developer = kDefaultDeveloper;
  nlohmann::json j;
  std::string error;
  if (!Content::ReadJson("app_settings.json", j, &error)) {
    Log::Warning("application settings: " + error + " (identifier " + kDefaultIdentifier + ")");
  } else if (!j.is_object()) {
    Log::Error("application settings: app_settings.json: expected an object");
  } else {
    g_settings.identifier = ReadString(j, "applicationIdentifier", kDefaultIdentifier);
    g_settings.store = ReadString(j, "storeAddress", kDefaultStore);
    g_settings.developer = ReadString(j, "developerPageAddress", kDefaultDeveloper);
  }
  return g_settings;
}
}  // namespace

namespace AppServices {
void Configure(bool launchBrowser) {
  g_launchBrowser = launchBrowser;
  g_quit = false;
  g_settings = Settings{};
}
}  // namespace AppServices

namespace Application {

const std::string& identifier() { return ReadSettings().identifier; }
const std::string& storeAddress() { return ReadSettings().store; }
const std::string& developerPageAddress() { return ReadSettings().developer; }

bool OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("OpenURL: refused \"" + url + "\" (only http and https addresses are opened)");
    return false;
  }
  if (!g_launchBrowser) {
    Log::Info("OpenURL: " + url);
    return true;
  }
  std::string error;
  if (!Launch(url, &error)) {
    Log::Error("OpenURL: could not open " + url + " (" + error + ")");
    return false;
  }
  Log::Info("OpenURL: " + url);
  return true;
}

void Quit() { g_quit = true; }

#if defined(__EMSCRIPTEN__)
bool canQuit() { return false; }
#else
bool canQuit() { return true; }
#endif
bool quitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }

}  // namespace Application

}  // namespace peek
