// A throwaway content folder for tests: points the content root at a fresh temporary folder while it lives,
// writes files into it and loads scene text from it into the world.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/World.h"
#include "platform/data/Content.h"
#include "platform/data/SceneFile.h"

namespace peek::testing {

class TempContent {
public:
  explicit TempContent(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("peekshot_" + name + "_" + std::to_string(::getpid()))),
        savedRoot_(Content::Root()) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Content::SetRoot(dir_.string());
  }
  ~TempContent() {
    Content::SetRoot(savedRoot_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  // Writes a file at a path relative to the content root, making its folders.
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = dir_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // Writes scene text to `relative`, builds it and makes it live. False with *error set when refused.
  bool LoadScene(const std::string& text, std::string* error, const std::string& relative = "scenes/t.json") const {
    Write(relative, text);
    ObjectBatch batch;
    nlohmann::json settings;
    if (!BuildSceneFile(relative, batch, settings, error)) return false;
    World::Get().Commit(batch);
    return true;
  }

private:
  std::filesystem::path dir_;
  std::string savedRoot_;
};

}  // namespace peek::testing
