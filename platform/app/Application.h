// Application services: the application identifier, opening an address, quitting.
#pragma once

#include <string>

namespace peek::Application {
const std::string& identifier();
// The store addresses of content/app_settings.json: the app-details page (followed by the identifier)
// and the maker's developer page.
const std::string& storeAddress();
const std::string& developerPageAddress();
// Opens an http or https address with the desktop's own opener in a windowed run, and only logs it
// otherwise; anything else is refused with one error line. No shell is involved either way.
bool OpenURL(const std::string& url);
void Quit();
// False in the browser, where a page cannot close itself: the game shows no quit button there.
bool canQuit();
bool quitRequested();
void ClearQuitRequest();
}  // namespace peek::Application
