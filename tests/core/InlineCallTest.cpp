// InlineCall keeps what a lambda captures (a method pointer, a member pointer, a number) in place: a copy
// calls the same thing after the original is gone, and an empty one says so.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/InlineCall.h"

namespace peek {
namespace {

struct Counter {
  int total = 0;
  int step = 1;
  virtual ~Counter() = default;
  virtual int Add(int n) { return total += n * step; }
};

struct DoublingCounter : Counter {
  int Add(int n) override { return total += 2 * n * step; }
};

TEST(InlineCallTest, CallsWhatItCapturedAfterCopies) {
  std::vector<InlineCall<int(Counter&, int)>> calls;
  {
    // A virtual method through a method pointer (the largest capture), a data member, and a plain number.
    int (Counter::*add)(int) = &Counter::Add;
    int Counter::*step = &Counter::step;
    int bonus = 100;
    calls.push_back([add](Counter& c, int n) { return (c.*add)(n); });
    calls.push_back([step](Counter& c, int n) { return c.*step = n; });
    calls.push_back([bonus](Counter& c, int n) { return c.total += bonus + n; });
  }
  std::vector<InlineCall<int(Counter&, int)>> copies = calls;  // the originals' lambdas are long gone
  calls.clear();

  Counter plain;
  DoublingCounter doubling;
  EXPECT_EQ(copies[0](plain, 3), 3);
  EXPECT_EQ(copies[0](doubling, 3), 6);  // the method pointer still dispatches virtually
  EXPECT_EQ(copies[1](plain, 5), 5);
  EXPECT_EQ(plain.step, 5);
  EXPECT_EQ(copies[0](plain, 2), 13);  // 3 + 2 * 5
  EXPECT_EQ(copies[2](plain, 1), 114);
}

TEST(InlineCallTest, EmptyUntilAssigned) {
  InlineCall<bool(int)> call;
  EXPECT_FALSE(call);
  call = [](int n) { return n > 0; };
  ASSERT_TRUE(call);
  EXPECT_TRUE(call(1));
  EXPECT_FALSE(call(-1));
  call = {};
  EXPECT_FALSE(call);
}

}  // namespace
}  // namespace peek
