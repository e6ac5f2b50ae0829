// Asset names from paths.
#include "platform/data/Assets.h"

namespace peek {

// Cuts a path down to its asset name: "guns/ak.json" gives "ak", while a bare ".json" stays whole.
std::string AssetNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) file.resize(file.size() - 5);
  return file;
}

}  // namespace peek
