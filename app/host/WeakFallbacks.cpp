// TEMPORARY: link fallbacks until the application services and renderer land.
#include "platform/app/Application.h"
#include "platform/render/Screenshot.h"

namespace peek {
namespace Application {
__attribute__((weak)) bool quitRequested() { return false; }
}
__attribute__((weak)) bool SaveScreenshot(const std::string&, std::string* error) {
  if (error) *error = "no renderer in this build";
  return false;
}
}  // namespace peek
