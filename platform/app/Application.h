// Application services: the application identifier, opening an address, quitting.
#pragma once

#include <string>

namespace peek::Application {
const std::string& identifier();
// Opens an http or https address in the user's browser; anything else is refused with an error line.
bool OpenURL(const std::string& url);
void Quit();
bool quitRequested();
void ClearQuitRequest();
}  // namespace peek::Application
