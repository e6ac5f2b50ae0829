// The navigation build sent as bytes to another module and its mesh sent back (the browser's navigation worker):
// the mesh that comes back is byte for byte the one built in place, a failed build brings back its error, and
// bytes that are not a whole request or reply are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshWire.h"
#include "platform/nav/detour/DetourNavMeshData.h"

namespace peek::test {
namespace {

// A floor with a wall across it and a step up on one side: enough to give several polygons.
NavMeshInput Level() {
  NavMeshInput in;
  in.AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, true);
  in.AddBox({0, 1, 0}, {8, 2, 1}, false);
  in.AddBox({6, 0.1f, 6}, {4, 0.2f, 4}, true);
  return in;
}

NavMeshBuildSettings Settings() {
  NavMeshBuildSettings s;
  s.agentRadius = 0.4f;
  s.cellSize = 0.25f;
  return s;
}

// What the worker does with a request: read it, build, reply.
std::vector<char> Serve(const std::vector<char>& request) {
  std::uint32_t build = 0;
  NavMeshInput input;
  NavMeshBuildSettings settings;
  NavMeshTile tile;
  std::string error;
  bool built = false;
  if (!ReadNavBuildRequest(request.data(), request.size(), &build, input, settings))
    error = "malformed";
  else
    built = BuildNavMeshTile(input, settings, tile, &error);
  std::vector<char> reply;
  WriteNavBuildReply(build, built, tile, error, reply);
  return reply;
}

TEST(NavMeshWireTest, TheMeshSentBackIsTheMeshBuiltInPlace) {
  const NavMeshInput in = Level();
  NavMeshTile direct;
  std::string error;
  ASSERT_TRUE(BuildNavMeshTile(in, Settings(), direct, &error)) << error;

  std::vector<char> request;
  WriteNavBuildRequest(7, in, Settings(), request);
  std::uint32_t build = 0;
  NavMeshInput readBack;
  NavMeshBuildSettings settingsBack;
  ASSERT_TRUE(ReadNavBuildRequest(request.data(), request.size(), &build, readBack, settingsBack));
  EXPECT_EQ(build, 7u);
  EXPECT_EQ(readBack, in);
  EXPECT_EQ(settingsBack, Settings());

  const std::vector<char> reply = Serve(request);
  ASSERT_TRUE(ReadNavBuildReplyNumber(reply.data(), reply.size(), &build));
  EXPECT_EQ(build, 7u);
  NavMeshTile sent;
  ASSERT_TRUE(ReadNavBuildReply(reply.data(), reply.size(), sent, &error)) << error;
  ASSERT_EQ(sent.size, direct.size);
  EXPECT_EQ(std::memcmp(sent.data, direct.data, static_cast<std::size_t>(direct.size)), 0);
  EXPECT_EQ(sent.polyCount, direct.polyCount);

  // Adopted, it is the mesh the one-step build makes.
  DetourNavMeshData adopted, inPlace;
  ASSERT_TRUE(AdoptNavMeshTile(sent, adopted, &error)) << error;
  EXPECT_EQ(sent.data, nullptr);  // the mesh owns the bytes now
  ASSERT_TRUE(BuildNavMeshDataInto(in, Settings(), inPlace, &error)) << error;
  EXPECT_EQ(adopted.polyCount, inPlace.polyCount);
  EXPECT_GT(adopted.polyCount, 1);
  EXPECT_NE(adopted.query, nullptr);
}

TEST(NavMeshWireTest, AFailedBuildBringsBackItsError) {
  NavMeshInput floating;  // a wall only: nothing to walk on
  floating.AddBox({0, 1, 0}, {8, 2, 1}, false);
  std::string inPlace;
  NavMeshTile unused;
  ASSERT_FALSE(BuildNavMeshTile(floating, Settings(), unused, &inPlace));

  std::vector<char> request;
  WriteNavBuildRequest(3, floating, Settings(), request);
  const std::vector<char> reply = Serve(request);
  NavMeshTile tile;
  std::string error;
  EXPECT_FALSE(ReadNavBuildReply(reply.data(), reply.size(), tile, &error));
  EXPECT_EQ(error, inPlace);
  EXPECT_EQ(tile.data, nullptr);
}

TEST(NavMeshWireTest, RefusesBytesThatAreNotAWholeMessage) {
  std::vector<char> request;
  WriteNavBuildRequest(1, Level(), Settings(), request);
  std::uint32_t build = 0;
  NavMeshInput input;
  NavMeshBuildSettings settings;
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"head only", std::vector<char>(request.begin(), request.begin() + 40)},
      {"one byte short", std::vector<char>(request.begin(), request.end() - 1)},
      {"one byte long", request},
      {"another magic", request},
  };
  cases[3].bytes.push_back(0);
  cases[4].bytes[0] ^= 1;
  for (const Case& c : cases)
    EXPECT_FALSE(ReadNavBuildRequest(c.bytes.data(), c.bytes.size(), &build, input, settings)) << c.what;

  std::vector<char> reply = Serve(request);
  NavMeshTile tile;
  std::string error;
  for (std::size_t cut : {std::size_t{0}, std::size_t{12}, reply.size() - 1}) {
    error.clear();
    EXPECT_FALSE(ReadNavBuildReply(reply.data(), cut, tile, &error)) << cut;
    EXPECT_NE(error.find("malformed"), std::string::npos) << cut;
  }
  // The whole reply still reads, after the refusals.
  EXPECT_TRUE(ReadNavBuildReply(reply.data(), reply.size(), tile, &error)) << error;
}

}  // namespace
}  // namespace peek::test
