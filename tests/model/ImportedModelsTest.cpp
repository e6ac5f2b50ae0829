// Every model the game ships (content/models/) and the feature fixtures (tests/model/fixtures/, from
// tools/make_model_fixtures.py) import as recorded in tests/model/recorded/: joints, roles, clips, vertices
// and triangles. The records were first written by the former reader (assimp), and both readers gave the
// same for every file before it went. PEEKSHOT_RECORD_MODELS=1 rewrites them from the importer of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/HumanSkeleton.h"
#include "platform/core/Log.h"
#include "platform/model/Model.h"
#include "tests/model/ModelSummary.h"

namespace peek {

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = PEEKSHOT_SOURCE_DIR;
const fs::path kRecordDir = kSourceDir / "tests/model/recorded";

std::vector<fs::path> ModelFiles() {
  std::vector<fs::path> files;
  for (const char* dir : {"content/models", "tests/model/fixtures"})
    for (const auto& entry : fs::directory_iterator(kSourceDir / dir))
      if (entry.path().extension() == ".gltf" || entry.path().extension() == ".glb") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

fs::path RecordOf(const fs::path& model) { return kRecordDir / (model.stem().string() + ".txt"); }

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Recording() {
  const char* flag = std::getenv("PEEKSHOT_RECORD_MODELS");
  return flag && std::string(flag) == "1";
}

class ImportedModelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    HumanSkeleton::ClearCache();
    skeleton = HumanSkeleton::Load("skeletons/humanoid.json");
    ASSERT_NE(skeleton, nullptr);
  }
  std::string Summary(const fs::path& file) {
    Model model;
    std::string error;
    if (!ImportGltf(file.string(), model, &error)) return "refused: " + error + "\n";
    return SummariseModel(model, skeleton->roles);
  }
  std::shared_ptr<const HumanSkeleton> skeleton;
};

TEST_F(ImportedModelsTest, EveryModelImportsAsRecorded) {
  const auto files = ModelFiles();
  ASSERT_GE(files.size(), 6u) << "the four game models and the fixtures";
  std::set<std::string> recorded;
  for (const fs::path& file : files) {
    recorded.insert(RecordOf(file).filename().string());
    const std::string summary = Summary(file);
    if (Recording()) {
      fs::create_directories(kRecordDir);
      std::ofstream(RecordOf(file)) << summary;
      continue;
    }
    ASSERT_TRUE(fs::exists(RecordOf(file))) << "no record of " << file << " (PEEKSHOT_RECORD_MODELS=1 writes it)";
    EXPECT_EQ(CompareSummaries(ReadText(RecordOf(file)), summary), "") << file;
  }
  for (const auto& entry : fs::directory_iterator(kRecordDir))
    EXPECT_TRUE(recorded.count(entry.path().filename().string())) << "a record of no model: " << entry.path();
}

// The records themselves say what matters: the characters match every role and carry their clips, the
// guns are plain meshes.
TEST_F(ImportedModelsTest, TheRecordsDescribeUsableModels) {
  struct Case {
    const char* record;
    bool humanoid;
    int clips;
  } cases[] = {{"soldier.txt", true, 11}, {"enemy.txt", true, 11}, {"pistol.txt", false, 0},
               {"rifle.txt", false, 0}};
  for (const Case& c : cases) {
    const std::string text = ReadText(kRecordDir / c.record);
    ASSERT_FALSE(text.empty()) << c.record;
    EXPECT_EQ(text.find("roles none") == std::string::npos, c.humanoid) << c.record;
    EXPECT_NE(text.find("clips " + std::to_string(c.clips) + "\n"), std::string::npos) << c.record;
    EXPECT_EQ(text.find("role hips -"), std::string::npos) << c.record;
  }
}

TEST_F(ImportedModelsTest, ComparingSummariesFindsTheFirstDifference) {
  const std::string base = "joints 2\njoint 0 Hips parent -1 rest 0.00000 1.00000 0.00000\n";
  struct Case {
    std::string other;
    bool same;
  } cases[] = {
      {base, true},
      {"joints 2\njoint 0 Hips parent -1 rest 0.00000 1.00003 0.00000\n", true},  // float noise
      {"joints 2\njoint 0 Hips parent -1 rest 0.00000 1.00100 0.00000\n", false},
      {"joints 3\njoint 0 Hips parent -1 rest 0.00000 1.00000 0.00000\n", false},  // counts are exact
      {"joints 2\njoint 0 Head parent -1 rest 0.00000 1.00000 0.00000\n", false},
      {"joints 2\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareSummaries(base, c.other).empty(), c.same) << c.other;
}

}  // namespace
}  // namespace peek
