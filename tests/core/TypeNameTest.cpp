// Type names in error lines are the last part of the C++ name, the same on the desktop's and the browser's
// standard library (whose encoded names differ: std::__cxx11 against std::__2).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/TypeName.h"

struct GlobalThing {};

namespace peek::type_name_test {
namespace inner {
struct Deep {};
}  // namespace inner
template <class T>
struct Box {};
struct Shape {};
namespace {
struct Hidden {};
}  // namespace
}  // namespace peek::type_name_test

namespace peek {
namespace {

using namespace type_name_test;

TEST(TypeNameTest, LastPartOfTheName) {
  struct Case {
    std::type_index type;
    const char* want;
  };
  const Case cases[] = {
      {typeid(int), "int"},
      {typeid(float), "float"},
      {typeid(bool), "bool"},
      {typeid(unsigned), "unsigned int"},
      {typeid(const char*), "char const*"},
      {typeid(Shape*), "Shape*"},
      {typeid(GlobalThing), "GlobalThing"},
      {typeid(Shape), "Shape"},
      {typeid(inner::Deep), "Deep"},
      {typeid(Hidden), "Hidden"},
      {typeid(Box<float>), "Box"},
      {typeid(Box<Box<inner::Deep>>), "Box"},
      {typeid(std::string), "basic_string"},
      {typeid(std::vector<std::string>), "vector"},
      {typeid(std::map<std::string, Box<int>>), "map"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadableTypeName(c.type), c.want) << c.type.name();
}

TEST(TypeNameTest, FormsNotReadAreShownAsEncoded) {
  struct Local {};
  const std::string local = typeid(Local).name();
  EXPECT_EQ(ReadableTypeName(typeid(Local)), local);
  EXPECT_EQ(ReadableTypeName(typeid(void (*)(int))), typeid(void (*)(int)).name());
  for (const char* broken : {"", "N4peek", "N4peek5ShapeEx", "9Short", "0", "P", "N4peekIiE"})
    EXPECT_EQ(ReadableTypeName(std::string_view(broken)), broken);
}

}  // namespace
}  // namespace peek
