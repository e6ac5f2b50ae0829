// Where the desktop game keeps its preference store when the host is given no --prefs path.
#pragma once

#include <string>

namespace peek {

// $XDG_DATA_HOME/peekshot/prefs.db, else $HOME/.local/share/peekshot/prefs.db. An empty or relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Without any home folder the store
// goes to peekshot/prefs.db under the working folder.
std::string DefaultPreferencesPath();

}  // namespace peek
